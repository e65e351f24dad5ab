/*
 * Keeps the money amounts and pushes each change outward: to the HUD counters, to score events and
 * to storage. An amount takes its final value at once; the count-up tweens animate only the number
 * on screen, so stopping one loses no money. Cash reaches storage through the player record, and
 * some operations leave that save to their caller, while coupon changes go straight to the
 * preference. At creation TakeCouponsFromPreference has to follow the loading of the record,
 * because its first run copies the loaded count. Without a HUD the amounts still change and the
 * display steps are skipped.
 */
#include "game/people/PlayerWallet.h"

#include <algorithm>
#include <string>

#include "game/mart/CashMath.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/hud/CanvasManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/people/PlayerRecord.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"

PLUMBURY_REGISTER_COMPONENT(PlayerWallet)

void PlayerWallet::RegisterMethods(MethodTable& t) {
    t.Bind("PulsatingCouponWithDelay", &PlayerWallet::PulsatingCouponWithDelay);
}

// These strings are the keys in the saved file; renaming one would lose the value stored under the
// old key.
void PlayerWallet::RecordFields(FieldVisitor& v) {
    v("cashAmount", cashAmount);
    v(PlayerRecord::kLifetimeCashKey, lifeTimeCashAmount);
    v("gemAmount", gemAmount);
    v("couponAmount", couponAmount);
}

PlayerHumanController* PlayerWallet::Owner() const { return GetComponent<PlayerHumanController>(); }

void PlayerWallet::SavePlayerFileNow() {
    if (PlayerHumanController* player = Owner()) player->Record().SavePlayerFileNow();
}

// ================================================================ Creation

void PlayerWallet::TakeCouponsFromPreference() {
    Prefs& prefs = Prefs::Instance();
    // The marker makes the copy happen once. With 7 coupons in the file and no marker, 7 goes into
    // the preference; on a later start with 4 in the preference, the file's count is overwritten
    // by 4.
    if (prefs.GetInt(kCouponTransferPref, 0) != 1) {
        prefs.SetInt(kCouponTransferPref, 1);
        prefs.SetInt(kCouponPref, couponAmount);
    }
    couponAmount = std::max(prefs.GetInt(kCouponPref, 0), 0);
    // Derived here so that the first gain or spend after loading knows whether it crosses zero.
    couponAmountZero = couponAmount <= 0;
}

void PlayerWallet::RepairAfterLoad() {
    cashAmount = std::max(cashAmount, 0);
    lifeTimeCashAmount = std::max(lifeTimeCashAmount, 0);
    couponAmount = std::max(couponAmount, 0);
}

// ================================================================ HUD counters

void PlayerWallet::ShowCash() {
    if (CanvasManager* hud = PlayerHumanController::MartHud()) hud->SetCashText(cashAmount);
}

void PlayerWallet::ShowCoupons() {
    if (CanvasManager* hud = PlayerHumanController::MartHud()) hud->SetCouponText(couponAmount);
}

void PlayerWallet::StoreCoupons() { Prefs::Instance().SetInt(kCouponPref, couponAmount); }

void PlayerWallet::PulsatingCouponWithDelay() {
    if (CanvasManager* hud = PlayerHumanController::MartHud()) hud->PulsatingCoupon();
}

namespace {
// The HUD hub as a count-up's steps find it: the one registered when the count began, while it lives.
auto LiveHud() {
    // Captured as a handle because the hub may be destroyed while a count is still running.
    Handle<CanvasManager> hub(PlayerHumanController::MartHud());
    return [hub]() -> CanvasManager* { return hub.Get(); };
}
}  // namespace

