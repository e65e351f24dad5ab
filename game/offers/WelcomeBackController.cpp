/*
 * Carries one welcome-back offer from filling to payout. ActivateWith works out the amount and
 * opens the offer; after that OnPressNoThanks pays it as it stands, or OnPressWatchAds asks for a
 * video and OnRewarded pays the boosted amount once the SDK reports the reward. Both payouts check
 * and set moneyCollected, so an offer is paid once, whichever comes first. watching_ ties a reward
 * to this screen's own request, and holdsPause_ limits ResumeGame to a pause that was begun here.
 */
#include "game/offers/WelcomeBackController.h"

#include <algorithm>
#include <cmath>

#include "game/mart/CashMath.h"
#include "game/mart/GameManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(WelcomeBackController)

void WelcomeBackController::Fields(FieldVisitor& v) {
    v("overlay", overlay);
    v("panelRT", panelRT);
    v("watchAdsMultiplier", watchAdsMultiplier);
    v("maxIncome", maxIncome);
    v("incomePerMinAway", incomePerMinAway);
    v("cashEarnText", cashEarnText);
    v("multiplierText", multiplierText);
    v("noThanksObj", noThanksObj);
    v("AdsButton", AdsButton);
    v("loadingAdsObj", loadingAdsObj);
}

void WelcomeBackController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressWatchAds", &WelcomeBackController::OnPressWatchAds);
    t.Bind("OnPressNoThanks", &WelcomeBackController::OnPressNoThanks);
}

void WelcomeBackController::Awake() {
    // Rounded to a whole percent, since a float factor such as 1.1 is not exact; 1.5 reads "Claim
    // 150% bonus".
    if (Label* l = multiplierText.Get())
        l->SetText(Format("Claim {0}% bonus", std::llround(static_cast<double>(watchAdsMultiplier) * 100.0)));
    if (Label* l = cashEarnText.Get()) l->SetText("0");
    // Both buttons are scaled to zero, not deactivated, and stay out of sight until ActivateWith
    // fills the offer.
    if (Button* b = AdsButton.Get()) b->transform().SetLocalScale(Vec3::Zero());
    SetScale(noThanksObj, 0);
    MenuController::Awake();
}

void WelcomeBackController::Start() { placementID = kPlacement; }

void WelcomeBackController::OnEnable() { Subscribe(); }

void WelcomeBackController::OnDisable() { Unsubscribe(); }

// The listeners that would end the pause go away here, so a pause still held has to be released
// with them or the game would stay stopped.
void WelcomeBackController::OnDestroy() {
    Unsubscribe();
    ReleasePause();
}

// Asks for the current ad state directly, because a change from before Subscribe never reached
// OnAvailability.
void WelcomeBackController::ShowMenu() { OnAvailability(AdsSdk::Instance().IsRewardedVideoAvailable()); }

void WelcomeBackController::HideMenuWithDelay(float delay) { MenuController::HideMenuWithDelay(delay); }

// ================================================================ The offer

int WelcomeBackController::IncomeFor(float secondsAway, float perMinute, int cap) {
    // The negated comparisons also turn a NaN into 0.
    if (!(secondsAway > 0) || !(perMinute > 0) || cap <= 0) return 0;
    // The rate as the decimal it was typed as, in ten-thousandths, so 60 s at 1 a minute is exactly 1.
    const double rate = static_cast<double>(std::llround(static_cast<double>(perMinute) * 10000.0));
    // The divisor is 60 seconds times the rate's factor of 10000: 90 s at 1 a minute is 10000 x 90
    // / 600000 = 1.5, paid as 2.
    const double income = std::ceil(rate * static_cast<double>(secondsAway) / 600000.0);
    // Compared with the cap while still a double, so a very long absence ends at the cap and
    // cannot overflow the int.
    return income >= cap ? cap : static_cast<int>(income);
}

// A negative amount counts as 0; an amount of 5 at 1.5 is 7.5 and becomes 8.
int WelcomeBackController::BoostedIncome(int amount, float multiplier) {
    return CashMath::CeilTimesRatio(multiplier, std::max(amount, 0));
}

void WelcomeBackController::ActivateWith(float secondsAway) {
    // A count-up still running from an earlier offer would write over the new amount and then hide
    // the screen.
    countUp_.Kill();
    currentIdleIncome = IncomeFor(secondsAway, incomePerMinAway, maxIncome);
    if (Label* l = cashEarnText.Get()) l->SetText(std::to_string(currentIdleIncome));
    if (Button* b = AdsButton.Get()) b->transform().SetLocalScale(Vec3::One());
    SetScale(noThanksObj, 1);
    // Opens the offer for payment again; while this flag is set neither button nor reward pays.
    moneyCollected = false;
    hasReceivedRewards = false;
}

// ================================================================ Buttons

