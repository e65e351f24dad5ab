/*
 * Counts the customers who share a place and keeps the occupied flag in step with that count. A
 * leave is passed on to the shelf's own count, while an arrival changes only this place.
 */
#include "game/stations/SlotShelfQueueController.h"

#include "game/stations/ShelfController.h"

PLUMBURY_REGISTER_COMPONENT(SlotShelfQueueController)

void SlotShelfQueueController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("shelfInstance", shelfInstance);
    v("lookAtTransform", lookAtTransform);
}

void SlotShelfQueueController::IncreaseNumberOfCustomerInTheQueueSlot() {
    ++numberOfCustomersInSlot;
    isSlotOccupied = numberOfCustomersInSlot > 0;
}

void SlotShelfQueueController::ReduceQueueSlot() {
    // A leave with nobody counted here is a repeat: the shelf has already been told.
    if (numberOfCustomersInSlot <= 0) {
        numberOfCustomersInSlot = 0;
        isSlotOccupied = false;
        return;
    }
    // With two customers here, the first leave brings the count to 1 and the place stays occupied;
    // the second brings it to 0 and frees it.
    --numberOfCustomersInSlot;
    if (ShelfController* shelf = shelfInstance.Get()) shelf->ReduceNumberOfCustomersInShelf();
    if (numberOfCustomersInSlot == 0) isSlotOccupied = false;
}

// Unlike ReduceQueueSlot, this does not lower the shelf's count.
void SlotShelfQueueController::ResetQueueSlot() {
    numberOfCustomersInSlot = 0;
    isSlotOccupied = false;
}

Transform* SlotShelfQueueController::GetLookAtTransform() const {
    if (GameObject* target = lookAtTransform.Get()) return &target->transform;
    if (ShelfController* shelf = shelfInstance.Get()) return &shelf->transform();
    return nullptr;
}
