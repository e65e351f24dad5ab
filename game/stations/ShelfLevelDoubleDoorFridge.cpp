/*
 * Adds a left door to the single-door level: each override deals with that door and passes the
 * call on to the base class with the same values.
 */
#include "game/stations/ShelfLevelDoubleDoorFridge.h"

#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(ShelfLevelDoubleDoorFridge)

void ShelfLevelDoubleDoorFridge::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("leftDoorTransform", leftDoorTransform);
}

void ShelfLevelDoubleDoorFridge::OnExtraAwake() {
    Super::OnExtraAwake();
    // Open and close turn between fixed angles because of this value: a rest of 0 with openBy 135
    // goes to 135 and back to 0, however often it is repeated.
    if (GameObject* door = leftDoorTransform.Get()) originalRotationLeftDoor = door->transform.LocalEulerAngles();
}

void ShelfLevelDoubleDoorFridge::OpenFridgeDoor(float openBy, float openDuration) {
    if (GameObject* door = leftDoorTransform.Get()) {
        Tween::KillTweensOf(door->transform);
        Tween::LocalRotate(door->transform, originalRotationLeftDoor + Vec3{0, openBy, 0}, openDuration)->SetEase(Ease::OutQuart);
    }
    Super::OpenFridgeDoor(openBy, openDuration);
}

void ShelfLevelDoubleDoorFridge::CloseFridgeDoor(float delayBeforeClosing, float openDuration, float closeDuration) {
    // No running tween is ended here; the delay includes openDuration so that an opening just
    // begun can finish.
    if (GameObject* door = leftDoorTransform.Get())
        Tween::LocalRotate(door->transform, originalRotationLeftDoor, closeDuration)
            ->SetDelay(static_cast<double>(delayBeforeClosing) + openDuration)
            ->SetEase(Ease::InQuart);
    Super::CloseFridgeDoor(delayBeforeClosing, openDuration, closeDuration);
}
