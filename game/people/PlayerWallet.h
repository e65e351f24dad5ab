#pragma once
// The player's wallet, a part of the player's object beside PlayerHumanController: cash, lifetime cash,
// coupons and the unused gems, the operations every other class changes money through, and the HUD
// counters that show them. Money is whole cash: a wallet never goes below 0 and saturates at the 32-bit
// limit; callers test affordability by reading the amounts. Cash is saved with the player record
// (PlayerRecord); coupons are kept in the preference "PCoup" at every change.

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"

class PlayerHumanController;

class PlayerWallet : public Component {
    PLUMBURY_COMPONENT(PlayerWallet, Component)
public:
    static constexpr const char* kCouponPref = "PCoup";
    static constexpr const char* kCouponTransferPref = "hasTransferredCoup";
    static constexpr float kCountUpDuration = 1.35f;  // seconds a HUD number counts from old to new
    static constexpr float kBurstDelay = 0.825f;      // from a burst to its count-up

    // ---------------------------------------------------------------- Saved with the player record
    int cashAmount = 0;
    int lifeTimeCashAmount = 0;  // cash earned in all
    int gemAmount = 0;           // saved; nothing else uses it
    int couponAmount = 0;        // mirrored in the preference "PCoup", which holds

    // ---------------------------------------------------------------- State
    bool couponAmountZero = true;  // drives "PlayerCoupon"

    static void RegisterMethods(MethodTable& t);
    // The wallet's keys of the player record, in the order written.
    void RecordFields(FieldVisitor& v);

    // ---------------------------------------------------------------- Rewards and spending
    // A reward: + amount to both; burst and count-up; "PlayerCash"; the player file written.
    void GiveExtraCash(int amount, float delay);
    // Idle income and the rank screen: + amount to cash; the player file written.
    void GiveExtraCashImmediateSaveGame(int amount, float delay);
    // A desk's cash restore: + amount to cash, no animation; the player file written.
    void GiveExtraCashNoAnim(int amount);
    // Spends cash and writes the player file at once. Refused (false, nothing changes) for a negative
    // amount or more than the wallet holds.
    bool ReduceCashImmediateSave(int amount);
    // Pays for an upgrade level: the cash and the record's count of upgrade spending change together, and
    // nothing is written; the caller upgrades (which writes the station's file) and then writes the player
    // file, so that a write cut short can give a level away but never take the cash for nothing. Refused
    // like ReduceCashImmediateSave.
    bool PayForUpgrade(int amount);
    void GiveExtraCoupon(int amount, float delay);
    // Spends coupons ("CouponSpend" with `usage`); refused (false) for a negative amount or more than held.
    bool ReduceCouponImmediateSave(int amount, std::string_view usage);
    // Once only (the record's hasCoffeeBeenRefunded).
    void RefundCoffee(int amount);

    // ---------------------------------------------------------------- What the player's own steps move
    // A desk note (or a desk over its limit): + amount to cash, and to lifetime cash when positive; no save.
    void AddCash(int amount);
    // A loose note or coin: + amount to both; no save.
    void EarnLoose(int amount);
    // Out of the wallet into a cash mat (the mat saves when it completes).
    void PayIntoMat(int amount);
    // A loose coupon: + 1, "PlayerCoupon" when the count leaves 0, kept in the preference.
    void TakeLooseCoupon();

    // ---------------------------------------------------------------- Creation
    // The file's coupons move into the preference once; from then on the preference holds them.
    void TakeCouponsFromPreference();
    // Nothing in a wallet is ever below zero; a loaded record that says so is repaired.
    void RepairAfterLoad();

    // ---------------------------------------------------------------- HUD counters
    int GetCashAmount() const { return cashAmount; }
    int GetCouponAmount() const { return couponAmount; }
    void ShowCash();
    void ShowCoupons();
    void PulsatingCouponWithDelay();

private:
    PlayerHumanController* Owner() const;
    void CountUpCash(int from, int to, float delay);
    void StoreCoupons();
    void SavePlayerFileNow();

    TweenHandle cashCountUp_;
    TweenHandle couponCountUp_;
};
