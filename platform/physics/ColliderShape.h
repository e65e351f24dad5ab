#pragma once
// A collider's shape in world space, and the geometric tests the physics world runs on it: bounds,
// penetration between two shapes and ray hits.

#include <cstdint>

#include "platform/core/Math.h"

// Axis-aligned world bounds.
struct Aabb {
    Vec3 min;
    Vec3 max;
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    Aabb Expanded(float by) const { return {min - Vec3{by, by, by}, max + Vec3{by, by, by}}; }
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
};

// How deep two shapes overlap. `depth` > 0: they overlap and moving the first shape by normal x depth
// separates them; depth <= 0: they are apart by at least -depth (exact for spheres and capsules, a lower
// bound of the gap when a box is involved).
struct ShapeContact {
    float depth = 0;
    Vec3 normal{0, 1, 0};  // unit, from the second shape toward the first
    Vec3 point;            // roughly where they touch, world
};

struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Ground };

    Kind kind = Kind::Sphere;
    Vec3 center;                                  // box and sphere centre, capsule mid point, a point of the ground
    Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes; capsule: axes[0] is its line
    Vec3 half;                                    // box half extents
    float radius = 0;                             // sphere and capsule
    float halfSegment = 0;                        // capsule: half the distance between its end-sphere centres

    static ColliderShape Box(Vec3 center, Quat rotation, Vec3 halfExtents);
    static ColliderShape Sphere(Vec3 center, float radius);
    static ColliderShape Capsule(Vec3 center, Vec3 unitAxis, float radius, float halfSegment);
    // An endless plane facing up at the height of `point`.
    static ColliderShape Ground(Vec3 point);

    Vec3 SegmentStart() const { return center - axes[0] * halfSegment; }
    Vec3 SegmentEnd() const { return center + axes[0] * halfSegment; }
    // World bounds; the ground's are endless in x and z.
    Aabb Bounds() const;
    void Translate(Vec3 delta) { center += delta; }

    // Penetration of `a` into `b` (see ShapeContact). Two grounds never touch.
    static ShapeContact Contact(const ColliderShape& a, const ColliderShape& b);
    // First hit of a ray from outside within maxDistance; a ray that starts inside the shape does not hit
    // it, and the ground is hit only from above. `direction` is unit length.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& normal) const;
};
