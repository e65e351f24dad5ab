/*
 * Turns a collider's fields and its transform into a world-space ColliderShape, and ties the
 * collider's life cycle to the PhysicsWorld. Enabling looks up the world and registers; disabling,
 * destroying and the destructor report to that same world. The box, sphere and capsule build their
 * shapes from one WorldPose of the transform. StepShape wraps WorldShape in a cache renewed when
 * the transform's version or the shape values change, so a new field that affects a shape must
 * also go through ShapeValues. AttachedRigidbody keeps a second cache, tied to the world's body
 * version and the chain of parents.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

PLUMBURY_REGISTER_COMPONENT(BoxCollider)
PLUMBURY_REGISTER_COMPONENT(SphereCollider)
PLUMBURY_REGISTER_COMPONENT(CapsuleCollider)

namespace {
// The world pose of a transform in one walk up the hierarchy (the engine's getters walk it once each).
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    Vec3 Apply(Vec3 local) const { return position + rotation * Vec3::Scale(scale, local); }
};

Pose WorldPose(const Transform& t) {
    const Transform* chain[32];
    int n = 0;
    for (const Transform* p = &t; p; p = p->Parent()) {
        if (n == 32) {
            // Deeper than any scene we build: fall back to the engine's own walk.
            return {t.Position(), t.Rotation(), t.LossyScale()};
        }
        chain[n++] = p;
    }
    // The walk starts at the transform itself, so n is at least 1. The last entry is the root,
    // whose local pose is its world pose.
    Pose pose{chain[n - 1]->LocalPosition(), chain[n - 1]->LocalRotation(), chain[n - 1]->LocalScale()};
    for (int i = n - 2; i >= 0; --i) {
        const Transform* c = chain[i];
        // Position comes first because Apply must still see the parent's rotation and scale. With
        // an unrotated parent at (10, 0, 0) scaled by 2, a child at local (1, 0, 0) lands at (12,
        // 0, 0).
        pose.position = pose.Apply(c->LocalPosition());
        pose.rotation = pose.rotation * c->LocalRotation();
        pose.scale = Vec3::Scale(pose.scale, c->LocalScale());
    }
    // Repeated products drift from unit length, and ColliderShape::Box needs a unit rotation to
    // get unit axes.
    pose.rotation = pose.rotation.Normalized();
    return pose;
}

float AbsMax(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
}  // namespace

// ---------------------------------------------------------------- Collider

Collider::~Collider() {
    if (world_) world_->Drop(*this);
}

void Collider::Fields(FieldVisitor& v) {
    v("isTrigger", isTrigger);
    v("center", center);
}

void Collider::OnEnable() {
    if (!world_) world_ = &Engine::Current().GetSystem<PhysicsWorld>();
    world_->Register(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->Forget(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The cache holds while no body was enabled or disabled and the parent chain is the same objects.
    uintptr_t chain = 0;
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        chain ^= reinterpret_cast<uintptr_t>(o) + 0x9E3779B97F4A7C15ull + (chain << 6) + (chain >> 2);
    if (world_ && cachedBodyVersion_ == world_->BodyVersion() && cachedChain_ == chain) return cachedBody_;
    Rigidbody* found = nullptr;
    // The object itself is searched before its parents, and a disabled body is passed over. The
    // break leaves only the component loop; `!found` ends the outer one.
    for (const GameObject* o = &gameObject(); o && !found; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsActiveAndEnabled()) {
                found = rb;
                break;
            }
    if (world_) {
        // A null result is cached too, so a static collider also skips the component search next
        // time.
        cachedBody_ = found;
        cachedBodyVersion_ = world_->BodyVersion();
        cachedChain_ = chain;
    }
    return found;
}

// The returned reference is to the cached member, so a later call that rebuilds the shape changes
// what it refers to; the bounds are copied out.
const ColliderShape& Collider::StepShape(Aabb& bounds) const {
    float key[7] = {center.x, center.y, center.z, 0, 0, 0, 0};
    float values[4] = {0, 0, 0, 0};
    // Places the subclass leaves alone keep their 0 and compare equal from step to step.
    ShapeValues(values);
    std::copy(values, values + 4, key + 3);
    uint32_t version = transform().WorldVersion();
    if (!stepShapeValid_ || version != stepShapeVersion_ || !std::equal(key, key + 7, stepShapeKey_)) {
        stepShape_ = WorldShape();
        stepBounds_ = stepShape_.Bounds();
        stepShapeValid_ = true;
        stepShapeVersion_ = version;
        std::copy(key, key + 7, stepShapeKey_);
    }
    bounds = stepBounds_;
    return stepShape_;
}

// ---------------------------------------------------------------- shapes

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("size", size);
}

void BoxCollider::ShapeValues(float (&values)[4]) const {
    values[0] = size.x;
    values[1] = size.y;
    values[2] = size.z;
}

ColliderShape BoxCollider::WorldShape() const {
    Pose p = WorldPose(transform());
    return ColliderShape::Box(p.Apply(center), p.rotation, Vec3::Scale(size, p.scale) * 0.5f);
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", radius);
}

void SphereCollider::ShapeValues(float (&values)[4]) const { values[0] = radius; }

ColliderShape SphereCollider::WorldShape() const {
    Pose p = WorldPose(transform());
    // Absolute values keep a mirrored axis from losing: scale (1, -3, 2) gives s = 3.
    float s = std::max(AbsMax(p.scale.x, p.scale.y), std::fabs(p.scale.z));
    return ColliderShape::Sphere(p.Apply(center), radius * s);
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
}

void CapsuleCollider::ShapeValues(float (&values)[4]) const {
    values[0] = radius;
    values[1] = height;
    values[2] = static_cast<float>(direction);
}

ColliderShape CapsuleCollider::WorldShape() const {
    Pose p = WorldPose(transform());
    Vec3 axis;
    float along, across;
    switch (direction) {
        case CapsuleDirection::X: axis = Vec3::Right(); along = std::fabs(p.scale.x); across = AbsMax(p.scale.y, p.scale.z); break;
        case CapsuleDirection::Z: axis = Vec3::Forward(); along = std::fabs(p.scale.z); across = AbsMax(p.scale.x, p.scale.y); break;
        default: axis = Vec3::Up(); along = std::fabs(p.scale.y); across = AbsMax(p.scale.x, p.scale.z); break;
    }
    float r = std::fabs(radius) * across;
    // The height can't drop below the two caps. Radius 0.5 and height 2 along Y with scale (1, 2,
    // 3) give r = 1.5, h = max(4, 3) = 4 and a half segment of 0.5; with height 1, h becomes 3 and
    // the half segment 0, a sphere.
    float h = std::max(std::fabs(height) * along, 2 * r);
    return ColliderShape::Capsule(p.Apply(center), (p.rotation * axis).Normalized(), r, h * 0.5f - r);
}

ColliderShape GroundCollider::WorldShape() const { return ColliderShape::Ground(transform().Position()); }
