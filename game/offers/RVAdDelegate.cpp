/*
 * Starts a rewarded request and guards its payout with a serial number that rises per request. A
 * coupon pays at once through the same virtual reward method a video uses later, so both paths
 * must pass TakeReward.
 */
#include "game/offers/RVAdDelegate.h"

#include "game/mart/GameManager.h"
#include "game/offers/MyAdsManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"

bool RVAdDelegate::StartRewardedRequest(RVAdRequest request, std::string_view couponReason) {
    placementID = request.placement;
    GameManager* gm = GameManager::instance.Get();
    PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr;
    if (player && player->GetCouponAmount() >= 1) {
        // A failed coupon spend ends the request; it does not fall back to a video.
        if (!player->ReduceCouponImmediateSave(1, couponReason)) return false;
        request.serial = ++lastSerial_;
        waitingSerial_ = request.serial;
        // The guard fields must be set before the reward call below, because TakeReward checks
        // them.
        hasReceivedRewards = false;
        _isWatchingAds = true;
        RewardPlayerAfterWatchingAds(request);
        return true;
    }
    if (!MyAdsManager::IsRewardedVideoAvailable()) return false;
    MyAdsManager* ads = MyAdsManager::instance.Get();
    if (!ads) {
        Log::Error(Name() + ": no MyAdsManager in the app to show the video '" + request.placement + "'");
        return false;
    }
    request.serial = ++lastSerial_;
    waitingSerial_ = request.serial;
    _isWatchingAds = true;
    hasReceivedRewards = false;
    ads->StartWatchingAds(*this, request);
    return true;
}

bool RVAdDelegate::TakeReward(const RVAdRequest& request) {
    // After request 2 replaces request 1, a late reward carrying serial 1 is refused.
    if (hasReceivedRewards || !_isWatchingAds || request.serial == 0 || request.serial != waitingSerial_) return false;
    _isWatchingAds = false;
    hasReceivedRewards = true;
    return true;
}
