#pragma once
// One upgrade button of a machine or animal-pen row in the upgrade menu: the station's next stack or speed
// level with its price; the speed level may at every second level be bought with one coupon or a rewarded
// video instead of cash. Cash is taken first and the station upgraded only once it is paid.

#include <string>

#include "game/hud/UpgradeOffer.h"
#include "game/offers/RVAdDelegate.h"

class Button;
class FactoryController;
class Label;
class UpgradeMenuController;

class FactoryUpgradeHolder : public RVAdDelegate {
    PLUMBURY_COMPONENT(FactoryUpgradeHolder, RVAdDelegate)
public:
    static constexpr const char* kPlacement = "FactoryUpgrade";
    static constexpr const char* kCouponUsage = "MachineUpgrade";

    // Editor-set
    Handle<Label> descriptionTMP;
    Handle<Label> priceTMP;
    Handle<Button> upgradeButton;
    Handle<GameObject> fullyUpgradedObj;
    Handle<Button> adsButton;
    Handle<GameObject> couponButtonObj;  // may be absent
    FactoryUpgradeType factoryUpgradeType = FactoryUpgradeType::Stack;

    // Bound by the row
    Handle<UpgradeMenuController> UpgradeMenuInstance;
    Handle<FactoryController> factoryInstance;
    int _price = 0;  // the last price read

    FactoryUpgradeHolder() { placementID = kPlacement; }
    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void Bind(FactoryController& factory, UpgradeMenuController* menu);
    void UpdateHolder();
    void UpdateButtons() { UpdateHolder(); }
    UpgradeOffer CurrentOffer();

    // Buttons
    void OnPressUpgradeButton();
    void OnPressWatchAdsButton();
    void StartWatchingAds();
    void RewardPlayerAfterWatchingAds(const RVAdRequest& request) override;
    void CouponAmountChanged(int amount);

    bool IsFollowingCoupons() const { return followingCoupons_; }

protected:
    void OnDestroy() override;

private:
    int Level() const;
    int Price() const;
    void Upgrade();
    void FollowCoupons(bool follow);

    bool followingCoupons_ = false;
};
