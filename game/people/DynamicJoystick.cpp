/*
 * Drags the joystick's ring after a finger that goes past moveThreshold, then leaves the dead zone
 * and the clamp to the base class.
 */
#include "game/people/DynamicJoystick.h"

#include <cmath>

PLUMBURY_REGISTER_COMPONENT(DynamicJoystick)

void DynamicJoystick::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("moveThreshold", moveThreshold);
}

void DynamicJoystick::SetMoveThreshold(float threshold) { moveThreshold = std::fabs(threshold); }

void DynamicJoystick::Start() {
    SetMoveThreshold(moveThreshold);
    Joystick::Start();
    ShowRing(false);
}

void DynamicJoystick::HandleInput(float magnitude, Vec2 normalised, Vec2 ringRadius, Camera* camera) {
    if (magnitude > moveThreshold) {
        // Just the excess moves the ring: at length 1.5, threshold 1 and radius 100 it shifts 50
        // units towards the finger.
        difference = Vec2{normalised.x * ringRadius.x, normalised.y * ringRadius.y} * (magnitude - moveThreshold);
        if (RectTransform* ring = background.Get()) ring->SetAnchoredPosition(ring->AnchoredPosition() + difference);
    }
    Joystick::HandleInput(magnitude, normalised, ringRadius, camera);
}
