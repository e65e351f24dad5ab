/*
 * Shows an offer button through its canvas group and enabled state, then counts frame time in
 * Update until the offer ends. Showing, hiding and the countdown flag change together.
 */
#include "game/offers/AdsButtonController.h"

#include "game/mart/GameManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/ui/CanvasGroup.h"

PLUMBURY_REGISTER_COMPONENT(AdsButtonController)

void AdsButtonController::Fields(FieldVisitor& v) {
    v("adObj", adObj);
    v("couponObj", couponObj);
    v("myCanvasGroup", myCanvasGroup);
    v("shouldStartCountingHideTimer", shouldStartCountingHideTimer);
    v("hideTimer", hideTimer);
    v("currentHideTimer", currentHideTimer);
}

void AdsButtonController::ActivateWithTimer(float seconds) {
    if (CanvasGroup* group = myCanvasGroup.Get()) {
        group->alpha = 1;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    currentHideTimer = 0;
    // Activating a shown button starts its time afresh.
    hideTimer = seconds;
    shouldStartCountingHideTimer = true;
    SetEnabled(true);
    GameManager* gm = GameManager::instance.Get();
    const PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr;
    // Without a manager or player the video icon is shown.
    SetCouponVisibility(player && player->GetCouponAmount() > 0);
}

void AdsButtonController::SetCouponVisibility(bool hasCoupons) {
    if (GameObject* coupon = couponObj.Get()) coupon->SetActive(hasCoupons);
    if (GameObject* video = adObj.Get()) video->SetActive(!hasCoupons);
}

// Ends the offer without calling OnHideTimerEnded; the game object itself stays active.
void AdsButtonController::HideButton() {
    if (CanvasGroup* group = myCanvasGroup.Get()) {
        group->alpha = 0;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    shouldStartCountingHideTimer = false;
    SetEnabled(false);
}

void AdsButtonController::Update() {
    if (!shouldStartCountingHideTimer) return;
    currentHideTimer += Time::DeltaTime();
    // Counts up to the limit, so a limit of 0 ends at the first Update.
    if (currentHideTimer < hideTimer) return;
    currentHideTimer = 0;
    // Runs before HideButton, so an override still finds the button shown.
    OnHideTimerEnded();
    HideButton();
}
