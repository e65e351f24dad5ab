#pragma once
// One row of the manage menu: a regular mart's name, completion and lock state, its idle income with
// the countdown to the next collection, the collect button, the one-and-a-half-times button (one coupon
// or a rewarded video) and the button that travels there.

#include <string>

#include "game/mart/SceneTypes.h"
#include "game/offers/RVAdDelegate.h"

class Button;
class Image;
class Label;
class ManageMenuController;

class ManageMenuHolder : public RVAdDelegate {
    PLUMBURY_COMPONENT(ManageMenuHolder, RVAdDelegate)
public:
    static constexpr const char* kPlacement = "ManageMenuIncome";
    static constexpr const char* kCouponUsage = "ManageMenu";

    // Bound by the menu
    Handle<ManageMenuController> ManageMenuInstance;
    MySceneType SceneType = MySceneType::Store1;

    // Editor-set
    Handle<Label> martTitleTMP;
    Handle<Label> lockInstructionTMP;
    Handle<GameObject> idleIncomeHolder;
    Handle<GameObject> collectButtonHolder;
    Handle<Image> completionImage;
    Handle<Button> martButton;  // travel there
    Handle<GameObject> martNotif;
    float watchAdsMultiplier = 1.5f;
    Handle<GameObject> martHereObj;
    Handle<GameObject> martLockedObj;
    Handle<Label> earningTMP;
    Handle<Button> collectButton;
    Handle<Label> collectButtonTimerTMP;
    Handle<GameObject> adsHolderObj;
    Handle<Button> adsButton;
    Handle<GameObject> adObj, couponObj;  // the video and coupon pictures of the button
    Handle<GameObject> adsLoadingHolderObj;
    float requiredTimeForCollection = 10800;  // seconds

    // State
    bool moneyCollected = false;  // a collection is being paid
    int incomeAmount = 0;         // what a collection pays
    float timeRemainingForCollectingIdleIncome = -1;  // 0 or less: collectable
    float _sceneCompletionRate = 0;
    int previousSeconds = -1;
    std::string idleTimeStampString;
    int maxIdleIncome = 0;
    std::string martTitle;
    int martNumber = 1;

    ManageMenuHolder() { placementID = kPlacement; }
    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void UpdateMart(MySceneType sceneType, bool isHere, bool isUnlocked, const std::string& notifCheckMessage,
                    int inputAmount, const std::string& inputIdleTimeName, bool hasUnlockedPreviousMart);
    void UpdateCollectButton();
    void UpdateTimeStamp();
    void ShowAdButton(bool shouldShowAdButton);
    int GetCollectableIncomeAmount() const { return AbleToCollect() ? incomeAmount : 0; }
    bool AbleToCollect() const { return timeRemainingForCollectingIdleIncome <= 0; }
    bool IsUnlockedRow() const { return unlocked_; }

    // Buttons
    void OnPressCollectButton();
    void OnPressWatchAdsButton();
    void OnPressWatchAds() { OnPressWatchAdsButton(); }
    void OnPressTravelButton();
    void StartWatchingAds();
    void RewardPlayerAfterWatchingAds(const RVAdRequest& request) override;
    void CouponAmountChanged(int amount);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void UpdateAdPictures();
    void WriteCountdown();

    bool unlocked_ = false;
    bool followingCoupons_ = false;
};
