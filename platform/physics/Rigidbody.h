#pragma once
// A rigid body: moves its object under gravity, forces and impulses, and is stopped by solid colliders and
// the ground. Its colliders are the ones on its object and on children without a body of their own.
// Contacts push it out and take away the velocity into the surface; they do not spin it.

#include "platform/core/Engine.h"

class PhysicsWorld;

// How AddForce applies its vector.
enum class ForceMode {
    Force,           // newtons, spread over the next physics step (divided by mass)
    Acceleration,    // m/s^2, spread over the next physics step (mass ignored)
    Impulse,         // newton-seconds, at once (divided by mass)
    VelocityChange,  // m/s, at once (mass ignored)
};

// Bits of Rigidbody::constraints.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 1 << 0;
    static constexpr int FreezePositionY = 1 << 1;
    static constexpr int FreezePositionZ = 1 << 2;
    static constexpr int FreezeRotationX = 1 << 3;
    static constexpr int FreezeRotationY = 1 << 4;
    static constexpr int FreezeRotationZ = 1 << 5;
    static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

class Rigidbody : public Component {
    PLUMBURY_COMPONENT(Rigidbody, Component)
public:
    ~Rigidbody() override;

    // Editor-set values
    float mass = 1.0f;          // kg; values below 1e-4 count as 1e-4
    float drag = 0.0f;          // linear damping, 1/s
    float angularDrag = 0.05f;  // angular damping, 1/s
    bool useGravity = true;
    // A kinematic body is moved only by code (transform, tweens); it pushes dynamic bodies and ignores
    // forces, gravity and contacts.
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;

    // State, world space; read and set freely.
    Vec3 velocity;         // m/s
    Vec3 angularVelocity;  // rad/s about world axes

    void Fields(FieldVisitor& v) override;

    // Forces: ignored by kinematic bodies.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Dynamic: not kinematic, enabled and active.
    bool IsDynamic() const { return !isKinematic && IsActiveAndEnabled(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    float InverseMass() const { return 1.0f / (mass < 1e-4f ? 1e-4f : mass); }

    PhysicsWorld* world_ = nullptr;  // set while registered
    int worldIndex_ = -1;
    Vec3 pendingAcceleration_;       // Force and Acceleration modes, consumed by the next step
};
