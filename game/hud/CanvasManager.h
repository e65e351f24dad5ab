#pragma once
// The HUD of one mart scene (GameManager.canvasManagerInstance): the one screen-space canvas with every HUD
// widget, the four layers menus and effects are placed in, the fixed start-up order of the HUD, the money
// burst, and the one router through which every menu opens. A menu is made on first use, from its template
// or by loading its address, kept, and afterwards only shown again; a press while its load runs is ignored,
// and a menu whose address has no content (or whose load fails) is refused with a warning, leaving its
// button usable for a later try.
//
// Layers, back to front by their order under the canvas (editor data): belowCashHUDTransform (menus,
// pop-ups, test screens), betweenBelowAndAboveTransform (credits), the cash and coupon counters,
// aboveCashHUDTransform (the info screen and the money burst), dailySpinTransform (the daily spin).
//
// References to widgets of features that come later (the XP bar, the booster column, the spin button, the
// event buttons...) are held as their base kinds (objects, menus, badge buttons) until those exist.

#include <string>
#include <string_view>
#include <vector>

#include "game/hud/MyMenuButton.h"
#include "game/mart/SceneTypes.h"
#include "platform/core/Engine.h"

class CashImageController;
class CashTMPController;
class CounterController;
class Image;
class MatCar;
class Joystick;
class JoystickInput;
class Label;
class MenuController;
class RectTransform;

class BoosterAdsController;

class CanvasManager : public Component {
    PLUMBURY_COMPONENT(CanvasManager, Component)
public:
    // A menu the router makes once and then only shows: its live object, and whether its load runs.
    struct MenuRoute {
        Handle<GameObject> instance;
        bool loading = false;
    };

    // One tier of the money burst.
    struct BurstTier {
        int sound = 0;       // index of the sound manager's cash-burst sound
        int icons = 0;       // icons flown into the counter
        float fontSize = 0;  // of the "+N" text
        bool operator==(const BurstTier&) const = default;
    };
    static BurstTier CashBurstTier(int cashAmount);
    static BurstTier CouponBurstTier(int couponAmount);

    static constexpr float kIconStagger = 0.025f;  // seconds between two icons of a burst
    static constexpr float kIconWait = 0.3f;       // from the scatter to the flight into the counter
    static constexpr int kRollingOfferSteps = 13;  // "RollingOfferIndex_2" at or past this: the chain is over

    // ---------------------------------------------------------------- Editor-set widgets
    std::vector<Handle<GameObject>> hudList;  // hidden together by TurnOffAllHUD
    Handle<GameObject> playerCustomisationObj;
    Handle<GameObject> xpInstance;  // the XP bar
    Handle<GameObject> joystickTutorialObj;
    Handle<GameObject> boosterAdsButtonManager;  // the booster button column
    // The two joysticks; the player takes one by the "FixedJoystick" preference.
    Handle<Joystick> fixedJoystick;
    Handle<Joystick> dynamicJoystick;

    // Money burst: templates, pools, the counter targets and the parents the icons fly into.
    Handle<CashTMPController> cashTMPPrefab;
    Handle<CashImageController> cashImagePrefab;
    std::vector<Handle<CashImageController>> cashImageList;
    std::vector<Handle<CashTMPController>> cashTMPList;
    Handle<RectTransform> cashHUDRT;
    Handle<GameObject> cashAnimTransform;
    Handle<CashTMPController> couponTMPPrefab;
    Handle<CashImageController> couponImagePrefab;
    std::vector<Handle<CashImageController>> couponImageList;
    std::vector<Handle<CashTMPController>> couponTMPList;
    Handle<RectTransform> couponHUDRT;
    Handle<GameObject> couponAnimTransform;
    Handle<CounterController> counterInstance;
    Handle<CounterController> couponCounterInstance;

    std::vector<Color> loadingScreenBackgroundColor;  // by MySceneType, for travel
    Handle<GameObject> masterButtonsHolder;
    Handle<GameObject> map3dMenuHolderObj;
    Handle<MyMenuButton> dailySpinButton;
    Handle<GameObject> rollingOfferObj;
    Handle<GameObject> dailySpinObj;
    Handle<GameObject> mainMenuObjHolder;
    AssetAddress hintMenuAddressable;
    Handle<GameObject> playerRankPrefab;
    Handle<GameObject> shopMenuHolderObj;

