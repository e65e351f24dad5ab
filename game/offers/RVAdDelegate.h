#pragma once
// Base of every rewarded-video requester: the standard request (one coupon instead of a video, else a
// video when one is available, else nothing) and the reward guard. What a request pays (its kind and, for
// extra cash, its amount) travels with it, so a reward always pays what was asked for, not what the
// requester was last set to.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

// One rewarded-video request. `serial` is given by the requester's base and ties a reward to it.
struct RVAdRequest {
    std::string placement;
    MatRVType kind = MatRVType::WelcomeBack;
    int amount = 0;  // cash to pay, for kinds that pay cash
    uint64_t serial = 0;
};

class RVAdDelegate : public Component {
    PLUMBURY_COMPONENT(RVAdDelegate, Component)
public:
    std::string placementID;  // of the current request
    bool hasReceivedRewards = false;
    bool _isWatchingAds = false;

    // Slot 4: pays `request` once it passes the guard (TakeReward).
    virtual void RewardPlayerAfterWatchingAds(const RVAdRequest& request) = 0;

protected:
    // The standard request with the coupon-spend reason `couponReason`. Returns true when it went ahead
    // (paid at once with a coupon, or a video asked for); false when it was dropped (no coupon, no video).
    bool StartRewardedRequest(RVAdRequest request, std::string_view couponReason);
    // The guard: true once for the latest request, false for a repeat, an older request or none.
    bool TakeReward(const RVAdRequest& request);

private:
    uint64_t lastSerial_ = 0;
    uint64_t waitingSerial_ = 0;
};
