/*
 * Turns the door with local-rotation tweens between the rest angles captured at creation and those
 * angles turned by -openBy about y. Both moves aim at absolute angles, so repeated openings do not
 * add up.
 */
#include "game/stations/ShelfLevelSingleDoorFridge.h"

#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(ShelfLevelSingleDoorFridge)

void ShelfLevelSingleDoorFridge::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("rightDoorTransform", rightDoorTransform);
}

void ShelfLevelSingleDoorFridge::OnExtraAwake() {
    if (GameObject* door = rightDoorTransform.Get()) originalRotationRightDoor = door->transform.LocalEulerAngles();
}

void ShelfLevelSingleDoorFridge::OpenFridgeDoor(float openBy, float openDuration) {
    if (GameObject* door = rightDoorTransform.Get()) {
        // A close still waiting or running would otherwise drive the same rotation against this
        // opening.
        Tween::KillTweensOf(door->transform);
        Tween::LocalRotate(door->transform, originalRotationRightDoor - Vec3{0, openBy, 0}, openDuration)->SetEase(Ease::OutQuart);
    }
}

void ShelfLevelSingleDoorFridge::CloseFridgeDoor(float delayBeforeClosing, float openDuration, float closeDuration) {
    // The delay counts the opening time as well: called together with an opening of 0.5 s and a
    // delay of 1 s, the close starts at 1.5 s, when the door has stood open for 1 s.
    if (GameObject* door = rightDoorTransform.Get())
        Tween::LocalRotate(door->transform, originalRotationRightDoor, closeDuration)
            ->SetDelay(static_cast<double>(delayBeforeClosing) + openDuration)
            ->SetEase(Ease::InQuart);
}
