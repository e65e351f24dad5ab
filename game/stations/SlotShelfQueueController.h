#pragma once
// A place in front of a shelf where shopping customers wait. Several customers may share it once every
// place of the shelf is taken; it is free again only when the last of them has left.

#include "game/stations/SlotController.h"

class ShelfController;

class SlotShelfQueueController : public SlotController {
    PLUMBURY_COMPONENT(SlotShelfQueueController, SlotController)
public:
    // Set by the shelf at its creation.
    Handle<ShelfController> shelfInstance;
    // Customers holding this place [>= 0].
    int numberOfCustomersInSlot = 0;
    // What a customer here faces; the shelf when unset.
    Handle<GameObject> lookAtTransform;
    // The customer (a CustomerAgentController) who took the place last.
    Handle<Component> customerAgentInstance;

    void Fields(FieldVisitor& v) override;

    // Customers
    // One more customer here; the place is occupied from then on.
    void IncreaseNumberOfCustomerInTheQueueSlot();
    // A customer leaves: the place's and the shelf's counts drop, never below 0; the place is freed when
    // its count reaches 0. A second leave of the same customer cannot push the count negative, so the
    // place never reads free while someone still stands on it.
    void ReduceQueueSlot();
    // Frees the place and forgets its customers.
    void ResetQueueSlot();

    // lookAtTransform, else the shelf; null when neither exists.
    Transform* GetLookAtTransform() const;
};
