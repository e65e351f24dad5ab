#pragma once
// A fridge level with one door, on the right: it turns open by -openBy and back, as a fridge's door does.

#include "game/stations/ShelfLevelController.h"

class ShelfLevelSingleDoorFridge : public ShelfLevelController {
    PLUMBURY_COMPONENT(ShelfLevelSingleDoorFridge, ShelfLevelController)
public:
    Handle<GameObject> rightDoorTransform;  // editor-set
    Vec3 originalRotationRightDoor{};       // Euler degrees, taken at creation

    void Fields(FieldVisitor& v) override;

    void OpenFridgeDoor(float openBy, float openDuration) override;
    void CloseFridgeDoor(float delayBeforeClosing, float openDuration, float closeDuration) override;

protected:
    void OnExtraAwake() override;
};