// Counts the shown cash from old to new, replacing a count in progress so that two tweens don't
// write the same text. After a burst the delay is 0.825 s and the count takes 1.35 s, so the final
// number stands after about 2.2 s.
void PlayerWallet::CountUpCash(int from, int to, float delay) {
    cashCountUp_.Kill();
    if (!PlayerHumanController::MartHud()) return;
    auto live = LiveHud();
    cashCountUp_ = Tween::Count(from, to, kCountUpDuration,
                                [live](int value) {
                                    if (CanvasManager* h = live()) h->SetCashText(value);
                                })
                       ->SetDelay(delay)
                       ->SetTarget(*this)
                       ->OnStart([live] {
                           if (CanvasManager* h = live()) h->PulsatingCash();
                       })
                       ->OnComplete([live] {
                           if (CanvasManager* h = live()) h->StopPulsatingCash();
                       });
}

// ================================================================ What the player's own steps move

void PlayerWallet::AddCash(int amount) {
    // A desk note is cash earned, so lifetime cash counts it as well.
    cashAmount = CashMath::AddToWallet(cashAmount, amount);
    // A negative amount lowers the cash but leaves the lifetime total, which counts earnings only.
    if (amount > 0) lifeTimeCashAmount = CashMath::AddToWallet(lifeTimeCashAmount, amount);
}

void PlayerWallet::EarnLoose(int amount) {
    cashAmount = CashMath::AddToWallet(cashAmount, amount);
    lifeTimeCashAmount = CashMath::AddToWallet(lifeTimeCashAmount, amount);
}

// Widened before the sign is turned, since negating the lowest int would overflow.
void PlayerWallet::PayIntoMat(int amount) { cashAmount = CashMath::AddToWallet(cashAmount, -static_cast<long long>(amount)); }

void PlayerWallet::TakeLooseCoupon() {
    couponAmount = CashMath::AddToWallet(couponAmount, 1);
    // The event marks the step from none to some; further coupons raise no event until the count
    // has been back at 0.
    if (couponAmountZero) {
        EventManager::TriggerScoreEvent("PlayerCoupon", couponAmount);
        couponAmountZero = false;
    }
    ShowCoupons();
    StoreCoupons();
}

// ================================================================ Rewards and spending

void PlayerWallet::GiveExtraCash(int amount, float delay) {
    // Taken before the addition as the start of the count-up. The end is the stored amount rather
    // than old + amount, so a saturated wallet shows what it really holds.
    const int old = cashAmount;
    // A negative reward counts as 0, so this path can't take cash away.
    const long long gain = std::max(amount, 0);
    cashAmount = CashMath::AddToWallet(cashAmount, gain);
    lifeTimeCashAmount = CashMath::AddToWallet(lifeTimeCashAmount, gain);
    if (gain > 0) {
        if (CanvasManager* hud = PlayerHumanController::MartHud()) hud->ShowCashExplosion(amount);
        // A gain starts counting after the burst and ignores the caller's delay, which applies
        // only when nothing was gained.
        CountUpCash(old, cashAmount, kBurstDelay);
    } else {
        CountUpCash(old, cashAmount, delay);
    }
    EventManager::TriggerScoreEvent("PlayerCash", cashAmount);
    SavePlayerFileNow();
}

// Unlike GiveExtraCash, this leaves lifetime cash alone and raises no "PlayerCash".
void PlayerWallet::GiveExtraCashImmediateSaveGame(int amount, float delay) {
    const int old = cashAmount;
    const long long gain = std::max(amount, 0);
    cashAmount = CashMath::AddToWallet(cashAmount, gain);
    if (gain > 0) {
        if (CanvasManager* hud = PlayerHumanController::MartHud()) hud->ShowCashExplosion(amount);
        CountUpCash(old, cashAmount, kBurstDelay);
    } else {
        CountUpCash(old, cashAmount, delay);
    }
    SavePlayerFileNow();
}

void PlayerWallet::GiveExtraCashNoAnim(int amount) {
    cashAmount = CashMath::AddToWallet(cashAmount, std::max(amount, 0));
    ShowCash();
    SavePlayerFileNow();
}

