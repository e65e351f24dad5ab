#pragma once
// A fridge: a shelf whose doors swing open when someone comes near and close again after they leave.

#include "game/stations/ShelfController.h"

class ShelfFridgeController : public ShelfController {
    PLUMBURY_COMPONENT(ShelfFridgeController, ShelfController)
public:
    // Editor-set
    Handle<GameObject> leftDoorTransform;
    Handle<GameObject> rightDoorTransform;
    float openDuration = 0.75f;        // seconds
    float closeDuration = 0.75f;       // seconds
    float delayBeforeClosing = 0.1f;   // seconds, counted after openDuration
    float openBy = 135;                // degrees about the vertical axis

    // The doors' rest rotations (Euler degrees), taken at start.
    Vec3 originalRotationLeftDoor{};
    Vec3 originalRotationRightDoor{};

    void Fields(FieldVisitor& v) override;

    // The left door turns to rest + openBy, the right one to rest - openBy, easing out.
    void OpenDoor();
    // Both back to rest, easing in, after delayBeforeClosing + openDuration.
    void CloseDoor();

protected:
    void OnExtraStart() override;
};