    // Layers
    Handle<GameObject> dailySpinTransform;
    Handle<GameObject> belowCashHUDTransform;
    Handle<GameObject> betweenBelowAndAboveTransform;
    Handle<GameObject> aboveCashHUDTransform;

    // Test mode
    Handle<GameObject> abButtonObj;
    Handle<GameObject> abStatusObj;
    Handle<GameObject> ab2ButtonObj;
    Handle<GameObject> ab2StatusObj;

    // One-shot screens, and menus by address
    AssetAddress welcomeMartAddressable;
    AssetAddress couponGiveawayAddressable;
    AssetAddress socialPopUpAddressable;
    AssetAddress infoButtonAddressable;
    Handle<GameObject> customiseScreenPrefab;
    AssetAddress christMenuAddressable;
    AssetAddress cnyMenuAddressable;
    AssetAddress valMenuAddressable;
    AssetAddress annivMenuAddressable;
    AssetAddress easMenuAddressable;
    Handle<MyMenuButton> christMenuButton;
    Handle<MyMenuButton> cnyMenuButton;
    Handle<MyMenuButton> valMenuButton;
    Handle<MyMenuButton> annivMenuButton;
    Handle<MyMenuButton> easMenuButton;
    Handle<GameObject> christButtonObj;
    Handle<GameObject> cnyButtonObj;
    Handle<GameObject> valButtonObj;
    Handle<GameObject> annivButtonObj;
    std::string easStartDate = "2023/04/07";
    std::string easEndDate = "2023/04/21";
    Handle<GameObject> easButtonObj;
    AssetAddress halMenuAddressable;
    Handle<GameObject> arrowSlotPlayerUpgrade_1;
    Handle<MyMenuButton> shopMenuButton;
    AssetAddress marketplaceMenuAddressable;
    AssetAddress dailyChecklistAddressable;
    AssetAddress dailySpinAddressable;
    AssetAddress settingMenuAddressable;
    AssetAddress creditMenuAddressable;
    Handle<GameObject> boosterAdsIntance;  // the booster controller
    Handle<GameObject> loadingMenuPrefab;
    Handle<GameObject> infoScreenPrefab;
    Handle<GameObject> manageMenuObj;
    Handle<MyMenuButton> manageMenuButton;
    Handle<GameObject> playerCustomisationInstance;
    Handle<GameObject> mapMenuObj;
    Handle<GameObject> manageMenuPrefab;
    Handle<GameObject> rollingOfferPrefab;
    std::vector<Handle<GameObject>> focusTransformList;
    Handle<GameObject> tipsButtonHolderObj;
    Handle<Image> mainOverlay;
    AssetAddress abMenuAddressable;
    AssetAddress ab2MenuAddressable;
    AssetAddress abEventMartsAddressable;
    Handle<GameObject> phoneOrderHolderObj;
    Handle<MyMenuButton> phoneOrderButton;
    Handle<GameObject> phoneOrderMenuPrefab;
    AssetAddress phoneOrderLocationAddressable;
    Handle<GameObject> pauseHolderObj;
    Handle<GameObject> upgradeButtonHolderObj;
    Handle<MyMenuButton> upgradeMenuButton;
    AssetAddress upgradeMenuAddressable;
    Handle<Label> abTMP;
    Handle<Label> ab2TMP;
    Handle<GameObject> taskBannerInstance;  // the tutorial task banner
    Handle<GameObject> martMenuPrefab;

    // ---------------------------------------------------------------- Seasonal events, spin, customise
    // The Halloween event's button and its holder, like the other events'.
    Handle<MyMenuButton> halMenuButton;
    Handle<GameObject> halButtonObj;
    // The open customise screen wears hat `index` too (a hat bought elsewhere).
    void UpdateHatPreference(int index);

