#pragma once
// The mart's extra-cash fill-up mat, the HUD extra-cash offer's floor twin: standing on it for 2.5 s pays
// the extra-cash amount taken when it showed, for a coupon or a rewarded video. It hides after its
// countdown, after the reward, when its HUD twin is taken, and when videos run out.

#include <cstdint>
#include <string>

#include "game/offers/RVAdDelegate.h"
#include "game/stations/MatFillUpController.h"
#include "platform/services/AdsSdk.h"

class MatAdvertisingExtraCash : public MatFillUpController {
    PLUMBURY_COMPONENT(MatAdvertisingExtraCash, MatFillUpController)
public:
    std::string placementID = "ExtraCash";
    bool hasReceivedRewards = false;
    bool _isWatchingAds = false;
    MatRVType matRVType = MatRVType::ExtraCash;
    int extraCash = 0;  // the cash offered, taken at show time

    void Fields(FieldVisitor& v) override;

    // Shown for `seconds` of game time, its standing progress at zero.
    void ActivateWithTimer(float seconds);
    void UpdateCashText();
    // The small smoke puff where it appears (the mat keeps its place in the scene).
    void UpdateLocation();
    // Coupon, else video, else nothing. True when the request went ahead.
    bool StartWatchingAds();
    void RewardPlayerAfterWatchingAds(const RVAdRequest& request);
    bool IsShown() const { return gameObject().ActiveSelf() && !hiding_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FillUpCompleted() override { StartWatchingAds(); }

private:
    void OnAvailabilityChanged(bool available);

    uint64_t lastSerial_ = 0;
    uint64_t waitingSerial_ = 0;
    AdsSdk::ListenerId availabilityListener_ = 0;
};
