/*
 * Sets the cash of the HUD's extra-cash offer from the mart's progress, pays it out, and tells the
 * spawner when the offer's time ends. Showing, counting down and hiding are left to the base
 * button.
 */
#include "game/offers/ExtraCashAdsButton.h"

#include <string>

#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/ProgressManager.h"
#include "game/offers/MatRVSpawnerController.h"
#include "game/people/PlayerHumanController.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(ExtraCashAdsButton)

void ExtraCashAdsButton::Fields(FieldVisitor& v) {
    AdsButtonController::Fields(v);
    v("extraCashAmount", extraCashAmount);
    v("extraCash", extraCash);
}

void ExtraCashAdsButton::ActivateWithTimer(float seconds) {
    // Done before the base class shows the button, so that it comes up with the new amount.
    UpdateCashText();
    AdsButtonController::ActivateWithTimer(seconds);
}

void ExtraCashAdsButton::UpdateCashText() {
    GameManager* gm = GameManager::instance.Get();
    // Without a progress manager the previous amount stays, and the label shows that one.
    if (ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr)
        extraCash = pm->GetCurrentMinimumMatActivateCost();
    if (Label* label = extraCashAmount.Get()) label->SetText(std::to_string(extraCash));
}

// Pays `amount`, not extraCash, which may have been taken anew since the request was made.
void ExtraCashAdsButton::RewardPlayerWithExtraCash(int amount) {
    GameSingleton::SubmitDesignEvent("Earn", "ExtraCashAdsButton", std::to_string(amount), "", "");
    GameManager* gm = GameManager::instance.Get();
    if (PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr) player->GiveExtraCash(amount, 0);
    HideButton();
}

void ExtraCashAdsButton::OnHideTimerEnded() {
    if (MatRVSpawnerController* spawner = MatRVSpawnerController::instance.Get()) spawner->ExtraCashIsOff();
}
