#pragma once
// A reward checkpoint on the daily checklist's bar. Claiming pays nothing yet; the button only taps.

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class Label;

class DailyCheckpoint : public Component {
    PLUMBURY_COMPONENT(DailyCheckpoint, Component)
public:
    int rewardAmount = 1;
    Handle<Label> rewardTMP;
    RORewardType rewardType = RORewardType::FixedCash;
    float extraCashFormulaMultiplication = 1;  // of the cheapest open unlock mat, for ExtraCashFormula
    bool claimed = false;
    Handle<GameObject> checkmarkObj;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void Claimed();
    void ResetClaim();
    void OnPressClaimButton();

protected:
    void Start() override;

private:
    void ShowCheckmark();
};
