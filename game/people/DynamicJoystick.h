#pragma once
// The joystick whose ring follows a finger that goes beyond its edge.

#include "game/people/Joystick.h"

class DynamicJoystick : public Joystick {
    PLUMBURY_COMPONENT(DynamicJoystick, Joystick)
public:
    // Editor-set: input length, in ring radii, past which the ring is dragged along; made absolute at start.
    float moveThreshold = 1;
    Vec2 difference;  // the ring's last move, canvas units

    void Fields(FieldVisitor& v) override;

    float MoveThreshold() const { return moveThreshold; }
    void SetMoveThreshold(float threshold);

protected:
    void Start() override;
    void HandleInput(float magnitude, Vec2 normalised, Vec2 ringRadius, Camera* camera) override;
};
