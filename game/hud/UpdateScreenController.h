#pragma once
// The reward screen: the welcome to a new mart, the coffee and factory refunds and the coupon gift. A claim
// pays the amount; a video (or one coupon) pays twice the amount instead. It pays once, then closes for
// good. The HUD hands a one-time screen its preference flag, which is set right after the reward is paid
// (and saved), so the screen is offered again until its reward has really been given.

#include <string>
#include <vector>

#include "game/offers/RVAdDelegate.h"
#include "platform/core/Math.h"
#include "platform/scenes/Assets.h"

class CanvasGroup;
class Image;
class Label;

enum class WelcomeScreenType { RefundCoffeeType, WelcomeMartType, WelcomeMartEventType, RefundFactoryType, CouponType };
PLUMBURY_ENUM_NAMES(WelcomeScreenType, "RefundCoffeeType", "WelcomeMartType", "WelcomeMartEventType",
                    "RefundFactoryType", "CouponType");

class UpdateScreenController : public RVAdDelegate {
    PLUMBURY_COMPONENT(UpdateScreenController, RVAdDelegate)
public:
    static constexpr int kGiftCoupons = 3;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr const char* kDefaultPlacement = "WelcomeMart";
    static constexpr const char* kCouponUsage = "MarketplaceExtraCash";

    // ---------------------------------------------------------------- Editor-set
    WelcomeScreenType welcomeScreenType = WelcomeScreenType::WelcomeMartType;
    std::vector<int> martCashAmount;            // by scene index
    std::vector<Color> martTitleColorList;      // by scene index
    std::vector<std::string> martNameList;      // by scene index
    int cashAmount = 500;
    Handle<Label> cashAmountTMP;
    Handle<CanvasGroup> canvasGroup;
    Handle<Label> martNameTMP;
    Handle<GameObject> couponObj;  // the double button's coupon icon
    Handle<GameObject> adObj;      // and its video icon
    Handle<Image> martWelcomeScreenIcon;

    // ---------------------------------------------------------------- State
    std::string oneTimeFlag;  // set by the HUD; empty for a screen shown at any time

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void SetCashAmountTo(int amount);
    // Buttons
    void OnPressClaimButton();
    void OnPressWatchAdsToDoubleButton();
    void StartWatchingAds();
    // Twice the amount, once per request.
    void RewardPlayerAfterWatchingAds(const RVAdRequest& request) override;

    bool HasPaid() const { return paid_; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // The amount by kind and mart, the title and the double button's icon.
    void PrepareReward();
    // Pays through the wallet (which saves at once), sets the one-time flag, then closes for good.
    void PayAndClose(int amount);

    bool paid_ = false;
};
