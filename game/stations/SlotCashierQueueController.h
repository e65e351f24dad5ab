#pragma once
// A place in a cashier desk's queue: who stands there and what they face.

#include "platform/visuals/MeshRenderer.h"
#include "game/stations/SlotController.h"

class SlotCashierQueueController : public SlotController {
    PLUMBURY_COMPONENT(SlotCashierQueueController, SlotController)
public:
    // The desk (a CashierController) and the customer (a CustomerAgentController) standing here.
    Handle<Component> cashierInstance;
    Handle<Component> customerAgentInstance;
    // The editor's marker of the place; hidden in play.
    Handle<MeshRenderer> meshRenderer;
    // What a customer here faces; the desk when unset.
    Handle<GameObject> lookAtTransform;

    void Fields(FieldVisitor& v) override;

    // The desk calls it when the place becomes available.
    void ResetQueueSlot();
    // lookAtTransform, else the desk; null when neither exists.
    Transform* GetLookAtTransform() const;

protected:
    void Awake() override;
};
