#pragma once
// A fridge level with two doors: the left one turns open by +openBy, the right one by -openBy.

#include "game/stations/ShelfLevelSingleDoorFridge.h"

class ShelfLevelDoubleDoorFridge : public ShelfLevelSingleDoorFridge {
    PLUMBURY_COMPONENT(ShelfLevelDoubleDoorFridge, ShelfLevelSingleDoorFridge)
public:
    Handle<GameObject> leftDoorTransform;  // editor-set
    Vec3 originalRotationLeftDoor{};       // Euler degrees, taken at creation

    void Fields(FieldVisitor& v) override;

    void OpenFridgeDoor(float openBy, float openDuration) override;
    void CloseFridgeDoor(float delayBeforeClosing, float openDuration, float closeDuration) override;

protected:
    void OnExtraAwake() override;
};
