#pragma once
// A place of a stack, pile or queue: stacks, piles and queues find their places among their children by
// marker kind, in hierarchy order, and each place carries an occupied flag. The marker kinds that add
// nothing to the base are declared here with it.

#include "platform/core/Engine.h"

class SlotController : public Component {
    PLUMBURY_COMPONENT(SlotController, Component)
public:
    // Numbered by the output mats (0 for their first place); unused elsewhere.
    int slotIndex = 0;
    bool isSlotOccupied = false;

    void Fields(FieldVisitor& v) override;

    // The place is free again (a good on it was picked up).
    virtual void SlotReset();

protected:
    // Places carry a collider in the scene for the editor; in play they must not collide, so the place
    // removes its own.
    void Awake() override;
};

// The goods stack of a receiving mat or a packing box.
class SlotInputController : public SlotController {
    PLUMBURY_COMPONENT(SlotInputController, SlotController)
};

// The goods standing on a shelf.
class SlotInputShelfController : public SlotInputController {
    PLUMBURY_COMPONENT(SlotInputShelfController, SlotInputController)
};

// Output places of pick-up mats, truck loads and reward outputs.
class SlotOutputController : public SlotController {
    PLUMBURY_COMPONENT(SlotOutputController, SlotController)
};

// Where the cash paid to an unlock mat lands.
class SlotActivateController : public SlotController {
    PLUMBURY_COMPONENT(SlotActivateController, SlotController)
};

// Scene markers that no code looks up.
class SlotCustomerHandController : public SlotController {
    PLUMBURY_COMPONENT(SlotCustomerHandController, SlotController)
};
class SlotActivateUpgradeController : public SlotController {
    PLUMBURY_COMPONENT(SlotActivateUpgradeController, SlotController)
};
class SlotUpgradeController : public SlotController {
    PLUMBURY_COMPONENT(SlotUpgradeController, SlotController)
};

// An empty marker of a spawn point.
class SpawnerSlot : public Component {
    PLUMBURY_COMPONENT(SpawnerSlot, Component)
};
