#pragma once
// One upgrade button of a worker row or of the player's row in the upgrade menu: the next stack or speed
// level of its carrier with its price, paid in cash, or at every second level with one coupon or a
// rewarded video. Cash is taken first and the carrier upgraded only once it is paid.

#include <string>

#include "game/hud/UpgradeOffer.h"
#include "game/offers/RVAdDelegate.h"

class Button;
class Label;
class PlayerController;
class UpgradeMenuController;

class WorkerUpgradeHolder : public RVAdDelegate {
    PLUMBURY_COMPONENT(WorkerUpgradeHolder, RVAdDelegate)
public:
    static constexpr const char* kPlacement = "WorkerUpgrade";
    static constexpr const char* kCouponUsage = "WorkerUpgrade";

    // Editor-set
    WorkerUpgradeType workerUpgradeType = WorkerUpgradeType::Stack;
    Handle<Label> descriptionTMP;
    Handle<Label> priceTMP;
    Handle<Button> upgradeButton;      // pay with cash
    Handle<Button> adsButton;          // watch a video
    Handle<GameObject> couponButtonObj;  // pay with one coupon; may be absent
    Handle<GameObject> fullyUpgradedObj;

    // Bound by the row
    Handle<UpgradeMenuController> upgradeMenuInstance;
    Handle<PlayerController> workerInstance;
    int price = 0;  // the last price read

    WorkerUpgradeHolder() { placementID = kPlacement; }
    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void Bind(PlayerController& worker, UpgradeMenuController* menu);
    virtual void UpdateHolder();
    void UpdateButtons();
    // What the holder shows now, from its carrier, the wallet and the A/B group.
    UpgradeOffer CurrentOffer();

    // Buttons
    void OnPressUpgradeButton();
    void OnPressWatchAdsButton();  // the video and the coupon button alike
    void StartWatchingAds();
    void RewardPlayerAfterWatchingAds(const RVAdRequest& request) override;
    void CouponAmountChanged(int amount);

    bool IsFollowingCoupons() const { return followingCoupons_; }

protected:
    void OnDestroy() override;

private:
    int Level() const;
    void Upgrade();
    void AfterUpgrade();
    void FollowCoupons(bool follow);

    bool followingCoupons_ = false;
};

// The player's stack button; the player has no speed button in this menu.
class PlayerUpgradeHolder : public WorkerUpgradeHolder {
    PLUMBURY_COMPONENT(PlayerUpgradeHolder, WorkerUpgradeHolder)
};