bool PlayerWallet::PayForUpgrade(int amount) {
    // The negative test matters as much as the upper one: subtracting a negative amount would add
    // cash. Paying exactly the whole balance is allowed and leaves 0.
    if (amount < 0 || amount > cashAmount) {
        Log::Warning("PlayerWallet: refused to pay " + std::to_string(amount) + " cash of " + std::to_string(cashAmount) +
                     " for an upgrade");
        return false;
    }
    cashAmount -= amount;
    if (PlayerHumanController* player = Owner()) {
        PlayerRecord& record = player->Record();
        // Summed in 64 bits, so the total can pass the int range before Saturate brings it back.
        record.cashSpentOnUpgrades = CashMath::Saturate(static_cast<long long>(record.cashSpentOnUpgrades) + amount);
    }
    ShowCash();
    return true;
}

bool PlayerWallet::ReduceCashImmediateSave(int amount) {
    if (amount < 0 || amount > cashAmount) {
        Log::Warning("PlayerWallet: refused to spend " + std::to_string(amount) + " cash of " + std::to_string(cashAmount));
        return false;
    }
    cashAmount -= amount;
    ShowCash();
    SavePlayerFileNow();
    return true;
}

void PlayerWallet::GiveExtraCoupon(int amount, float delay) {
    const int old = couponAmount;
    // The count, the event and the preference change right away; only the HUD waits for the delay.
    couponAmount = CashMath::AddToWallet(couponAmount, std::max(amount, 0));
    CanvasManager* hud = PlayerHumanController::MartHud();
    if (hud) hud->ShowCouponCounter();
    couponCountUp_.Kill();
    if (hud) {
        auto live = LiveHud();
        Handle<PlayerWallet> self(this);
        couponCountUp_ = Tween::Count(old, couponAmount, kCountUpDuration,
                                      [live](int value) {
                                          if (CanvasManager* h = live()) h->SetCouponText(value);
                                      })
                             ->SetDelay(delay)
                             ->SetTarget(*this)
                             ->OnStart([live, self, gained = couponAmount - old] {
                                 // The gain is fixed when the tween is built, because couponAmount
                                 // may have changed again by the time the count starts.
                                 if (CanvasManager* h = live()) h->ShowCouponExplosion(gained);
                                 // The pulse begins about 0.825 s into the 1.35 s count and is
                                 // stopped when the count completes, so it lasts roughly half a
                                 // second.
                                 if (PlayerWallet* w = self.Get()) w->Invoke("PulsatingCouponWithDelay", kBurstDelay);
                             })
                             ->OnComplete([live] {
                                 if (CanvasManager* h = live()) h->StopPulsatingCoupon();
                             });
    }
    if (amount > 0 && couponAmountZero) {
        EventManager::TriggerScoreEvent("PlayerCoupon", couponAmount);
        couponAmountZero = false;
    }
    StoreCoupons();
}

bool PlayerWallet::ReduceCouponImmediateSave(int amount, std::string_view usage) {
    if (amount < 0 || amount > couponAmount) {
        Log::Warning("PlayerWallet: refused to spend " + std::to_string(amount) + " coupons of " +
                     std::to_string(couponAmount));
        return false;
    }
    couponAmount -= amount;
    ShowCoupons();
    // Spending 3 of 3 coupons raises the event with 0 and sets the flag, so a later spend of 0 on
    // an empty wallet doesn't raise it again.
    if (couponAmount <= 0 && !couponAmountZero) {
        EventManager::TriggerScoreEvent("PlayerCoupon", couponAmount);
        couponAmountZero = true;
    }
    // The last value is the balance after the spend.
    GameSingleton::SubmitDesignEvent("CouponSpend", usage, std::to_string(amount), std::to_string(couponAmount));
    StoreCoupons();
    return true;
}

void PlayerWallet::RefundCoffee(int amount) {
    PlayerHumanController* player = Owner();
    if (!player || player->Record().hasCoffeeBeenRefunded) return;
    // Set before the cash is given, because GiveExtraCash writes the player file: flag and refund
    // then land in the same save. Set afterwards, the flag would miss that write and a restart
    // could refund again.
    player->Record().hasCoffeeBeenRefunded = true;
    GiveExtraCash(amount, 0);
}
