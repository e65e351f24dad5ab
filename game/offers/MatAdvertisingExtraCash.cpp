/*
 * Pays the extra-cash offer once the player has stood on the mat long enough. The completed
 * fill-up leads to StartWatchingAds, which spends a coupon if there is one and otherwise asks for
 * a rewarded video; both ways end in RewardPlayerAfterWatchingAds. The request carries its own
 * amount and a serial number, which ties the reward to the latest start.
 */
#include "game/offers/MatAdvertisingExtraCash.h"

#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/ProgressManager.h"
#include "game/offers/MatRVSpawnerController.h"
#include "game/offers/MyAdsManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(MatAdvertisingExtraCash)

namespace {
PlayerHumanController* MartPlayer() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}

void TurnOffHudTwin() {
    if (MatRVSpawnerController* spawner = MatRVSpawnerController::instance.Get()) spawner->TurnOffExtraCashButton();
}
}  // namespace

void MatAdvertisingExtraCash::Fields(FieldVisitor& v) {
    MatFillUpController::Fields(v);
    v("matRVType", matRVType);
    v("extraCash", extraCash);
}

void MatAdvertisingExtraCash::Awake() { placementID = "ExtraCash"; }

void MatAdvertisingExtraCash::OnEnable() {
    // An id of 0 means not listening, so the mat holds one listener at most.
    if (availabilityListener_ != 0) return;
    Handle<MatAdvertisingExtraCash> self(this);
    // The listener holds a handle instead of `this`, so a call that comes after the mat is gone
    // does nothing.
    availabilityListener_ = AdsSdk::Instance().AddAvailabilityListener([self](bool available) {
        if (MatAdvertisingExtraCash* mat = self.Get()) mat->OnAvailabilityChanged(available);
    });
}

void MatAdvertisingExtraCash::OnDisable() {
    if (availabilityListener_ == 0) return;
    AdsSdk::Instance().RemoveListener(availabilityListener_);
    availabilityListener_ = 0;
}

void MatAdvertisingExtraCash::OnAvailabilityChanged(bool available) {
    if (!available && IsShown()) HideMatAds();
}

void MatAdvertisingExtraCash::ActivateWithTimer(float seconds) {
    // A tween left over from hiding must not go on working against the new showing.
    Tween::KillTweensOf(gameObject());
    hiding_ = false;
    gameObject().SetActive(true);
    progressCompleted = false;
    // The cash is not taken here: UpdateCashText has to be called for each new offer, or the mat
    // pays the previous amount.
    ResetCounter();
    currentHideTimer = 0;
    hideTimer = seconds;
    shouldStartCountingHideTimer = true;
    Tween::Scale(transform(), 1.0f, kShrinkSeconds);
}

void MatAdvertisingExtraCash::UpdateCashText() {
    GameManager* gm = GameManager::instance.Get();
    if (ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr)
        extraCash = pm->GetCurrentMinimumMatActivateCost();
}

void MatAdvertisingExtraCash::UpdateLocation() { PlaySmokePuff(Particletype::Small); }

bool MatAdvertisingExtraCash::StartWatchingAds() {
    if (!IsShown()) return false;
    // The amount is fixed in the request, so a later UpdateCashText does not change what this one
    // pays. Serials start at 1, and a start that fails below uses one up as well.
    const RVAdRequest request{placementID, MatRVType::ExtraCash, extraCash, ++lastSerial_};
    PlayerHumanController* player = MartPlayer();
    if (player && player->GetCouponAmount() >= 1) {
        if (!player->ReduceCouponImmediateSave(1, "ExtraCash")) return false;
        // The waiting state is set before the reward call, which would otherwise turn the request
        // away. The video path sets it before handing over the request for the same reason.
        waitingSerial_ = request.serial;
        hasReceivedRewards = false;
        _isWatchingAds = true;
        RewardPlayerAfterWatchingAds(request);
        TurnOffHudTwin();
        return true;
    }
    if (!MyAdsManager::IsRewardedVideoAvailable()) return false;
    MyAdsManager* ads = MyAdsManager::instance.Get();
    if (!ads) {
        Log::Error(Name() + ": no MyAdsManager in the app to show the video '" + placementID + "'");
        return false;
    }
    waitingSerial_ = request.serial;
    hasReceivedRewards = false;
    _isWatchingAds = true;
    TurnOffHudTwin();
    if (player) player->ResetControlForAds();
    ads->StartWatchingAdsForMatFillUp(*this, request);
    return true;
}

void MatAdvertisingExtraCash::RewardPlayerAfterWatchingAds(const RVAdRequest& request) {
    // Pays once per start. If request 1 is left open and request 2 starts, waitingSerial_ is 2,
    // and a late reward for 1 is ignored. Whether the mat still shows is not asked, so running out
    // of videos during the video does not cost the player the cash.
    if (hasReceivedRewards || !_isWatchingAds || request.serial != waitingSerial_) return;
    _isWatchingAds = false;
    hasReceivedRewards = true;
    GameSingleton::SubmitDesignEvent("Earn", "ExtraCashAdsFromMat", std::to_string(request.amount), "", "");
    if (PlayerHumanController* player = MartPlayer()) player->GiveExtraCash(request.amount, 0);
    HideMatAds();
}
