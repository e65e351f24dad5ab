#pragma once
// Stacks reward objects over a set of output places: one per place in turn, a layer higher after each
// round. Its places are the output slots among its children, gathered when it starts.

#include <vector>

#include "platform/core/Engine.h"

class SlotOutputController;

class RewardOutput : public Component {
    PLUMBURY_COMPONENT(RewardOutput, Component)
public:
    std::vector<Handle<SlotOutputController>> slotOutputList;
    Handle<GameObject> rewardObject;  // the template copied per object
    float stackingHeight = 0;         // local height of one layer
    int slotIndex = 0;
    int slotHeight = 0;

    void Fields(FieldVisitor& v) override;

    // Makes `rewardAmount` copies of rewardObject; nothing for 0 or less, or without places or a template.
    void ProduceOutput(int rewardAmount);

protected:
    void Start() override;
};
