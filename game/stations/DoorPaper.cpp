/*
 * Slides the two leaves apart along local X and back again. The base door's trigger handlers call
 * these overrides, and its Awake supplies the rest positions.
 */
#include "game/stations/DoorPaper.h"

#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(DoorPaper)

namespace {
constexpr float kOpenDuration = 1.0f;
constexpr float kCloseDelay = 1.5f;
constexpr float kCloseDuration = 2.5f;
}  // namespace

void DoorPaper::OpenDoor() {
    isDoorFullyOpen = true;
    if (GameObject* left = leftDoor.Get()) {
        Tween::KillTweensOf(left->transform);
        // Measured from the rest position, not the current one: a leaf resting at -2 goes to -11.7
        // however often it is reopened halfway.
        Tween::LocalMoveX(left->transform, originalLeftDoorXpos - kSlideDistance, kOpenDuration);
    }
    if (GameObject* right = rightDoor.Get()) {
        Tween::KillTweensOf(right->transform);
        Tween::LocalMoveX(right->transform, originalRightDoorXpos + kSlideDistance, kOpenDuration);
    }
}

void DoorPaper::CloseDoor() {
    if (GameObject* left = leftDoor.Get())
        Tween::LocalMoveX(left->transform, originalLeftDoorXpos, kCloseDuration)->SetDelay(kCloseDelay);
    if (GameObject* right = rightDoor.Get())
        Tween::LocalMoveX(right->transform, originalRightDoorXpos, kCloseDuration)->SetDelay(kCloseDelay);
}
