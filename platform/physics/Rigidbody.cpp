/*
 * Registers a body with its engine's PhysicsWorld while enabled and turns AddForce calls into a
 * velocity change at once or an acceleration queued for the next step.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

PLUMBURY_REGISTER_COMPONENT(Rigidbody)

Rigidbody::~Rigidbody() {
    if (world_) world_->Unregister(*this);
}

void Rigidbody::Fields(FieldVisitor& v) {
    v("mass", mass);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("constraints", constraints);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        // A force of 10 on a mass of 2 queues 5.
        case ForceMode::Force: pendingAcceleration_ += force * InverseMass(); break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: velocity += force * InverseMass(); break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::OnEnable() {
    if (!world_) world_ = &Engine::Current().GetSystem<PhysicsWorld>();
    world_->Register(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(*this);
    // Dropped so that a body enabled again does not start with a push from before.
    pendingAcceleration_ = Vec3::Zero();
}