void WelcomeBackController::OnPressNoThanks() {
    SoundManager::PlayTapSfx();
    if (moneyCollected) return;
    PlayerHumanController* player = Player();
    // Returns before moneyCollected is set, so the offer stays open for another press.
    if (!player) {
        Log::Error(Name() + ": no player in the mart to take the welcome-back cash");
        return;
    }
    moneyCollected = true;
    watching_ = false;  // a reward arriving later has nothing left to pay
    // A video asked for before this press may still hold the pause.
    ReleasePause();
    player->GiveExtraCash(currentIdleIncome, kGrantDelay);
    HideMenuWithDelay(0);
}

void WelcomeBackController::OnPressWatchAds() {
    SoundManager::PlayTapSfx();
    if (moneyCollected || !AdsSdk::Instance().IsRewardedVideoAvailable()) return;
    // If time already stands still, the pause belongs to something else and must not be ended by
    // ReleasePause.
    if (Time::TimeScale() != 0) {
        GameManager::PauseGame();
        holdsPause_ = true;
    }
    hasReceivedRewards = false;
    // Set before the SDK call, so that even a reward or failure reported from inside it finds the
    // request marked.
    watching_ = true;
    AdsSdk::Instance().ShowRewardedVideo(kPlacement);
}

// ================================================================ Video events

void WelcomeBackController::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    AdsSdk& sdk = AdsSdk::Instance();
    // The callbacks hold a handle, not a raw pointer, and do nothing once the screen is gone.
    Handle<WelcomeBackController> self(this);
    listeners_[0] = sdk.AddAvailabilityListener([self](bool available) {
        if (WelcomeBackController* s = self.Get()) s->OnAvailability(available);
    });
    listeners_[1] = sdk.AddRewardedListener([self](const std::string& placement) {
        if (WelcomeBackController* s = self.Get()) s->OnRewarded(placement);
    });
    // The SDK may send the reward after the close: a close ends the pause but keeps the wait.
    listeners_[2] = sdk.AddClosedListener([self] {
        if (WelcomeBackController* s = self.Get()) s->ReleasePause();
    });
    listeners_[3] = sdk.AddShowFailedListener([self](const std::string&) {
        if (WelcomeBackController* s = self.Get()) s->OnShowFailed();
    });
}

// Runs from both OnDisable and OnDestroy; the flag makes the second call do nothing, and an id of
// 0 marks a free slot.
void WelcomeBackController::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    for (AdsSdk::ListenerId& id : listeners_)
        if (id != 0) {
            AdsSdk::Instance().RemoveListener(id);
            id = 0;
        }
}

void WelcomeBackController::OnAvailability(bool available) {
    if (Button* b = AdsButton.Get()) b->interactable = available;
    if (GameObject* o = loadingAdsObj.Get()) o->SetActive(!available);
}

void WelcomeBackController::OnRewarded(const std::string& placement) {
    // Only the video this screen asked for pays it.
    if (placement != kPlacement || !watching_) return;
    // Cleared before paying, so a repeated reward event stops at the check above.
    watching_ = false;
    ReleasePause();
    if (hasReceivedRewards || moneyCollected) return;
    PlayerHumanController* player = Player();
    // The video is used up here, but moneyCollected stays unset, so the plain amount can still be
    // taken with the other button.
    if (!player) {
        Log::Error(Name() + ": no player in the mart to take the welcome-back cash");
        return;
    }
    hasReceivedRewards = true;
    moneyCollected = true;
    const int old = currentIdleIncome;
    const int boosted = BoostedIncome(old, watchAdsMultiplier);
    currentIdleIncome = boosted;
    // Paid now, so leaving the screen or the mart during the count-up loses nothing.
    player->GiveExtraCash(boosted, kGrantDelay);
    // The length grows with the base amount: 240 gives 1.5 x 1.35 = 2.025 s, and 80 gives 0.675 s.
    const double seconds = 1.5 * static_cast<double>(old) / 240.0 * kCountSecondsPer240;
    Handle<Label> text = cashEarnText;
    Handle<WelcomeBackController> self(this);
    // Unscaled time keeps the count-up moving even when the time scale is 0; its completion is
    // what closes the screen.
    countUp_ = Tween::Count(old, boosted, seconds,
                            [text](int value) {
                                if (Label* l = text.Get()) l->SetText(std::to_string(value));
                            })
                   ->SetDelay(kCountWait)
                   ->SetUpdate(TweenUpdate::Unscaled)
                   ->SetTarget(gameObject())
                   ->OnComplete([self] {
                       if (WelcomeBackController* s = self.Get()) s->HideMenuWithDelay(0);
                   });
}

// Leaves moneyCollected alone, so after a failed video the offer can still be taken either way.
void WelcomeBackController::OnShowFailed() {
    watching_ = false;
    ReleasePause();
}

// Can be called from any exit path, in any order and repeatedly: only the first call after a pause
// begun here resumes the game.
void WelcomeBackController::ReleasePause() {
    if (!holdsPause_) return;
    holdsPause_ = false;
    GameManager::ResumeGame();
}

PlayerHumanController* WelcomeBackController::Player() const {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}

void WelcomeBackController::SetScale(const Handle<GameObject>& obj, float scale) {
    if (GameObject* o = obj.Get()) o->transform.SetLocalScale(Vec3::One() * scale);
}
