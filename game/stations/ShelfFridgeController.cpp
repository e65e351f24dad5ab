/*
 * Adds door movement to the shelf. The base class's Start calls OnExtraStart, which records how
 * the doors stand at rest, and OpenDoor and CloseDoor turn them relative to that; a door that
 * isn't set is skipped.
 */
#include "game/stations/ShelfFridgeController.h"

#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(ShelfFridgeController)

void ShelfFridgeController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("leftDoorTransform", leftDoorTransform);
    v("rightDoorTransform", rightDoorTransform);
    v("openDuration", openDuration);
    v("closeDuration", closeDuration);
    v("delayBeforeClosing", delayBeforeClosing);
    v("openBy", openBy);
}

void ShelfFridgeController::OnExtraStart() {
    // Read once, before the doors move. Measuring from the current angle in OpenDoor would add
    // openBy again at each opening.
    if (GameObject* door = leftDoorTransform.Get()) originalRotationLeftDoor = door->transform.LocalEulerAngles();
    if (GameObject* door = rightDoorTransform.Get()) originalRotationRightDoor = door->transform.LocalEulerAngles();
}

void ShelfFridgeController::OpenDoor() {
    if (GameObject* door = leftDoorTransform.Get()) {
        // This also drops a closing turn that is still waiting, so it can't pull the door shut
        // after a new opening.
        Tween::KillTweensOf(door->transform);
        Tween::LocalRotate(door->transform, originalRotationLeftDoor + Vec3{0, openBy, 0}, openDuration)->SetEase(Ease::OutQuart);
    }
    if (GameObject* door = rightDoorTransform.Get()) {
        Tween::KillTweensOf(door->transform);
        Tween::LocalRotate(door->transform, originalRotationRightDoor - Vec3{0, openBy, 0}, openDuration)->SetEase(Ease::OutQuart);
    }
}

void ShelfFridgeController::CloseDoor() {
    // With the defaults this is 0.1 + 0.75 = 0.85 s, which lets an opening that has just begun
    // finish first.
    const double delay = static_cast<double>(delayBeforeClosing) + openDuration;
    if (GameObject* door = leftDoorTransform.Get())
        Tween::LocalRotate(door->transform, originalRotationLeftDoor, closeDuration)->SetDelay(delay)->SetEase(Ease::InQuart);
    if (GameObject* door = rightDoorTransform.Get())
        Tween::LocalRotate(door->transform, originalRotationRightDoor, closeDuration)->SetDelay(delay)->SetEase(Ease::InQuart);
}
