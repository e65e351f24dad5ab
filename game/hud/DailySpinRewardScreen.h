#pragma once
// The card the wheel's pick shows: one of seven (four boosters, revenue, cash, coupons), popped in on
// real time so it plays while the game is paused; its claim button pays the card and hides the screen.

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class DailySpinMenuController;
class Label;

class DailySpinRewardScreen : public Component {
    PLUMBURY_COMPONENT(DailySpinRewardScreen, Component)
public:
    static constexpr float kBoosterSeconds = 300;
    static constexpr float kCardPopSeconds = 0.25f;

    Handle<GameObject> couponObj, cashObj, playerBoosterObj, machineBoosterObj, customerBoosterObj, workerBoosterObj,
        revenueBoosterObj;
    Handle<Label> extraCouponTMP, extraCashTMP;
    int extraCashAmount = 0;
    int extraCouponAmount = 0;
    Handle<DailySpinMenuController> dailySpinInstance;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void ShowBooster(MatRVType kind);
    void ShowCash(int amount);
    void ShowCoupon(int amount);
    // Hides the screen and its seven cards.
    void HideAll();
    void OnPressClaimButton();

private:
    void ShowCard(const Handle<GameObject>& card);
};