    // ---------------------------------------------------------------- State
    bool hasSeenUpgradeMenu = false;  // mirror of "HasSeenUpgradeMenu"
    MySceneType sceneType = MySceneType::LoadingScene;
    int carouselIndex = 0;  // "CarouselIndex"
    // The menus made so far.
    MenuRoute playerRankInstance, hatShopObj, christMenuInstance, cnyMenuInstance, valMenuInstance,
        annivMenuInstance, easMenuInstance, halMenuInstance, shopMenuInstance, dailyChecklistInstance,
        dailySpinInstance, settingMenuInstance, creditMenuInstance, infoScreen, manageMenuInstance,
        rollingOfferInstance, upgradeMenuInstance, martMenuInstance;
    // One-shot screens while they are open (a second press does not make a second one).
    MenuRoute socialPopUp, welcomeMartScreen, couponGiveaway, infoFromInfoButton, hintMenuScreen, abMenu, ab2Menu,
        abEventMarts;
    // The last burst pieces handed out.
    Handle<CashImageController> tempCash, tempCoupon, tempCash2;
    Handle<CashTMPController> cashTMP, couponTMP;
    // The start steps run so far, by name, in order.
    std::vector<std::string> startJournal;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // ---------------------------------------------------------------- Entries and badges
    // True sets "ShouldShowDailySpin" for good; the entry then shows by that flag.
    void UpdateDailySpinButton(bool shouldSetToTrue);
    // While the rolling-offer chain runs: true sets "ShouldShowRollingOffer"; with the flag set the entry
    // shows and the panel opens. Hidden once the chain is over.
    void UpdateRollingOffer(bool shouldSetToTrue);
    void UpdateManageMenuNotif();
    void UpdateShopMenuNotifButton();
    void UpdateMainMenuButton();  // hides the main-menu button
    void UpdateCouponHUD();       // shows the coupon counter
    void ShowMasterButtonsHolder();
    void TurnOffAllHUD();
    void TurnOnJoystickTutorial();
    void TurnOffJoystickTutorial();
    void ShowPauseButton();
    void HidePauseButton();
    void TurnOnUpgradeButtonNotif();
    // Shows the upgrade button, the arrow by the argument, and pulses the button.
    void ShowUpgradeButtonAndArrow(bool inputShow);
    void StopAnimatingUpgradeButton();
    // The seasonal buttons that are shown take their unlock.
    void UnlockEvent();

    // ---------------------------------------------------------------- What the characters ask
    // The joystick by the preference (fixed or dynamic).
    JoystickInput* GetFixedJoystick() const;
    JoystickInput* GetDynamicJoystick() const;
    // The counters write the number given at once; the wallet's count-ups write each step through these.
    void SetCashText(int cash);
    void SetCouponText(int coupons);
    void ShakingCash();
    void StopShakingCash();
    void PulsatingCash();
    void StopPulsatingCash();
    void ShowCouponCounter();
    void PulsatingCoupon();
    void StopPulsatingCoupon();
    // The XP bar without animation, as the player's record sets it at mart start.
    void UpdateXpBarNoAnim(int progressTo, int requirement, float progress, int level);
    // The mart card of the 3D map marker the van stands on, made once; and hidden again.
    void ShowMartMenu(GameObject& marker);
    void HideMartMenu();

    // ---------------------------------------------------------------- Money burst
    // The "+N" text and the tiered icons flying into the cash (or coupon) counter, with the tier's sound.
    void ShowCashExplosion(int cashAmount);
    void ShowCouponExplosion(int couponAmount);
    // Free pieces of the pools, grown when none is free. Texts come back active; icons come back under
    // the above-cash layer, not yet active.
    CashTMPController* GetPooledCashTMP();
    CashTMPController* GetPooledCouponTMP();
    CashImageController* GetPooledCashImage();
    CashImageController* GetPooledCouponImage();

