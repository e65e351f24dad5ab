/*
 * Adds box colliders to an object the caller owns, either as a trigger or as a solid body.
 */
#include "tests/people/FixturePhysics.h"

#include "platform/physics/Physics.h"

void FixturePhysics::TriggerBox(GameObject& obj, Vec3 size, Vec3 center) {
    auto* box = obj.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = center;
}

void FixturePhysics::CarrierBody(GameObject& obj) {
    auto* box = obj.AddComponent<BoxCollider>();
    box->size = {1, 2, 1};
    // Half the height of 2, so the box stands on the object's origin.
    box->center = {0, 1, 0};
    auto* body = obj.AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
}
