#pragma once
// The welcome-back screen: cash for the time the player was away, growing by the minute up to a cap,
// taken as it is or raised by half with a rewarded video ("WelcomeBack"; no coupon path). The caller
// passes the seconds away; a clock moved back counts as no time away. The cash is credited the moment it
// is earned; the count-up on the screen only shows it.

#include <string>

#include "game/hud/MenuController.h"
#include "platform/motion/Tween.h"
#include "platform/services/AdsSdk.h"

class Button;
class Image;
class Label;
class RectTransform;

class WelcomeBackController : public MenuController {
    PLUMBURY_COMPONENT(WelcomeBackController, MenuController)
public:
    static constexpr const char* kPlacement = "WelcomeBack";
    static constexpr float kCountWait = 0.25f;        // from the reward to the count-up
    static constexpr float kCountSecondsPer240 = 1.35f;  // count-up of 1.5 x 240 cash
    static constexpr float kGrantDelay = 1;

    // ---------------------------------------------------------------- Editor-set
    Handle<Image> overlay;
    Handle<RectTransform> panelRT;
    float watchAdsMultiplier = 1.5f;  // the video's factor
    int maxIncome = 240;              // cap of the base amount
    float incomePerMinAway = 1;       // cash per minute away
    Handle<Label> cashEarnText;
    Handle<Label> multiplierText;
    Handle<GameObject> noThanksObj;  // the decline button
    Handle<Button> AdsButton;
    Handle<GameObject> loadingAdsObj;

    // ---------------------------------------------------------------- State
    int currentIdleIncome = 0;  // the amount on offer
    bool moneyCollected = false;
    std::string placementID;
    bool hasReceivedRewards = false;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Fills the offer for `secondsAway` and shows the buttons.
    void ActivateWith(float secondsAway);
    // min(ceil(perMinute / 60 x seconds), cap); nothing for no time or a negative one.
    static int IncomeFor(float secondsAway, float perMinute, int cap);
    // ceil(multiplier x amount), with the multiplier read as the decimal it was typed as.
    static int BoostedIncome(int amount, float multiplier);

    // Buttons
    void OnPressWatchAds();
    void OnPressNoThanks();

    void ShowMenu() override;
    void HideMenuWithDelay(float delay) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    class PlayerHumanController* Player() const;
    void Subscribe();
    void Unsubscribe();
    void OnAvailability(bool available);
    void OnRewarded(const std::string& placement);
    void OnShowFailed();
    void ReleasePause();
    static void SetScale(const Handle<GameObject>& obj, float scale);

    bool subscribed_ = false;
    bool watching_ = false;    // our video was asked for and not yet paid or failed
    bool holdsPause_ = false;  // the pause is ours to end
    TweenHandle countUp_;
    AdsSdk::ListenerId listeners_[4] = {};
};
