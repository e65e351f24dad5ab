/*
 * Shows a reward's amount and whether it has been claimed. Start settles the amount before
 * printing it, and the checkmark is redrawn from the claimed flag at the start and after each
 * change made through Claimed or ResetClaim.
 */
#include "game/hud/DailyCheckpoint.h"

#include <string>

#include "game/mart/CashMath.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(DailyCheckpoint)

void DailyCheckpoint::Fields(FieldVisitor& v) {
    v("rewardAmount", rewardAmount);
    v("rewardTMP", rewardTMP);
    v("rewardType", rewardType);
    v("extraCashFormulaMultiplication", extraCashFormulaMultiplication);
    v("claimed", claimed);
    v("checkmarkObj", checkmarkObj);
}

void DailyCheckpoint::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressClaimButton", &DailyCheckpoint::OnPressClaimButton);
}

void DailyCheckpoint::Start() {
    if (rewardType == RORewardType::ExtraCashFormula) {
        GameManager* gm = GameManager::instance.Get();
        ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
        // For this reward type the editor's rewardAmount is overwritten by one scaled from the
        // current unlock price. Without a progress manager the price counts as 0. It is worked out
        // once, so later price changes do not alter the label.
        rewardAmount = CashMath::CeilTimesRatio(extraCashFormulaMultiplication, pm ? pm->GetCurrentMinimumMatActivateCost() : 0);
    }
    if (Label* l = rewardTMP.Get()) l->SetText(std::to_string(rewardAmount));
    ShowCheckmark();
}

void DailyCheckpoint::ShowCheckmark() {
    // The flag alone decides, so a checkpoint saved as claimed in the editor starts with its mark
    // showing.
    if (GameObject* o = checkmarkObj.Get()) o->SetActive(claimed);
}

void DailyCheckpoint::Claimed() {
    claimed = true;
    ShowCheckmark();
}

void DailyCheckpoint::ResetClaim() {
    claimed = false;
    ShowCheckmark();
}

void DailyCheckpoint::OnPressClaimButton() { SoundManager::PlayTapSfx(); }