    // ---------------------------------------------------------------- Menu router (buttons)
    void OnPressDailySpinButton();
    void OnPressShopMenuButton();
    void ShowCreditMenu();
    void OnPressUpgradeButton();
    void OnPressSettingMenuButton();
    void OnPressDailyChecklistButton();
    void OnPressEventValButton();
    void OnPressEventAnnivButton();
    void OnPressEventCNYButton();
    void OnPressEventEasButton();
    void OnPressEventChristmasButton();
    void OnPressEventHalButton();
    void OnPressManageMenuButton();
    void ShowWelcomeBackManageMenu();
    void ShowPlayerRankMenu(float progress, bool includeLevelUpgrade, int level);
    void OnPressROButton();
    void OnPressHatButton();
    void ShowInfoScreen(std::string_view title, std::string_view bodyMessage);
    void OnPressCouponOrCashButton();
    void OnPressPauseButton();
    void OnPressRestartGameOnlyButton();
    // Made under the below-cash layer; no reference kept.
    void ShowMenuFromPrefab(const GameObject& menuPrefab);
    // OnPressUpgradeButton after `delay` seconds.
    void OpenUpgradeMenuIn(float delay);
    // Once a run: the shop on two start-ups of three.
    void ShowCarousel();

    // One-shot screens
    void CheckShouldPopUpSocial();
    void UpdateWelcomeMartScreen();
    // The coupon giveaway, once per installation ("HasReceivedCoupon"), whichever asks first: the third
    // booster offer of a visit or the first closed video of a run.
    void CheckShouldGiveCoupon();
    void ShowInfoFromInfoButton();
    void ShowHintMenuScreen();
    void UpdateEventButton();
    void CheckBoosterTimer();

    // ---------------------------------------------------------------- Travel
    static constexpr float kTravelFadeSeconds = 0.5f;
    // Every trip to another scene: saves, hands the running boosters to GameSingleton, fades to the
    // destination's colour and lets a loading screen load build index `sceneTypeToLoad` (1 to 21). Refused,
    // with nothing changed, for another index or while a trip runs; stopped, with the player still in the
    // mart and the "Save Failed" screen up, when the save fails. True when the trip goes ahead.
    bool LoadScene(int sceneTypeToLoad, bool shouldPlayCarSFX);
    // The trip the van takes: to the next mart of the mart table.
    bool GoToNextMart();
    // Where the van of `scene` goes; Store1 for a scene without a row.
    static MySceneType NextMartOf(MySceneType scene);
    bool IsTravelling() const { return travelling_; }
    // Seconds left on each booster's badge (0 or less once it ran out; 0 without a booster controller),
    // for stations that join a running boost.
    float GetCashBoosterTimer() const;
    float GetPlayerBoosterTimer() const;
    float GetWorkerBosterTimer() const;
    float GetCustomerBoosterTimer() const;
    float GetMachineBoosterTimer() const;
    void CheckABMode();

    // ---------------------------------------------------------------- Pop-ups, badges and glue
    // One-time flags of the reward screens are set when their reward is paid (UpdateScreenController), so
    // a screen that never loaded, or an app killed before the claim, offers its reward again.
    MenuRoute phoneOrderMenu;          // made from phoneOrderMenuPrefab on first use
    MenuRoute phoneOrderLocationMenu;  // the location menu, by address
    Handle<GameObject> retiredPhoneOrderMenu;  // the forgotten menu, removed when a fresh one is made

    // The upgrade badge goes off once both upgrade menus have been seen.
    void UpdateUpgradeButtonNotif();
    // The same pulse as ShowUpgradeButtonAndArrow, a little larger.
    void AnimateUpgradeButton();
    void TurnOnPhoneButtonNotif();
    void TurnOffPhoneButtonNotif();
    void UpdatePhoneButtonNotif();
    void OnPressBackFromLocationMenuButton();

    // Phone order
    void TurnOnPhoneMenuButton();
    // In the order's mart: the phone-order menu with the camera on the car; elsewhere the location menu.
    void OnPressPhoneOrderButton();
    // The player stepped onto the car's mat.
    GameObject* ShowPhoneOrderMenu(MatCar& matCar);
    void PhoneOrderExpired();
    void CompletePhoneOrder();

    // Tips: the camera shows the first of the places added here.
    void ShowTipButtonForTransform(Transform& focus);
    void RemoveFocusTransform(Transform& focus);
    void OnPressTipButton();

    // Test mode HUD (shown only with "ABMode" set)
    // The second test menu, made by address like the first.
    void OnPressAB2Button();
    void ChangeABToRestartYourGame();
    void UpdateABInfoWithoutRestart();
    // 1000 cash at once: a cheat, so only in test mode of a build made for testing.
    void OnPressCashButton();

