/*
 * Implements the prizes of the daily spin: drawn boosters, fixed boosters, cash and coupons. Their
 * Reward methods hand the prize to the shared reward screen and do nothing visible without one.
 * The cash and coupon kinds prepare their labels in Start. The drawn booster needs an order of
 * calls: DrawBooster picks the type, Reward gives that type and may ask for a new one, and
 * AnimateBoosterImage makes the new draw later.
 */
#include "game/hud/DailySpin.h"

#include <cmath>

#include "game/hud/DailySpinMenuController.h"
#include "game/hud/DailySpinRewardScreen.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/motion/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(DailySpin)
PLUMBURY_REGISTER_COMPONENT(DailySpinBooster)
PLUMBURY_REGISTER_COMPONENT(DailySpinBoostCustomer)
PLUMBURY_REGISTER_COMPONENT(DailySpinBoostMachine)
PLUMBURY_REGISTER_COMPONENT(DailySpinBoostPlayer)
PLUMBURY_REGISTER_COMPONENT(DailySpinExtraCash)
PLUMBURY_REGISTER_COMPONENT(DailySpinExtraCoupon)
PLUMBURY_REGISTER_COMPONENT(DailySpinReward)

void DailySpin::Fields(FieldVisitor& v) {
    v("dailySpinIndex", dailySpinIndex);
    v("dailySpinProbType", dailySpinProbType);
    v("zRotationMin", zRotationMin);
    v("zRotationMax", zRotationMax);
}

// ---------------------------------------------------------------- Boosters

void DailySpinBooster::Fields(FieldVisitor& v) {
    DailySpin::Fields(v);
    v("customerBoosterSprite", customerBoosterSprite);
    v("workerBoosterSprite", workerBoosterSprite);
    v("revenueBoosterSprite", revenueBoosterSprite);
    v("machineBoosterSprite", machineBoosterSprite);
    v("playerBoosterSprite", playerBoosterSprite);
    v("boosterImage", boosterImage);
}

void DailySpinBooster::DrawBooster() {
    DailySpinMenuController* menu = dailySpinInstance.Get();
    // The parent search covers a prize whose menu handle was not set.
    if (!menu) menu = GetComponentInParent<DailySpinMenuController>(true);
    // With no menu to draw from, the type becomes WelcomeBack, which has no picture here and so
    // ends in the default case that hides the image.
    boosterType = menu ? menu->GetRandomBooster() : MatRVType::WelcomeBack;
    Image* img = boosterImage.Get();
    if (!img) return;
    switch (boosterType) {
        case MatRVType::CustomerBooster: img->sprite = customerBoosterSprite; break;
        case MatRVType::WorkerBooster: img->sprite = workerBoosterSprite; break;
        case MatRVType::RevenueBooster: img->sprite = revenueBoosterSprite; break;
        case MatRVType::MachineBooster: img->sprite = machineBoosterSprite; break;
        case MatRVType::PlayerBooster: img->sprite = playerBoosterSprite; break;
        default: img->gameObject().SetActive(false); break;
    }
}

void DailySpinBooster::Reward() {
    Log::Info(std::string("booster type to reward is ") + EnumName(boosterType));
    // The current type is shown before any redraw, so the player gets the booster that was on
    // display.
    if (DailySpinRewardScreen* screen = dailySpinRewardInstance.Get()) screen->ShowBooster(boosterType);
    DailySpinMenuController* menu = dailySpinInstance.Get();
    // Only a request is left here. Drawing at once would change boosterType and its picture right
    // after the reward; when no booster is available, no redraw is asked for.
    if (menu && menu->GetNumberOfAvailableBooster() > 0) updateBoosterImage = true;
}

void DailySpinBooster::AnimateBoosterImage() {
    if (!updateBoosterImage) return;
    // Cleared first, so one reward leads to at most one new draw however often this is called.
    updateBoosterImage = false;
    DrawBooster();
    if (Image* img = boosterImage.Get()) {
        // The new picture is shrunk to nothing at once, then waits 0.25 and grows to full size
        // over another 0.25, overshooting slightly at the end.
        img->transform().SetLocalScale(Vec3::Zero());
        Tween::Scale(img->transform(), 1.0f, 0.25)->SetDelay(0.25)->SetEase(Ease::OutBack);
    }
}

// This kind and the machine and player kinds below name their booster outright, so they need no
// draw beforehand.
void DailySpinBoostCustomer::Reward() {
    if (DailySpinRewardScreen* s = dailySpinRewardInstance.Get()) s->ShowBooster(MatRVType::CustomerBooster);
}

void DailySpinBoostMachine::Reward() {
    if (DailySpinRewardScreen* s = dailySpinRewardInstance.Get()) s->ShowBooster(MatRVType::MachineBooster);
}

void DailySpinBoostPlayer::Reward() {
    if (DailySpinRewardScreen* s = dailySpinRewardInstance.Get()) s->ShowBooster(MatRVType::PlayerBooster);
}

// ---------------------------------------------------------------- Cash and coupons

void DailySpinExtraCash::Fields(FieldVisitor& v) {
    DailySpin::Fields(v);
    v("extraCashTMP", extraCashTMP);
    v("multiplier", multiplier);
}

void DailySpinExtraCash::Start() {
    GameManager* gm = GameManager::instance.Get();
    ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    // The open prices are the player's; a scene without a player (a mart still bare) offers nothing.
    const bool priced = pm && gm->playerHumanInstance;
    // A price of 0 makes the amount 0 as well, since (0 + 999) / 1000 is 0 in whole numbers.
    const long long cost = priced ? pm->GetCurrentMinimumMatActivateCost() : 0;
    // Exact: the multiplier is editor data with few decimals, so round it to thousandths first.
    const long long milli = std::llround(static_cast<double>(multiplier) * 1000.0);
    // Adding 999 before the division rounds up. A multiplier of 1.5 on a cost of 333 gives 1500 *
    // 333 = 499500, then 500499 / 1000 = 500, while an exact 200000 stays at 200.
    const long long amount = (milli * cost + 999) / 1000;
    // The limit is applied while the value is still 64 bits wide, because a larger one would not
    // fit the int.
    extraCashAmount = static_cast<int>(std::min<long long>(amount, 2147483647LL));
    if (Label* label = extraCashTMP.Get()) label->SetText(Format("{0}", extraCashAmount));
}

void DailySpinExtraCash::Reward() {
    // Gives the amount that Start computed and printed, so the prize matches the label even if
    // prices have moved since.
    if (DailySpinRewardScreen* s = dailySpinRewardInstance.Get()) s->ShowCash(extraCashAmount);
}

void DailySpinExtraCoupon::Fields(FieldVisitor& v) {
    DailySpin::Fields(v);
    v("extraCouponTMP", extraCouponTMP);
    v("extraCouponAmount", extraCouponAmount);
}

void DailySpinExtraCoupon::Start() {
    // The coupon amount is a plain setting, printed as it stands and handed over unchanged by
    // Reward.
    if (Label* label = extraCouponTMP.Get()) label->SetText(Format("{0}", extraCouponAmount));
}

void DailySpinExtraCoupon::Reward() {
    if (DailySpinRewardScreen* s = dailySpinRewardInstance.Get()) s->ShowCoupon(extraCouponAmount);
}
