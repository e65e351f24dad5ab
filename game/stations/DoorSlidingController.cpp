/*
 * Counts the bodies inside the trigger and turns the count into OpenDoor and CloseDoor calls,
 * which subclasses may override. Enter and exit use the same layer test, so the count rises and
 * falls for the same kinds of body.
 */
#include "game/stations/DoorSlidingController.h"

#include "platform/physics/Collider.h"
#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(DoorSlidingController)

namespace {
constexpr float kOpenScaleX = 0.112f;
constexpr float kOpenDuration = 1.0f;
constexpr float kCloseDelay = 2.5f;
constexpr float kCloseDuration = 2.5f;
}  // namespace

void DoorSlidingController::Fields(FieldVisitor& v) {
    v("leftDoor", leftDoor);
    v("rightDoor", rightDoor);
}

void DoorSlidingController::Awake() {
    // Taken once, before a move can shift the leaves; subclasses that slide them need these as
    // fixed reference points.
    if (GameObject* left = leftDoor.Get()) originalLeftDoorXpos = left->transform.LocalPosition().x;
    if (GameObject* right = rightDoor.Get()) originalRightDoorXpos = right->transform.LocalPosition().x;
}

bool DoorSlidingController::CountsForDoors(int layer) {
    return layer == kCarrierLayer || layer == kCustomerLayer || layer == kThiefLayer;
}

void DoorSlidingController::OnTriggerEnter(Collider& other) {
    if (!CountsForDoors(other.gameObject().Layer())) return;
    ++numberOfPlayersOrCustomers;
    // A second body entering calls OpenDoor again, which restarts the tween from the leaf's
    // current scale.
    if (numberOfPlayersOrCustomers > 0) OpenDoor();
}

void DoorSlidingController::OnTriggerExit(Collider& other) {
    if (!CountsForDoors(other.gameObject().Layer())) return;
    --numberOfPlayersOrCustomers;
    if (numberOfPlayersOrCustomers <= 0) CloseDoor();
}

void DoorSlidingController::OpenDoor() {
    isDoorFullyOpen = true;
    for (GameObject* leaf : {leftDoor.Get(), rightDoor.Get()}) {
        if (!leaf) continue;
        // Without this a close still waiting out its delay would later shrink the opening again.
        Tween::KillTweensOf(leaf->transform);
        Tween::ScaleX(leaf->transform, kOpenScaleX, kOpenDuration);
    }
}

void DoorSlidingController::CloseDoor() {
    for (GameObject* leaf : {leftDoor.Get(), rightDoor.Get()})
        if (leaf) Tween::ScaleX(leaf->transform, 1.0f, kCloseDuration)->SetDelay(kCloseDelay);
}
