#pragma once
// The rolling offer: a list of steps claimed strictly one after the other, each for free or for one
// video (or coupon). The next step's index lives in the preference "RollingOfferIndex_2", stored before
// the claim animation runs, so leaving the panel or the mart during it keeps the progress. After the last
// step nothing is claimed or unlocked any more.

#include <string>
#include <vector>

#include "game/offers/RVAdDelegate.h"
#include "platform/motion/Tween.h"

class RollingOfferHolder;
class ScrollView;

class RollingOfferManager : public RVAdDelegate {
    PLUMBURY_COMPONENT(RollingOfferManager, RVAdDelegate)
public:
    static constexpr const char* kIndexPref = "RollingOfferIndex_2";
    static constexpr const char* kPlacement = "RollingOffer";
    static constexpr const char* kCouponUsage = "ManageMenu";
    static constexpr float kFirstScrollDelay = 0.01f;
    static constexpr float kClaimedWait = 0.75f;
    static constexpr float kShrinkSeconds = 0.25f;
    static constexpr float kScrollSeconds = 0.25f;

    // ---------------------------------------------------------------- Editor-set
    Handle<ScrollView> scrollRect;

    // ---------------------------------------------------------------- State
    std::vector<Handle<RollingOfferHolder>> rollingOfferList;  // the steps, in the order of the panel
    int currentIndex = 0;       // the step to claim now
    int countRollingOffer = 0;  // number of steps

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Requests
    // The watch button of the current step: a coupon pays at once, else a video.
    void StartWatchingAds();
    void RewardPlayerAfterWatchingAds(const RVAdRequest& request) override;
    // Whether `step` may be claimed now: it is the current step and no claim is under way.
    bool CanClaim(const RollingOfferHolder& step) const;
    // The free button of `step`.
    void ClaimFree(RollingOfferHolder& step);

    // Progress
    // After a step paid: stores the next index, then shrinks the claimed step, scrolls and opens the next.
    void UnlockNextOffer();
    void ScrollToTheActiveRollingOffer();
    bool IsClaiming() const { return claiming_; }
    // The list's vertical position (1 the top) that shows step `index` of `count`.
    static float ScrollValueFor(int index, int count);

    void OnPressCloseButton();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    RollingOfferHolder* StepAt(int i) const;
    void Claim(RollingOfferHolder& step);
    void AfterShrink(int claimedIndex);

    bool claiming_ = false;  // between a claim and the end of its animation
    TweenHandle shrink_;
};
