#pragma once
// The shop: a daily free gift worth half the extra-cash amount and up to five videos a day, each paying 5%
// more of it than the one before. Both come back when the calendar day changes; the countdown on the
// screen runs to that same moment (midnight of the clock the day is read from) and refreshes the shop
// when it gets there, so a shop left open over midnight offers the new day at once.
//
// The shop shows its own videos ("ShopMenuExtraCash") and pays only the one it asked for, once, and only
// while a video of the day is left. Its record lives in its own file, written at once after each payout.

#include <string>

#include "game/hud/MenuController.h"
#include "game/mart/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/services/AdsSdk.h"

class Button;
class Image;
class Label;

class ShopMenuController : public MenuController {
    PLUMBURY_COMPONENT(ShopMenuController, MenuController)
public:
    static constexpr const char* kPlacement = "ShopMenuExtraCash";
    static constexpr const char* kSaveKey = "ShopMenu";
    static constexpr const char* kSaveFile = "ShopMenu.es3";
    static constexpr const char* kClaimedGiftPref = "HasClaimedDailyFreeGift";
    static constexpr const char* kSeenShopPref = "HasSeenShopMenu";
    static constexpr const char* kSavedDayPref = "SavedDayOfTheYear";
    static constexpr const char* kCouponUsage = "MarketplaceExtraCash";

    // ---------------------------------------------------------------- Editor-set widgets
    Handle<Label> timerTMP;
    Handle<Label> timerABTMP;  // a second countdown label, same text
    Handle<GameObject> claimDailyButtonObj;
    Handle<GameObject> claimedDailyObj;
    Handle<Button> adsButton;
    Handle<GameObject> adObj;      // the video icon on the ads button
    Handle<GameObject> couponObj;  // the coupon icon on the ads button
    Handle<Label> freeGiftAmountTMP;
    Handle<Image> extraCashImage;
    Handle<Label> extraCashRVAmountTMP;
    Handle<Label> adsLimitText;  // videos left today
    Handle<GameObject> adsLoadingHolderObj;  // instead of the video icon while no video is ready
    int adsLimit = 5;  // videos per day

    // ---------------------------------------------------------------- Saved ("ShopMenu" in "ShopMenu.es3")
    int savedDaysOfTheYear = 0;  // day of the year of the last reset; 0 before the first start
    int currentAdsLimit = 5;     // videos left today; a new player starts with the whole allowance
    bool hasClaimedFreeGift = false;

    // ---------------------------------------------------------------- State
    int freeGiftAmount = 0;
    int extraCashAmount = 0;  // what the next video pays
    bool isAdsAvailable = false;
    float timeRemaining = 0;  // seconds until the daily reset
    std::string placementID;
    bool hasReceivedRewards = false;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // ---------------------------------------------------------------- Showing (the HUD hub)
    void ShowMenu() override;
    void HideMenuWithDelay(float delay) override;
    // Refreshes the day, the gift and the countdown; the hub calls it on every opening.
    void UpdatePrice();

    // ---------------------------------------------------------------- Buttons
    void OnPressWatchAdsButton();
    void OnPressFreeGiftButton();
    void OnPressCloseButton();

    // ---------------------------------------------------------------- Rewards
    // A coupon pays at once (it counts as one of the day's videos); otherwise the SDK shows a video.
    void StartWatchingAds();
    // Pays the pending video once; nothing without one or with no video of the day left.
    void RewardPlayerAfterWatchingAds();

    // ---------------------------------------------------------------- Day and amounts
    // Runs the daily reset when the day has changed, then sets the ads button and its icons.
    void UpdateLimitAds();
    // ceil((1 + 0.05 x videos watched today) x the extra-cash amount).
    void UpdateExtraCashAmount();
    // ceil(0.5 x the extra-cash amount); the claim button or its claimed state.
    void UpdateFreeGiftButton();
    // Seconds from now to h:m:s of today (negative once past it).
    static float GetSecondsLeft(int hours, int minutes, int seconds);
    static float GetSecondsLeft(const DateTime& now, int hours, int minutes, int seconds);
    // Seconds from `now` to the next midnight: 86400 at midnight itself.
    static float SecondsToReset(const DateTime& now);
    // "Resets in: 05h 03m 09s": whole seconds, rounded up, so it never reads 60s and reads 00h 00m 01s
    // until the very end.
    static std::string TimerText(float secondsLeft);
    // The extra cash of a video with `videosLeft` of `limit` left, and the gift, for an extra-cash `base`.
    static int ExtraCashFor(int base, int videosLeft, int limit = 5);
    static int FreeGiftFor(int base);
    // Today by the game's clock, with the test menu's extra days.
    static DateTime Today();
    static int TodayOfYear();

    // ---------------------------------------------------------------- Saving
    void NewSaveGame();
    void LoadData();
    // Whether a gift is waiting that the HUD's shop dot should announce: none claimed today, or the shop
    // not yet seen. Read from the saved record, so it holds before the shop is made in this mart.
    static bool HasNewsForButton();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    class PlayerHumanController* Player() const;
    int ExtraCashBase() const;
    bool HasCoupons() const;
    void Subscribe();
    void Unsubscribe();
    void OnPlayerCoupon(int coupons);
    void OnAvailability(bool available);
    void OnRewarded(const std::string& placement);
    void WriteTimer();
    static void SetShown(const Handle<GameObject>& obj, bool shown);

    bool subscribed_ = false;
    bool watching_ = false;  // a video of the shop was asked for and not yet paid or failed
    AdsSdk::ListenerId listeners_[3] = {};
};
