#pragma once
// The daily prize wheel: one free spin a day and three more paid with a coupon or a video. The pick is
// made by fixed weights and the wheel is turned to land inside the picked segment; the picked segment is
// rewarded, whatever angle the turn ends on. A spin is counted and its owed reward recorded in one write,
// so a game killed mid-turn shows the card again next time instead of losing it.

#include <string>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "game/mart/TimeManager.h"
#include "game/offers/RVAdDelegate.h"
#include "platform/core/Engine.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tween.h"

class Button;
class DailySpin;
class DailySpinRewardScreen;
class Image;
class Label;
class ParticleSystem;

class DailySpinMenuController : public RVAdDelegate {
    PLUMBURY_COMPONENT(DailySpinMenuController, RVAdDelegate)
public:
    static constexpr const char* kSpinsPref = "NumberOfSpins";
    static constexpr const char* kSavedDayPref = "dailySpinSavedDayOfTheYear";
    static constexpr const char* kSavedYearPref = "dailySpinSavedYear";
    static constexpr const char* kResetPref = "ResetDailySpin";
    static constexpr const char* kOwedSegmentPref = "DailySpinOwedSegment";  // segment index + 1; 0: none
    static constexpr const char* kSpinSerialPref = "DailySpinSerial";
    static constexpr float kTurnSeconds = 5.25f;
    static constexpr float kFullTurns = 3600;  // ten turns, in degrees
    static constexpr const char* kCouponUsage = "WorkerUpgrade";

    // The segment the roll r in [0, 1] picks.
    static int SegmentForRoll(float r);
    // Whether `today` is another calendar day than the stored day of the year and year. A store without a
    // year (older installations) compares the day of the year only.
    static bool IsAnotherDay(int savedDayOfYear, int savedYear, const DateTime& today);
    // The day of the year and year by the game's clock.
    static DateTime Today() { return TimeManager::Now(); }

    Handle<Label> timerTMP;
    Handle<GameObject> wheelTransform;
    Ease easingType = Ease::OutQuart;
    Handle<Button> adsButton;
    Handle<Label> adsLimitText;
    Handle<GameObject> closeButtonObj, spinButtonObj, adsButtonObj, adImageObj, couponImageObj;
    int numberOfSpins = 0;
    std::vector<Handle<DailySpin>> dailySpinList;
    std::vector<Handle<Image>> lightImageList;
    std::vector<Color> colorList;
    Handle<DailySpinRewardScreen> dailySpinRewardInstance;
    Handle<ParticleSystem> confettiPS;
    int currentAdsLimit = 0;
    int adsLimit = 3;
    float timeRemaining = 0;
    std::vector<MatRVType> matRVTypeList;  // the booster pool
    int rewardIndex = 0;
    float rewardFloat = 0;
    float extraRandomAngle = 0;
    float zRotation = 0;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Buttons
    void OnPressSpinButton(bool playTap);
    void OnPressSpinButtonTap() { OnPressSpinButton(true); }
    void OnPressWatchAdsButton();
    void OnPressCloseButton();
    void RewardPlayerAfterWatchingAds(const RVAdRequest& request) override;

    // Boosters
    MatRVType GetRandomBooster();
    int GetNumberOfAvailableBooster() const { return static_cast<int>(matRVTypeList.size()); }
    void AnimateBooster();
    void ShowConfettiParticle();
    void ResetDailySpin();
    void UpdateButtons();
    void UpdateLimitAds();
    bool IsSpinning() const { return spinning_; }

    // What the reward card pays, each once: cash with its receipt in the player file, coupons with the
    // owed reward cleared in the same preference write.
    void PayOwedCash(int amount);
    void PayOwedCoupons(int amount);
    void ClearOwedReward();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void RefillPool();
    void StartLamps();
    void SetLampSpeed(double speed);
    void EndOfTurn();
    void ShowOwedReward(int index);
    std::string OwedReceipt() const;

    std::vector<TweenHandle> lightSequenceList_;
    TweenHandle turn_;
    bool spinning_ = false;
};
