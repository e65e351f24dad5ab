/*
 * Copies a template object onto the child slots, filling one layer across them before starting the
 * next. Start gathers the slots, so ProduceOutput makes nothing before it has run.
 */
#include "game/hud/RewardOutput.h"

#include "game/stations/SlotController.h"
#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(RewardOutput)

void RewardOutput::Fields(FieldVisitor& v) {
    v("rewardObject", rewardObject);
    v("stackingHeight", stackingHeight);
}

void RewardOutput::Start() {
    slotOutputList.clear();
    for (SlotOutputController* s : GetComponentsInChildren<SlotOutputController>(true)) slotOutputList.emplace_back(s);
}

void RewardOutput::ProduceOutput(int rewardAmount) {
    slotIndex = 0;
    slotHeight = 0;
    if (rewardAmount <= 0) return;
    const GameObject* original = rewardObject.Get();
    if (!original || slotOutputList.empty()) {
        Log::Warning(Name() + ": no reward template or no output places to stack rewards on");
        return;
    }
    // With 3 slots and 7 rewards, layers 0 and 1 take three each and the seventh goes on the first
    // slot at twice stackingHeight. A slot that no longer exists still uses up its turn, so fewer
    // objects are made.
    for (int i = 0; i < rewardAmount; ++i) {
        SlotOutputController* slot = slotOutputList[static_cast<size_t>(slotIndex)].Get();
        if (slot) {
            GameObject* made = Instantiate(*original, &slot->transform());
            if (made) {
                made->transform.SetLocalPosition({0, stackingHeight * static_cast<float>(slotHeight), 0});
                // The slot is the parent only while the local offset is set.
                made->transform.SetParent(nullptr, true);
                made->transform.SetRotation(Quat::Identity());
            }
        }
        if (++slotIndex >= static_cast<int>(slotOutputList.size())) {
            slotIndex = 0;
            ++slotHeight;
        }
    }
}