    // ---------------------------------------------------------------- Upgrades, XP bar
    // The XP bar's animated update (the no-animation one is UpdateXpBarNoAnim).
    void UpdateXpBarTo(int progressTo, int requirement, float progress, bool includeLevelUpgrade, int level);

    // ---------------------------------------------------------------- Rolling offer
    // A step of the chain paid out: the panel moves on to the next one.
    void UnlockNextRollingOffer();

    // ---------------------------------------------------------------- Test mode
    // The HUD's A/B button: the test menu, made by address under the below-cash layer; one at a time.
    void OnPressABMenuButton();
    // The test menu's event-mart panel, made the same way.
    void OnPressABEventMartsButton();

protected:
    void Awake() override;
    void Start() override;

private:
    enum class Sounds { None, Tap, TapAndMenuMode, MenuMode };
    using OnShow = void (CanvasManager::*)(GameObject& menu);

    // The router: sounds; a made menu is shown; a load under way ignores the press; otherwise the menu is
    // made from its address (later) or its template (now) under `layer`. `what` names it in warnings.
    void OpenByAddress(MenuRoute CanvasManager::*route, const AssetAddress& address, const Handle<GameObject>& layer,
                       Sounds sounds, OnShow onShow, const char* what);
    void OpenFromTemplate(MenuRoute& route, const Handle<GameObject>& prefab, Transform* parent, Sounds sounds,
                          OnShow onShow, const char* what);
    // A screen made by address that closes itself; a second one is not made while the first is open.
    // `onMade` runs once the screen exists.
    void OpenOneShot(MenuRoute CanvasManager::*route, const AssetAddress& address, const char* what,
                     OnShow onMade = nullptr);
    void ShowRouted(GameObject& menu, OnShow onShow);
    // A menu that cannot open: a warning when the player asked for it, an info line when the HUD opened it
    // by itself at start (the features whose menus are missing would otherwise warn at every mart start).
    void Refuse(const std::string& why) const;
    // Runs an opener as the HUD's own doing rather than a press.
    void OpenByItself(void (CanvasManager::*opener)());
    static void PlaySounds(Sounds sounds);
    static void UndoSounds(Sounds sounds);

    // What the table of openers does once a menu is shown.
    void OnShowCallShowMenu(GameObject& menu);
    void OnShowShop(GameObject& menu);
    void OnShowSettings(GameObject& menu);
    void OnShowUpgrade(GameObject& menu);
    void OnShowNothing(GameObject&) {}
    // One-time screens: the flag goes to the reward screen, or is set now for a screen without a reward.
    void OnMadeSocialPopUp(GameObject& screen);
    void OnMadeWelcomeMart(GameObject& screen);
    void OnMadeCouponGiveaway(GameObject& screen);
    void HandOverOneTimeFlag(GameObject& screen, const char* key);
    GameObject* MakePhoneOrderMenu();
    void FocusCameraOnCar();

    // Start steps
    void StartSceneType();
    void StartJoystickTutorial();
    void StartDailySpin();
    void StartShopButton();
    void StartMapOrManageEntry();
    void StartTestLabels();
    void StartHasSeenUpgradeMenu();
    void StartBurstPools();
    void StartBadges();
    void StartTaskBanner();

    // Burst
    void Burst(int amount, const BurstTier& tier, bool coupon);
    CashTMPController* PooledText(std::vector<Handle<CashTMPController>>& pool, const Handle<CashTMPController>& prefab);
    CashImageController* PooledIcon(std::vector<Handle<CashImageController>>& pool,
                                    const Handle<CashImageController>& prefab);
    Transform* AboveLayer() const;

    void SetShown(const Handle<GameObject>& obj, bool shown) const;

    bool openingByItself_ = false;
    bool travelling_ = false;  // a trip runs: a second one is refused
    // After the fade: the loading screen, everything of the mart stopped and hidden.
    void PutUpLoadingScreen(int sceneTypeToLoad, Color colour);
    void OpenEventMenu(MenuRoute CanvasManager::*route, const AssetAddress& address, const Handle<GameObject>& buttonObj,
                       const char* what);
};
