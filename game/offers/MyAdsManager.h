#pragma once
// The app-wide ad manager: asks the ad SDK for rewarded videos and hands each reward to the requester that
// asked for it. It holds one pending request at a time (a new request replaces it); a reward pays it only
// when its placement is the one asked for, and at most once, and never a requester that is gone. The game
// is paused while a video plays and afterwards left as it was before the request: a pause that was already
// on (the pause button, a pausing pop-up) stays on.

#include <string>

#include "game/offers/RVAdDelegate.h"

class MatAdvertisingExtraCash;
#include "platform/core/Engine.h"
#include "platform/services/AdsSdk.h"

class MyAdsManager : public Component {
    PLUMBURY_COMPONENT(MyAdsManager, Component)
public:
    static inline Handle<MyAdsManager> instance;

    // Closed videos of this app run, rewarded or not (not saved); the first one brings the coupon gift.
    int numberOfSuccessfulWatchAds = 0;
    // Rewards handed to their requesters this app run (not saved).
    int numberOfRewardsGiven = 0;

    static void RegisterMethods(MethodTable& t);

    // Requests
    // Remembers `request` for `requester` (replacing any earlier one), pauses the game and asks the SDK to
    // show a video for its placement.
    void StartWatchingAds(RVAdDelegate& requester, const RVAdRequest& request);
    // The same for the extra-cash fill-up mat; it takes the one pending slot like any other requester, so
    // one reward never pays both.
    void StartWatchingAdsForMatFillUp(MatAdvertisingExtraCash& mat, const RVAdRequest& request);
    static bool IsRewardedVideoAvailable();
    // Whether a request waits for its reward, and which.
    bool HasPendingRequest() const { return pendingActive_; }
    const RVAdRequest& PendingRequest() const { return pending_; }
    // The one-time coupon gift on the current mart's HUD; nothing in a scene without one.
    void CheckToShowCoupon();

    static constexpr float kCouponCheckDelay = 2;  // seconds of game time after the first close

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void RewardedVideoAdRewardedEvent(const std::string& placement);
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAdEndedEvent() {}
    void RewardedVideoAdShowFailedEvent(const std::string& error);
    // Ends the pause this manager started, if any, back to the state before the request.
    void ReleasePause();
    void Begin(const RVAdRequest& request);

    Handle<RVAdDelegate> target_;
    Handle<MatAdvertisingExtraCash> matTarget_;
    RVAdRequest pending_;
    bool pendingActive_ = false;
    bool holdsPause_ = false;
    bool pausedBefore_ = false;  // the game was paused when the request came
    AdsSdk::ListenerId listeners_[4] = {};
};
