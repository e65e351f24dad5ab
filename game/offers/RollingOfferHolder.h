#pragma once
// One step of the rolling offer: what it grants, the button that claims it (free, or a video or coupon)
// and its lock. Only the chain's current step takes a claim; the chain moves on once it paid.

#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class Image;
class Label;
class RollingOfferManager;

class RollingOfferHolder : public Component {
    PLUMBURY_COMPONENT(RollingOfferHolder, Component)
public:
    static constexpr float kGrantStagger = 1.15f;  // seconds between the bursts of two grants of a step
    static constexpr float kLockWait = 0.5f;
    static constexpr float kLockGrowSeconds = 0.5f;
    static constexpr float kLockScale = 1.5f;
    static constexpr float kLockFadeSeconds = 0.25f;
    static constexpr float kOverlayWait = 0.15f;
    static constexpr float kOverlayFadeSeconds = 0.2f;

    // ---------------------------------------------------------------- Editor-set
    Handle<GameObject> infoObj;                  // badge shown on booster steps
    std::vector<Handle<GameObject>> buttonObjList;  // the action buttons, indexed by ROType
    Handle<GameObject> adObj;                    // video icon on the watch button
    Handle<GameObject> couponObj;                // coupon icon on the watch button
    Handle<Image> alphaImage;                    // dim overlay of a locked step
    Handle<GameObject> lockTransform;            // lock icon (with its image)
    ROType rollingOfferType = ROType::Free;
    std::vector<RORewardType> rollingOfferRewardList;
    std::vector<int> rewardAmount;  // one per reward: cash, a percentage, coupons or booster minutes
    Handle<Label> cashRewardTMP;
    Handle<Image> cashImage;
    int rewardDelay = 0;  // running count that staggers the cash and coupon bursts

    // ---------------------------------------------------------------- State
    int cashRewardAmount = 0;  // the cash shown and paid
    int index = 0;             // position in the chain

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Buttons
    void OnPressClaimFreeButton();
    void OnPressWatchAdsButton();

    // Grants every reward of the step in list order, then moves the chain on. Only the chain calls it, for
    // its current step.
    void GiveReward();
    // The newly opened step: the lock grows and fades, then the overlay.
    void Unlock();
    // As opened, at once (the current step when the panel is made).
    void UnlockNoAnim();
    bool IsLocked() const;
    // The watch button's icons: the video without coupons, the coupon with some.
    void CouponAmountChanged(int coupons);
    // The cash of the step's cash entries for an extra-cash amount `base`.
    static int CashFor(RORewardType type, int amount, int base);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RollingOfferManager* Chain() const;
    bool listening_ = false;
};
