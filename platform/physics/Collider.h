#pragma once
// Colliders: the solid or trigger volumes the physics world tests against each other and against rays.
// A collider takes part while it is enabled and its object is active; its layer is its object's layer
// (0-31). Shape values (size, centre, radius, trigger flag) may change at any time and count from the
// next physics step.

#include "platform/physics/ColliderShape.h"
#include "platform/core/Engine.h"

class PhysicsWorld;
class Rigidbody;

// Base of every collider; the shape comes from the subclass.
class Collider : public Component {
    PLUMBURY_COMPONENT(Collider, Component)
public:
    // A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes; a solid collider stops
    // rigid bodies and reports OnCollisionEnter/Exit with them.
    bool isTrigger = false;
    Vec3 center;  // offset of the shape from the object's origin, in the object's local (scaled) space

    ~Collider() override;
    void Fields(FieldVisitor& v) override;

    // The rigid body this collider moves with: an enabled Rigidbody on its object or the nearest parent
    // that has one; null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // The shape where the transform puts it now.
    virtual ColliderShape WorldShape() const = 0;
    Aabb WorldBounds() const { return WorldShape().Bounds(); }

protected:
    // The subclass's shape values (sizes, radius, direction), which with `center` and the transform's
    // pose make the shape; unused places stay 0.
    virtual void ShapeValues(float (&values)[4]) const = 0;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;  // set while registered; the world belongs to the collider's engine
    int worldIndex_ = -1;            // slot in the world's collider list
    uint32_t serial_ = 0;            // registration order, given once; orders contacts deterministically
    // Attached-body cache, checked against the world's body version and the parent chain.
    mutable Rigidbody* cachedBody_ = nullptr;
    mutable uint64_t cachedBodyVersion_ = 0;
    mutable uintptr_t cachedChain_ = 0;
    // The shape and its bounds as the physics step last made them: static colliders are most of a floor.
    const ColliderShape& StepShape(Aabb& bounds) const;
    mutable ColliderShape stepShape_{};
    mutable Aabb stepBounds_{};
    mutable bool stepShapeValid_ = false;
    mutable uint32_t stepShapeVersion_ = 0;
    mutable float stepShapeKey_[7] = {};
};

class BoxCollider : public Collider {
    PLUMBURY_COMPONENT(BoxCollider, Collider)
public:
    Vec3 size{1, 1, 1};  // full edge lengths before the object's scale

    void Fields(FieldVisitor& v) override;
    ColliderShape WorldShape() const override;

protected:
    void ShapeValues(float (&values)[4]) const override;
};

class SphereCollider : public Collider {
    PLUMBURY_COMPONENT(SphereCollider, Collider)
public:
    float radius = 0.5f;  // scaled by the largest axis of the object's scale

    void Fields(FieldVisitor& v) override;
    ColliderShape WorldShape() const override;

protected:
    void ShapeValues(float (&values)[4]) const override;
};

enum class CapsuleDirection { X, Y, Z };
PLUMBURY_ENUM_NAMES(CapsuleDirection, "X", "Y", "Z");

class CapsuleCollider : public Collider {
    PLUMBURY_COMPONENT(CapsuleCollider, Collider)
public:
    float radius = 0.5f;   // scaled by the larger of the two cross axes of the object's scale
    float height = 2.0f;   // end to end, caps included; never less than 2 x radius
    CapsuleDirection direction = CapsuleDirection::Y;

    void Fields(FieldVisitor& v) override;
    ColliderShape WorldShape() const override;

protected:
    void ShapeValues(float (&values)[4]) const override;
};

// The physics world's own ground: an endless plane facing up at its object's height, on layer 0. It stops
// rigid bodies and answers ray casts; it takes no part in trigger contacts. Only the world makes one.
class GroundCollider final : public Collider {
    PLUMBURY_COMPONENT(GroundCollider, Collider)
public:
    ColliderShape WorldShape() const override;

protected:
    void ShapeValues(float (&values)[4]) const override { values[0] = values[1] = values[2] = values[3] = 0; }

private:
    friend class PhysicsWorld;
    GroundCollider() = default;
};

// What a solid contact tells each of the two objects; the pointers are valid during the call only.
struct Collision {
    Collider* collider = nullptr;     // the other collider (never null)
    Rigidbody* rigidbody = nullptr;   // the other's attached body, if any
    Vec3 point;                       // roughly where they touch, world
    Vec3 normal{0, 1, 0};             // unit, from the other toward this object
    Vec3 relativeVelocity;            // the other's velocity minus this one's, at the contact

    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
};

// The nearest (or each) collider a ray met.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;  // from the ray's origin along its direction

    Rigidbody* rigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
};
