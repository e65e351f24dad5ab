/*
 * Shows the prize card of a finished spin and pays it when claimed. A Show method stores the
 * amount if there is one and activates its card. The cards' active flags are the sole record of
 * which prize is pending, so OnPressClaimButton reads them to choose the payment. Cash and coupons
 * are paid through the menu, which holds the debt, while boosters act directly on the game's
 * managers.
 */
#include "game/hud/DailySpinRewardScreen.h"

#include "game/hud/DailySpinMenuController.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/offers/BoosterAdsController.h"
#include "game/hud/CanvasManager.h"
#include "game/people/CustomerManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Text.h"
#include "platform/motion/Tween.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(DailySpinRewardScreen)

void DailySpinRewardScreen::Fields(FieldVisitor& v) {
    v("couponObj", couponObj);
    v("cashObj", cashObj);
    v("playerBoosterObj", playerBoosterObj);
    v("machineBoosterObj", machineBoosterObj);
    v("customerBoosterObj", customerBoosterObj);
    v("workerBoosterObj", workerBoosterObj);
    v("revenueBoosterObj", revenueBoosterObj);
    v("extraCouponTMP", extraCouponTMP);
    v("extraCashTMP", extraCashTMP);
    v("dailySpinInstance", dailySpinInstance);
}

void DailySpinRewardScreen::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressClaimButton", &DailySpinRewardScreen::OnPressClaimButton);
}

void DailySpinRewardScreen::ShowCard(const Handle<GameObject>& card) {
    // The screen itself is switched on even when the card is not set, so the claim button can
    // still close it and clear the debt.
    gameObject().SetActive(true);
    GameObject* c = card.Get();
    if (!c) return;
    c->SetActive(true);
    // Starts from nothing so the tween makes the card grow to full size; the confetti waits for
    // its end.
    c->transform.SetLocalScale(Vec3::Zero());
    Tween::Scale(c->transform, 1.0f, kCardPopSeconds)
        ->SetEase(Ease::OutBack)
        ->SetUpdate(TweenUpdate::Unscaled)
        ->SetTarget(*c)
        ->OnComplete([menu = dailySpinInstance] {
            if (DailySpinMenuController* m = menu.Get()) m->ShowConfettiParticle();
        });
}

void DailySpinRewardScreen::ShowBooster(MatRVType kind) {
    switch (kind) {
        case MatRVType::PlayerBooster: ShowCard(playerBoosterObj); break;
        case MatRVType::MachineBooster: ShowCard(machineBoosterObj); break;
        case MatRVType::CustomerBooster: ShowCard(customerBoosterObj); break;
        case MatRVType::WorkerBooster: ShowCard(workerBoosterObj); break;
        case MatRVType::RevenueBooster: ShowCard(revenueBoosterObj); break;
        // WelcomeBack lands here. The claim then finds no active card, grants nothing, and still
        // clears the debt and hides the screen.
        default: gameObject().SetActive(true); break;  // an empty booster pool: no card
    }
}

void DailySpinRewardScreen::ShowCash(int amount) {
    // The claim pays this field and not the label's text, so it must be set even when the label is
    // missing.
    extraCashAmount = amount;
    if (Label* l = extraCashTMP.Get()) l->SetText(Format("{0}", amount));
    ShowCard(cashObj);
}

void DailySpinRewardScreen::ShowCoupon(int amount) {
    extraCouponAmount = amount;
    if (Label* l = extraCouponTMP.Get()) l->SetText(Format("{0}", amount));
    ShowCard(couponObj);
}

void DailySpinRewardScreen::HideAll() {
    // Cards are switched off one by one besides the screen, because a card's own active flag would
    // otherwise survive and be picked by the next claim.
    for (const Handle<GameObject>* card : {&couponObj, &cashObj, &playerBoosterObj, &machineBoosterObj,
                                           &customerBoosterObj, &workerBoosterObj, &revenueBoosterObj})
        if (GameObject* c = card->Get()) c->SetActive(false);
    gameObject().SetActive(false);
}

void DailySpinRewardScreen::OnPressClaimButton() {
    SoundManager::PlayTapSfx();
    DailySpinMenuController* menu = dailySpinInstance.Get();
    GameManager* gm = GameManager::instance.Get();
    PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr;
    ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    CustomerManager* customers = gm ? gm->customerManagerInstance.Get() : nullptr;
    CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr;
    GameObject* boosterHolder = hud ? hud->boosterAdsIntance.Get() : nullptr;
    BoosterAdsController* badges = boosterHolder ? boosterHolder->GetComponent<BoosterAdsController>() : nullptr;
    // Tests the card's own flag; a card that is not set counts as hidden.
    auto shown = [](const Handle<GameObject>& card) {
        const GameObject* c = card.Get();
        return c && c->ActiveSelf();
    };
    bool booster = false;
    // The first active card wins and the rest are skipped, so one claim grants one prize. The
    // order of the branches matters only if more than one card were active.
    if (shown(playerBoosterObj)) {
        if (player) player->BoostSpeedBy(10, kBoosterSeconds);
        // The badge gets the same kBoosterSeconds as the effect, 300 seconds, so the two run for
        // equal times. The other booster branches keep the same pairing.
        if (badges) badges->RewardPlayerBooster(kBoosterSeconds);
        booster = true;
    } else if (shown(machineBoosterObj)) {
        if (pm) pm->SpeedUpAllFactoryBy(2, kBoosterSeconds);
        if (badges) badges->RewardMachineBooster(kBoosterSeconds);
        booster = true;
    } else if (shown(cashObj)) {
        if (menu) menu->PayOwedCash(extraCashAmount);
    } else if (shown(customerBoosterObj)) {
        if (customers) customers->SpawnBoostedCustomers(3, kBoosterSeconds);
        if (badges) badges->RewardCustomerBooster(kBoosterSeconds);
        booster = true;
    } else if (shown(revenueBoosterObj)) {
        GameManager::BoostCash(kBoosterSeconds);
        if (badges) badges->RewardCashBooster(kBoosterSeconds);
        booster = true;
    } else if (shown(workerBoosterObj)) {
        if (pm) pm->SpeedUpAllWorkersBy(10, kBoosterSeconds);
        if (badges) badges->RewardWorkerBooster(kBoosterSeconds);
        booster = true;
    } else if (shown(couponObj)) {
        if (menu) menu->PayOwedCoupons(extraCouponAmount);
    }
    if (menu) {
        // Comes after the prize is granted: if the game stops before this write, the owed segment
        // is still stored and the card returns. For coupons the menu has already cleared it, and
        // writing zero again changes nothing.
        menu->ClearOwedReward();
        // Runs for booster claims alone; the menu passes the call to its segments, where the base
        // version does nothing.
        if (booster) menu->AnimateBooster();
    }
    // Must stay last, since it clears the active flags that the branches above read.
    HideAll();
}
