#pragma once
// The colliders of the character fixture, built in a file of their own: the physics headers and the UI
// toolkit's pointer events each define a RaycastHit, so the two cannot meet in one file.

#include "platform/core/Engine.h"

struct FixturePhysics {
    // A trigger box on the object (its layer is the object's).
    static void TriggerBox(GameObject& obj, Vec3 size, Vec3 center);
    // The carrier's solid box and the kinematic body that makes what it carries part of it.
    static void CarrierBody(GameObject& obj);
};
