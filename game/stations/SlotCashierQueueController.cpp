/*
 * Keeps who stands on a queue place and works out what that customer faces. Resetting clears the
 * flag and the customer handle together, so a free place names no former customer.
 */
#include "game/stations/SlotCashierQueueController.h"

PLUMBURY_REGISTER_COMPONENT(SlotCashierQueueController)

void SlotCashierQueueController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("cashierInstance", cashierInstance);
    v("meshRenderer", meshRenderer);
    v("lookAtTransform", lookAtTransform);
}

void SlotCashierQueueController::Awake() {
    Super::Awake();
    if (MeshRenderer* marker = meshRenderer.Get()) marker->SetEnabled(false);
}

void SlotCashierQueueController::ResetQueueSlot() {
    isSlotOccupied = false;
    customerAgentInstance.Reset();
}

Transform* SlotCashierQueueController::GetLookAtTransform() const {
    if (GameObject* target = lookAtTransform.Get()) return &target->transform;
    // The desk's transform is all that is needed, so the plain Component handle serves without a
    // cast.
    if (Component* desk = cashierInstance.Get()) return &desk->transform();
    return nullptr;
}
