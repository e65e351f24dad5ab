/*
 * Registers the marker kinds and implements what those derived from SlotController share: the
 * saved fields, the freeing of a place and the removal of its collider at creation.
 */
#include "game/stations/SlotController.h"

#include "platform/physics/Collider.h"

PLUMBURY_REGISTER_COMPONENT(SlotController)
PLUMBURY_REGISTER_COMPONENT(SlotInputController)
PLUMBURY_REGISTER_COMPONENT(SlotInputShelfController)
PLUMBURY_REGISTER_COMPONENT(SlotOutputController)
PLUMBURY_REGISTER_COMPONENT(SlotActivateController)
PLUMBURY_REGISTER_COMPONENT(SlotCustomerHandController)
PLUMBURY_REGISTER_COMPONENT(SlotActivateUpgradeController)
PLUMBURY_REGISTER_COMPONENT(SlotUpgradeController)
PLUMBURY_REGISTER_COMPONENT(SpawnerSlot)

void SlotController::Fields(FieldVisitor& v) {
    v("slotIndex", slotIndex);
    v("isSlotOccupied", isSlotOccupied);
}

void SlotController::SlotReset() { isSlotOccupied = false; }

// A subclass with its own Awake has to call this one, or its collider stays in play.
void SlotController::Awake() {
    if (Collider* collider = GetComponent<Collider>()) Destroy(collider);
}
