/*
 * Runs the in-game HUD: it opens menus and one-time screens, sets buttons and badges from saved
 * preferences, plays the cash and coupon bursts, and takes the player to another scene. Buttons
 * reach it through methods bound by name. The openers mostly go through OpenByAddress,
 * OpenFromTemplate or OpenOneShot, which keep the created object in a MenuRoute so that a later
 * press can find it. Awake registers the HUD and sets two entries, then Start runs a fixed list of
 * steps, the first of which sets the sceneType that later ones read. LoadScene is the way out: it
 * saves, keeps the booster times, fades, and hands over to PutUpLoadingScreen.
 */
#include "game/hud/CanvasManager.h"

#include <algorithm>
#include <cmath>

#include "game/hud/CashImageController.h"
#include "game/hud/CashTMPController.h"
#include "game/hud/CustomiseScreenController.h"
#include "game/hud/HatManager.h"
#include "game/hud/ManageMenuController.h"
#include "game/hud/MenuController.h"
#include "game/hud/PurchaseResultScreen.h"
#include "game/hud/SettingMenuController.h"
#include "game/hud/UpdateScreenController.h"
#include "game/mart/ABMenuController.h"
#include "game/hud/PlayerRankScreenController.h"
#include "game/hud/UpgradeMenuController.h"
#include "game/hud/XPController.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/LoadingScreenController.h"
#include "game/mart/MartTable.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/mart/TimeManager.h"
#include "game/offers/BoosterAdsController.h"
#include "game/offers/RollingOfferManager.h"
#include "game/offers/ShopMenuController.h"
#include "game/people/CameraController.h"
#include "game/people/Joystick.h"
#include "game/people/CustomerManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/MatActivateUI.h"
#include "game/stations/CounterController.h"
#include "game/stations/MatActivateUI.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/motion/Tween.h"
#include "platform/scenes/Assets.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

PLUMBURY_REGISTER_COMPONENT(CanvasManager)

namespace {
// These strings are the names under which values are stored between runs. Changing one abandons
// the stored value, and the reads below then fall back to their defaults: 0 for a number, false
// for a flag.
constexpr const char* kCarouselPref = "CarouselIndex";
constexpr const char* kShowDailySpinPref = "ShouldShowDailySpin";
constexpr const char* kShowRollingOfferPref = "ShouldShowRollingOffer";
constexpr const char* kSeenUpgradeMenuPref = "HasSeenUpgradeMenu";
// Only read here, by UpdateRollingOffer, which takes a value of kRollingOfferSteps or more to mean
// that the chain is finished.
constexpr const char* kRollingOfferIndexPref = "RollingOfferIndex_2";
constexpr const char* kSpinsTodayPref = "NumberOfSpins";
constexpr const char* kEventDatePattern = "yyyy/MM/dd";
constexpr float kUpgradePulseScale = 1.2f;
constexpr float kUpgradePulseSeconds = 0.25f;
constexpr float kUpgradeAnimateScale = 1.25f;
constexpr int kTestCash = 1000;

// May be null, for example when no manager is registered, so the callers below check the result
// before using it.
GameManager* Gm() { return GameManager::instance.Get(); }

// Checked: the registered player may be of another class (a test's stand-in for the manager).
PlayerHumanController* Player() {
    // The lookup by id and the dynamic_cast give one null for three cases: no manager, no such
    // object, or an object of another class. Callers need a single check.
    GameManager* gm = Gm();
    return gm ? dynamic_cast<PlayerHumanController*>(Object::Find(gm->playerHumanInstance.Id())) : nullptr;
}

// Checked for the same reason as the player.
CameraController* Rig() {
    GameManager* gm = Gm();
    return gm ? dynamic_cast<CameraController*>(Object::Find(gm->cameraInstance.Id())) : nullptr;
}

// The welcome-mart flag of a scene; null where the scene has no welcome screen.
const char* WelcomeKey(MySceneType scene) {
    // The returned texts are also preference names, so changing one would show the welcome screen
    // again to players who have already seen it. A new mart needs its own case here; without one
    // it falls to the default and has no welcome.
    switch (scene) {
        case MySceneType::Store2: return "HasBeenToMart2";
        case MySceneType::Store3: return "HasBeenToMart3";
        case MySceneType::ValScene: return "HasBeenToMartVal2023";
        case MySceneType::EasScene: return "HasBeenToMartEas";
        case MySceneType::Store4: return "HasBeenToMart4";
        case MySceneType::Store5: return "HasBeenToMart5";
        case MySceneType::Store6: return "HasBeenToMart6";
        case MySceneType::Store7: return "HasBeenToMart7";
        case MySceneType::Store8: return "HasBeenToMart8";
        case MySceneType::Store9: return "HasBeenToMart9";
        case MySceneType::Store10: return "HasBeenToMart10";
        case MySceneType::HalScene: return "HasBeenToMartHal";
        case MySceneType::Store11: return "HasBeenToMart11";
        case MySceneType::ChristmasScene: return "HasBeenToMartChristmas";
        case MySceneType::Store12: return "HasBeenToMart12";
        case MySceneType::CNYScene: return "HasBeenToMartCNY";
        case MySceneType::Store13: return "HasBeenToMart13";
        case MySceneType::AnnivScene: return "HasBeenToMartAnniv";
        case MySceneType::Store14: return "HasBeenToMart14";
        default: return nullptr;
    }
}
}  // namespace

// ================================================================ Fields and names

void CanvasManager::Fields(FieldVisitor& v) {
    // Each field goes to the visitor together with its name as text, so renaming a member means
    // deciding what happens to the string too. State that exists only while running, such as the
    // menu routes, the burst pools and travelling_, is not listed.
    v("hudList", hudList);
    v("playerCustomisationObj", playerCustomisationObj);
    v("xpInstance", xpInstance);
    v("joystickTutorialObj", joystickTutorialObj);
    v("boosterAdsButtonManager", boosterAdsButtonManager);
    v("fixedJoystick", fixedJoystick);
    v("dynamicJoystick", dynamicJoystick);
    v("cashTMPPrefab", cashTMPPrefab);
    v("cashImagePrefab", cashImagePrefab);
    v("cashHUDRT", cashHUDRT);
    v("cashAnimTransform", cashAnimTransform);
    v("couponTMPPrefab", couponTMPPrefab);
    v("couponImagePrefab", couponImagePrefab);
    v("couponHUDRT", couponHUDRT);
    v("couponAnimTransform", couponAnimTransform);
    v("counterInstance", counterInstance);
    v("couponCounterInstance", couponCounterInstance);
    // Indexed by the build index of the destination in LoadScene. The list may be shorter than the
    // number of scenes; a destination past its end uses the overlay's own colour.
    v("loadingScreenBackgroundColor", loadingScreenBackgroundColor);
    v("masterButtonsHolder", masterButtonsHolder);
    v("map3dMenuHolderObj", map3dMenuHolderObj);
    v("dailySpinButton", dailySpinButton);
    v("rollingOfferObj", rollingOfferObj);
    v("dailySpinObj", dailySpinObj);
    v("mainMenuObjHolder", mainMenuObjHolder);
    v("hintMenuAddressable", hintMenuAddressable);
    v("playerRankPrefab", playerRankPrefab);
    v("shopMenuHolderObj", shopMenuHolderObj);
    v("dailySpinTransform", dailySpinTransform);
    v("belowCashHUDTransform", belowCashHUDTransform);
    v("betweenBelowAndAboveTransform", betweenBelowAndAboveTransform);
    v("aboveCashHUDTransform", aboveCashHUDTransform);
    v("abButtonObj", abButtonObj);
    v("abStatusObj", abStatusObj);
    v("ab2ButtonObj", ab2ButtonObj);
    v("ab2StatusObj", ab2StatusObj);
    v("welcomeMartAddressable", welcomeMartAddressable);
    v("couponGiveawayAddressable", couponGiveawayAddressable);
    v("socialPopUpAddressable", socialPopUpAddressable);
    v("infoButtonAddressable", infoButtonAddressable);
    v("customiseScreenPrefab", customiseScreenPrefab);
    v("halMenuButton", halMenuButton);
    v("halButtonObj", halButtonObj);
    v("christMenuAddressable", christMenuAddressable);
    v("cnyMenuAddressable", cnyMenuAddressable);
    v("valMenuAddressable", valMenuAddressable);
    v("annivMenuAddressable", annivMenuAddressable);
    v("easMenuAddressable", easMenuAddressable);
    v("christMenuButton", christMenuButton);
    v("cnyMenuButton", cnyMenuButton);
    v("valMenuButton", valMenuButton);
    v("annivMenuButton", annivMenuButton);
    v("easMenuButton", easMenuButton);
    v("christButtonObj", christButtonObj);
    v("cnyButtonObj", cnyButtonObj);
    v("valButtonObj", valButtonObj);
    v("annivButtonObj", annivButtonObj);
    // Both Easter dates are text in the form of kEventDatePattern. UpdateEventButton parses them
    // together, and if either one fails the Easter button is hidden.
    v("easStartDate", easStartDate);
    v("easEndDate", easEndDate);
    v("easButtonObj", easButtonObj);
    v("halMenuAddressable", halMenuAddressable);
    v("arrowSlotPlayerUpgrade_1", arrowSlotPlayerUpgrade_1);
    v("shopMenuButton", shopMenuButton);
    v("marketplaceMenuAddressable", marketplaceMenuAddressable);
    v("dailyChecklistAddressable", dailyChecklistAddressable);
    v("dailySpinAddressable", dailySpinAddressable);
    v("settingMenuAddressable", settingMenuAddressable);
    v("creditMenuAddressable", creditMenuAddressable);
    v("boosterAdsIntance", boosterAdsIntance);
    v("loadingMenuPrefab", loadingMenuPrefab);
    v("infoScreenPrefab", infoScreenPrefab);
    v("manageMenuObj", manageMenuObj);
    v("manageMenuButton", manageMenuButton);
    v("playerCustomisationInstance", playerCustomisationInstance);
    v("mapMenuObj", mapMenuObj);
    v("manageMenuPrefab", manageMenuPrefab);
    v("rollingOfferPrefab", rollingOfferPrefab);
    v("tipsButtonHolderObj", tipsButtonHolderObj);
    v("mainOverlay", mainOverlay);
    v("abMenuAddressable", abMenuAddressable);
    v("ab2MenuAddressable", ab2MenuAddressable);
    v("abEventMartsAddressable", abEventMartsAddressable);
    v("phoneOrderHolderObj", phoneOrderHolderObj);
    v("phoneOrderButton", phoneOrderButton);
    v("phoneOrderMenuPrefab", phoneOrderMenuPrefab);
    v("phoneOrderLocationAddressable", phoneOrderLocationAddressable);
    v("pauseHolderObj", pauseHolderObj);
    v("upgradeButtonHolderObj", upgradeButtonHolderObj);
    v("upgradeMenuButton", upgradeMenuButton);
    v("upgradeMenuAddressable", upgradeMenuAddressable);
    v("abTMP", abTMP);
    v("ab2TMP", ab2TMP);
    v("taskBannerInstance", taskBannerInstance);
    v("martMenuPrefab", martMenuPrefab);
}

// The text is the name by which a method can be called without a pointer to it, as
// OpenUpgradeMenuIn does through Invoke. Change a name here only together with its users. The
// methods bound here take no arguments.
void CanvasManager::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressDailySpinButton", &CanvasManager::OnPressDailySpinButton);
    t.Bind("OnPressShopMenuButton", &CanvasManager::OnPressShopMenuButton);
    t.Bind("ShowCreditMenu", &CanvasManager::ShowCreditMenu);
    t.Bind("OnPressUpgradeButton", &CanvasManager::OnPressUpgradeButton);
    t.Bind("OnPressSettingMenuButton", &CanvasManager::OnPressSettingMenuButton);
    t.Bind("OnPressDailyChecklistButton", &CanvasManager::OnPressDailyChecklistButton);
    t.Bind("OnPressEventValButton", &CanvasManager::OnPressEventValButton);
    t.Bind("OnPressEventAnnivButton", &CanvasManager::OnPressEventAnnivButton);
    t.Bind("OnPressEventCNYButton", &CanvasManager::OnPressEventCNYButton);
    t.Bind("OnPressEventEasButton", &CanvasManager::OnPressEventEasButton);
    t.Bind("OnPressEventChristmasButton", &CanvasManager::OnPressEventChristmasButton);
    t.Bind("OnPressEventHalButton", &CanvasManager::OnPressEventHalButton);
    t.Bind("OnPressManageMenuButton", &CanvasManager::OnPressManageMenuButton);
    t.Bind("OnPressROButton", &CanvasManager::OnPressROButton);
    t.Bind("OnPressABMenuButton", &CanvasManager::OnPressABMenuButton);
    t.Bind("OnPressHatButton", &CanvasManager::OnPressHatButton);
    t.Bind("OnPressCouponOrCashButton", &CanvasManager::OnPressCouponOrCashButton);
    t.Bind("OnPressPauseButton", &CanvasManager::OnPressPauseButton);
    t.Bind("OnPressRestartGameOnlyButton", &CanvasManager::OnPressRestartGameOnlyButton);
    t.Bind("ShowInfoFromInfoButton", &CanvasManager::ShowInfoFromInfoButton);
    t.Bind("ShowMasterButtonsHolder", &CanvasManager::ShowMasterButtonsHolder);
    t.Bind("TurnOffAllHUD", &CanvasManager::TurnOffAllHUD);
    // Pop-ups, badges and glue
    t.Bind("OnPressPhoneOrderButton", &CanvasManager::OnPressPhoneOrderButton);
    t.Bind("UpdatePhoneButtonNotif", &CanvasManager::UpdatePhoneButtonNotif);
    t.Bind("OnPressBackFromLocationMenuButton", &CanvasManager::OnPressBackFromLocationMenuButton);
    t.Bind("OnPressTipButton", &CanvasManager::OnPressTipButton);
    t.Bind("OnPressAB2Button", &CanvasManager::OnPressAB2Button);
    t.Bind("OnPressCashButton", &CanvasManager::OnPressCashButton);
}

// An empty handle, or one whose object is gone, is skipped silently. The rest of the class relies
// on this to switch parts that a given scene may not have.
void CanvasManager::SetShown(const Handle<GameObject>& obj, bool shown) const {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}

// ================================================================ Creation and start

void CanvasManager::Awake() {
    // Other code finds the HUD through this handle, so it is set in Awake, before the steps in
    // Start run.
    if (GameManager* gm = Gm()) gm->canvasManagerInstance = Handle<CanvasManager>(this);
    Handle<CanvasManager> self(this);
    // This callback is static and can outlive the HUD, so it captures a handle and not a plain
    // pointer. Once the HUD is gone the handle gives null and the call does nothing. Each new HUD
    // replaces the callback with its own.
    ProgressManager::showSaveFailedScreen = [self](const std::string& title, const std::string& text) {
        if (CanvasManager* hud = self.Get()) hud->ShowInfoScreen(title, text);
    };
    // Read once here; ShowCarousel counts on from this value and writes it back, so its cycle
    // continues across runs.
    carouselIndex = Prefs::Instance().GetInt(kCarouselPref, 0);

    GameManager* gm = Gm();
    ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    // In scenes with index 0 or 1 the two entries have to be earned: the blender brings the daily
    // spin and the wheat shelf brings the rolling offer. A missing progress manager counts as not
    // yet unlocked.
    if (gm && gm->sceneIndex < 2) {
        UpdateDailySpinButton(pm && pm->HasUnlockedBlender());
        UpdateRollingOffer(pm && pm->HasUnlockedWheatShelf());
    } else {
        // Passing true also saves the unlock flag. A player who has once reached a scene with
        // index 2 or more therefore keeps both entries after going back to an early scene.
        UpdateDailySpinButton(true);
        UpdateRollingOffer(true);
    }
}

void CanvasManager::Start() {
    // The HUD's start-up order; other features rely on it.
    static constexpr struct {
        const char* name;
        // SceneType must stay ahead of CheckShouldPopUpSocial and UpdateWelcomeMartScreen, because
        // both choose their preference name from sceneType. HasSeenUpgradeMenu only loads a flag
        // that OnShowUpgrade uses later.
        void (CanvasManager::*step)();
    } kSteps[] = {
        {"SceneType", &CanvasManager::StartSceneType},
        {"JoystickTutorial", &CanvasManager::StartJoystickTutorial},
        {"DailySpin", &CanvasManager::StartDailySpin},
        {"UpdateEventButton", &CanvasManager::UpdateEventButton},
        {"ShopButton", &CanvasManager::StartShopButton},
        {"CheckShouldPopUpSocial", &CanvasManager::CheckShouldPopUpSocial},
        {"UpdateWelcomeMartScreen", &CanvasManager::UpdateWelcomeMartScreen},
        {"MapOrManageEntry", &CanvasManager::StartMapOrManageEntry},
        {"TestLabels", &CanvasManager::StartTestLabels},
        {"HasSeenUpgradeMenu", &CanvasManager::StartHasSeenUpgradeMenu},
        {"CheckBoosterTimer", &CanvasManager::CheckBoosterTimer},
        {"CheckABMode", &CanvasManager::CheckABMode},
        {"BurstPools", &CanvasManager::StartBurstPools},
        {"Badges", &CanvasManager::StartBadges},
        {"TaskBanner", &CanvasManager::StartTaskBanner},
    };
    // The journal receives the name of a step before the step runs. Its last entry is therefore
    // the step in progress, or the one that never finished.
    startJournal.clear();
    // Menus opened by the steps were not asked for by a press, so missing content is logged as
    // information and not as a warning. See Refuse.
    openingByItself_ = true;
    for (const auto& s : kSteps) {
        startJournal.emplace_back(s.name);
        (this->*s.step)();
    }
    openingByItself_ = false;
}

void CanvasManager::StartSceneType() {
    // With no manager sceneType keeps the value it had, and the later steps work with that.
    if (GameManager* gm = Gm()) sceneType = static_cast<MySceneType>(gm->sceneIndex);
}

// Sets both the hint on screen and the player's own flag. TurnOnJoystickTutorial and
// TurnOffJoystickTutorial change only the hint.
void CanvasManager::StartJoystickTutorial() {
    SetShown(joystickTutorialObj, true);
    if (PlayerHumanController* player = Player()) player->joystickTutorialOn = true;
}

// Opens the wheel only if its entry is unlocked and no spin was used today. Awake may have saved
// the unlock flag a moment earlier, so the wheel can open in the same start that unlocked it.
void CanvasManager::StartDailySpin() {
    // The spin button keeps today's count in this preference (0 when none was used).
    if (Prefs::Instance().GetFlag(kShowDailySpinPref, false) && Prefs::Instance().GetInt(kSpinsTodayPref, 0) == 0)
        OpenByItself(&CanvasManager::OnPressDailySpinButton);
}

void CanvasManager::StartShopButton() { SetShown(shopMenuHolderObj, true); }

void CanvasManager::StartMapOrManageEntry() {
    // Either test setting is enough to choose the map. With AB3DMapType on another value and
    // AB3DMapNewType on Map3DNew, the map entry is shown and the manage entry hidden; exactly one
    // of the two is asked to show.
    const bool map = MyVantor::AB3DMapType == AB3DMap::Map3D || MyVantor::AB3DMapNewType == AB3DMapNew::Map3DNew;
    SetShown(mapMenuObj, map);
    SetShown(manageMenuObj, !map);
}

void CanvasManager::StartTestLabels() {
    if (Label* l = abTMP.Get()) l->SetText(EnumName(MyVantor::ABNoTouchType));
    if (Label* l = ab2TMP.Get()) l->SetText(EnumName(MyVantor::AB3DMapType));
}

void CanvasManager::StartHasSeenUpgradeMenu() {
    // Held in a member so that OnShowUpgrade can skip the preference write on each later opening.
    hasSeenUpgradeMenu = Prefs::Instance().GetFlag(kSeenUpgradeMenuPref, false);
}

void CanvasManager::StartBurstPools() {
    // The pools start empty with the scene; pieces a grant made before this step stay tracked, so they are
    // reused instead of being lost while still on screen.
    auto prune = [](auto& list) {
        // An empty handle stands for an object that is gone. The erase-remove pair drops those and
        // keeps the live ones in their order.
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return !h; }), list.end());
    };
    prune(cashImageList);
    prune(cashTMPList);
}

void CanvasManager::StartBadges() {
    UpdateManageMenuNotif();
    UpdateMainMenuButton();
    UpdateCouponHUD();
}

void CanvasManager::StartTaskBanner() {
    const ABTutorial t = MyVantor::ABTutorialType;
    // For these three tutorial groups the banner is left as the scene has it, not switched on. For
    // any other group it is hidden.
    if (t != ABTutorial::TutorialWithArrow && t != ABTutorial::TutorialWithNoArrow && t != ABTutorial::TutorialTBA)
        SetShown(taskBannerInstance, false);
}

// ================================================================ Entries and badges

void CanvasManager::UpdateDailySpinButton(bool shouldSetToTrue) {
    // The argument can only unlock. Passing true saves the flag; passing false leaves it alone, so
    // an entry unlocked earlier is still shown. With no flag saved and false passed, the button is
    // hidden.
    Prefs& prefs = Prefs::Instance();
    if (shouldSetToTrue) prefs.SetFlag(kShowDailySpinPref, true);
    SetShown(dailySpinObj, prefs.GetFlag(kShowDailySpinPref, false));
}

void CanvasManager::UpdateRollingOffer(bool shouldSetToTrue) {
    Prefs& prefs = Prefs::Instance();
    // A finished chain wins over the unlock flag: the entry is hidden even when the caller passes
    // true, and the flag is not touched.
    if (prefs.GetInt(kRollingOfferIndexPref, 0) >= kRollingOfferSteps) {
        SetShown(rollingOfferObj, false);
        return;
    }
    if (shouldSetToTrue) prefs.SetFlag(kShowRollingOfferPref, true);
    if (prefs.GetFlag(kShowRollingOfferPref, false)) {
        SetShown(rollingOfferObj, true);
        // Showing the entry also opens the offer panel, so any call that merely refreshes the
        // entry of an unfinished chain brings the panel up. On the call from Awake this happens
        // before the steps in Start.
        OpenByItself(&CanvasManager::OnPressROButton);
    } else {
        SetShown(rollingOfferObj, false);
    }
}

void CanvasManager::UpdateManageMenuNotif() {
    if (MyMenuButton* b = manageMenuButton.Get()) b->UpdateNotifButton();
}

void CanvasManager::UpdateShopMenuNotifButton() {
    if (MyMenuButton* b = shopMenuButton.Get()) b->UpdateNotifButton();
}

// Hides the holder whatever the state of the game; it does not decide between shown and hidden.
void CanvasManager::UpdateMainMenuButton() { SetShown(mainMenuObjHolder, false); }

// Only makes the counter visible. The number on it comes from SetCouponText.
void CanvasManager::UpdateCouponHUD() {
    if (CounterController* c = couponCounterInstance.Get()) c->gameObject().SetActive(true);
}

void CanvasManager::ShowMasterButtonsHolder() { SetShown(masterButtonsHolder, true); }

// Hides just the objects in hudList. ShowMasterButtonsHolder brings back the main buttons alone,
// not the whole list.
void CanvasManager::TurnOffAllHUD() {
    for (const auto& h : hudList) SetShown(h, false);
}

void CanvasManager::TurnOnJoystickTutorial() { SetShown(joystickTutorialObj, true); }

void CanvasManager::TurnOffJoystickTutorial() { SetShown(joystickTutorialObj, false); }

void CanvasManager::ShowPauseButton() { SetShown(pauseHolderObj, true); }

void CanvasManager::HidePauseButton() { SetShown(pauseHolderObj, false); }

void CanvasManager::TurnOnUpgradeButtonNotif() {
    if (MyMenuButton* b = upgradeMenuButton.Get()) b->TurnOnNotif();
}

// The button is shown in either case; the argument decides only about the arrow. The pulse runs
// until StopAnimatingUpgradeButton ends it.
void CanvasManager::ShowUpgradeButtonAndArrow(bool inputShow) {
    SetShown(upgradeButtonHolderObj, true);
    SetShown(arrowSlotPlayerUpgrade_1, inputShow);
    if (MyMenuButton* b = upgradeMenuButton.Get()) {
        // A second call without this would put another endless loop on the same scale, and the two
        // would pull against each other.
        Tween::KillTweensOf(b->transform());
        Tween::Scale(b->transform(), kUpgradePulseScale, kUpgradePulseSeconds)
            ->SetEase(Ease::Linear)
            ->SetLoops(-1, LoopType::Yoyo);
    }
}

void CanvasManager::StopAnimatingUpgradeButton() {
    if (MyMenuButton* b = upgradeMenuButton.Get()) {
        // The endless loop has to go first, or it would keep overwriting the scale while the short
        // tween brings it back to 1. The button itself stays visible; only the arrow is hidden.
        Tween::KillTweensOf(b->transform());
        Tween::Scale(b->transform(), 1.0f, kUpgradePulseSeconds);
    }
    SetShown(arrowSlotPlayerUpgrade_1, false);
}

void CanvasManager::UnlockEvent() {
    const std::pair<const Handle<MyMenuButton>*, const Handle<GameObject>*> buttons[] = {
        {&christMenuButton, &christButtonObj}, {&cnyMenuButton, &cnyButtonObj},   {&valMenuButton, &valButtonObj},
        {&annivMenuButton, &annivButtonObj},   {&easMenuButton, &easButtonObj},
        {&halMenuButton, &halButtonObj},
    };
    // An event is unlocked only if both its button and its holder exist and the holder is switched
    // on. Events whose button is hidden at this moment stay as they are, so the holders must be
    // set before this call.
    for (const auto& [button, obj] : buttons) {
        GameObject* o = obj->Get();
        if (MyMenuButton* b = button->Get(); b && o && o->ActiveSelf()) b->UnlockEvent();
    }
}

// ================================================================ What the characters ask

JoystickInput* CanvasManager::GetFixedJoystick() const { return fixedJoystick.Get(); }

JoystickInput* CanvasManager::GetDynamicJoystick() const { return dynamicJoystick.Get(); }

void CanvasManager::SetCashText(int cash) {
    CounterController* c = counterInstance.Get();
    if (Label* text = c ? c->GetCashText() : nullptr) text->SetText(std::to_string(cash));
}

// The coupon counter is the same class as the cash counter, so its label also comes from
// GetCashText. The two pulsating coupon methods below work in the same way.
void CanvasManager::SetCouponText(int coupons) {
    CounterController* c = couponCounterInstance.Get();
    if (Label* text = c ? c->GetCashText() : nullptr) text->SetText(std::to_string(coupons));
}

void CanvasManager::ShakingCash() {
    if (CounterController* c = counterInstance.Get()) c->ShakingCash();
}

void CanvasManager::StopShakingCash() {
    if (CounterController* c = counterInstance.Get()) c->StopShakingCash();
}

void CanvasManager::PulsatingCash() {
    if (CounterController* c = counterInstance.Get()) c->PulsatingCash();
}

void CanvasManager::StopPulsatingCash() {
    if (CounterController* c = counterInstance.Get()) c->StopPulsatingCash();
}

void CanvasManager::ShowCouponCounter() { UpdateCouponHUD(); }

void CanvasManager::PulsatingCoupon() {
    if (CounterController* c = couponCounterInstance.Get()) c->PulsatingCash();
}

void CanvasManager::StopPulsatingCoupon() {
    if (CounterController* c = couponCounterInstance.Get()) c->StopPulsatingCash();
}

// Sets the bar without movement; UpdateXpBarTo is the animated form, which also takes the
// level-upgrade flag. Both do nothing when the bar or its controller is absent.
void CanvasManager::UpdateXpBarNoAnim(int progressTo, int requirement, float progress, int level) {
    GameObject* bar = xpInstance.Get();
    if (XPController* xp = bar ? bar->GetComponent<XPController>() : nullptr)
        xp->UpdateFillAmountNoAnim(progressTo, requirement, progress, level);
}

// The argument is not used: the card opens the same way for any object. It is kept in
// martMenuInstance and reused at the next call.
void CanvasManager::ShowMartMenu(GameObject&) {
    OpenFromTemplate(martMenuInstance, martMenuPrefab, belowCashHUDTransform ? &belowCashHUDTransform->transform : nullptr,
                     Sounds::None, &CanvasManager::OnShowNothing, "mart card");
}

void CanvasManager::HideMartMenu() {
    // The card is hidden and not destroyed, so the next ShowMartMenu finds it in the route and
    // only switches it on again.
    SetShown(martMenuInstance.instance, false);
    if (CameraController* rig = Rig()) rig->FocusBackOnPlayerMap3D();
}

// ================================================================ Menu router

void CanvasManager::Refuse(const std::string& why) const {
    // The same lack of content is a warning after a player's press, which visibly led nowhere, but
    // only information when the HUD tried on its own.
    if (openingByItself_) Log::Info(why);
    else Log::Warning(why);
}

void CanvasManager::OpenByItself(void (CanvasManager::*opener)()) {
    // The previous value is put back, not simply false. During Start the flag is already true, and
    // clearing it after the daily spin would make the remaining steps log as if the player had
    // pressed something. The flag covers only the call itself: a load that fails later is logged
    // as a warning.
    const bool outer = openingByItself_;
    openingByItself_ = true;
    (this->*opener)();
    openingByItself_ = outer;
}

// The click and the switch to menu mode are separate. Tap gives the click, MenuMode only the
// switch, TapAndMenuMode both, and None neither.
void CanvasManager::PlaySounds(Sounds sounds) {
    if (sounds == Sounds::Tap || sounds == Sounds::TapAndMenuMode) SoundManager::PlayTapSfx();
    if (sounds == Sounds::TapAndMenuMode || sounds == Sounds::MenuMode) SoundManager::GameIsInMenuMode();
}

// The click has already been heard, so only the mode is taken back. For Tap and None there is
// nothing to undo.
void CanvasManager::UndoSounds(Sounds sounds) {
    // A menu that does not open must not leave the game in menu mode (world sounds silent).
    if (sounds == Sounds::TapAndMenuMode || sounds == Sounds::MenuMode) SoundManager::GameIsInGameplayMode();
}

// The object is switched on before the hook runs, so hooks such as OnShowCallShowMenu work on an
// active menu. The hook runs at each opening, not only at the first.
void CanvasManager::ShowRouted(GameObject& menu, OnShow onShow) {
    menu.SetActive(true);
    (this->*onShow)(menu);
}

// Opens a menu that lives at an address. There are three cases: an existing instance is shown
// again at once, a load in progress is left to finish, and otherwise a new load starts. The route
// is passed as a pointer to member because the load ends later, when the callback must find the
// route again through a HUD that may be gone.
void CanvasManager::OpenByAddress(MenuRoute CanvasManager::*route, const AssetAddress& address,
                                  const Handle<GameObject>& layer, Sounds sounds, OnShow onShow, const char* what) {
    // Played first so that a press answers at once even if the content takes time to load. The
    // failure paths below therefore have to undo the menu mode.
    PlaySounds(sounds);
    MenuRoute& r = this->*route;
    if (GameObject* made = r.instance.Get()) {
        ShowRouted(*made, onShow);
        return;
    }
    // A second press during the load starts no second copy. The load already under way will show
    // the menu when it arrives.
    if (r.loading) return;
    // Checked before the load so that missing content is refused here, while openingByItself_
    // still tells who asked.
    if (address.Empty() || !Assets::Exists(address.address)) {
        Refuse(Format("CanvasManager: the {0} menu has no content at '{1}'", what, address.address));
        UndoSounds(sounds);
        return;
    }
    // Must be set before the request. If the callback ran at once it would clear the flag, and
    // setting it afterwards would block this menu for good.
    r.loading = true;
    Handle<CanvasManager> self(this);
    const bool credits = route == &CanvasManager::creditMenuInstance;
    // The callback keeps its own copy of the name, so its log lines do not depend on the caller's
    // pointer still being valid.
    std::string label = what;
    // Without the wanted layer the menu is placed directly under the HUD.
    Assets::InstantiateAsync(address.address, layer ? &layer->transform : &transform(),
                             [self, route, sounds, onShow, credits, label](GameObject* created, AssetStatus status) {
                                 CanvasManager* hub = self.Get();
                                 // The HUD can be destroyed while the content loads, for instance
                                 // by a change of scene. The route no longer exists then, so
                                 // nothing may be touched.
                                 if (!hub) return;
                                 MenuRoute& r = hub->*route;
                                 r.loading = false;
                                 if (status != AssetStatus::Succeeded || !created) {
                                     // The handle is let go, so a later press tries the load again.
                                     if (credits) Log::Warning(std::string("Addressable Credit Menu ") + EnumName(status));
                                     else Log::Warning(Format("CanvasManager: the {0} menu did not load ({1})", label, EnumName(status)));
                                     UndoSounds(sounds);
                                     return;
                                 }
                                 r.instance = Handle<GameObject>(created);
                                 hub->ShowRouted(*created, onShow);
                             });
}

// The counterpart of OpenByAddress for prefabs that are already at hand. It works at once, so on
// success the route holds the instance when this returns, and callers such as ShowPlayerRankMenu
// read it straight afterwards. That is also why it needs no loading flag. A null parent is passed
// on as it is.
void CanvasManager::OpenFromTemplate(MenuRoute& route, const Handle<GameObject>& prefab, Transform* parent,
                                     Sounds sounds, OnShow onShow, const char* what) {
    PlaySounds(sounds);
    if (GameObject* made = route.instance.Get()) {
        ShowRouted(*made, onShow);
        return;
    }
    const GameObject* original = prefab.Get();
    if (!original) {
        Refuse(Format("CanvasManager: no template for the {0} menu", what));
        UndoSounds(sounds);
        return;
    }
    GameObject* made = Instantiate(*original, parent);
    if (!made) return;
    route.instance = Handle<GameObject>(made);
    ShowRouted(*made, onShow);
}

// For screens that are shown once and then removed. It differs from OpenByAddress in three ways:
// it plays no sound, it does not bring an existing instance back to view, and the hook runs only
// when a new object was made. Once the old object is destroyed its handle is empty and the screen
// can open again.
void CanvasManager::OpenOneShot(MenuRoute CanvasManager::*route, const AssetAddress& address, const char* what,
                                OnShow onMade) {
    MenuRoute& r = this->*route;
    if (r.loading || r.instance) return;  // the screen is on its way or still open
    if (address.Empty() || !Assets::Exists(address.address)) {
        Refuse(Format("CanvasManager: the {0} screen has no content at '{1}'", what, address.address));
        return;
    }
    r.loading = true;
    Handle<CanvasManager> self(this);
    std::string label = what;
    Assets::InstantiateAsync(address.address, belowCashHUDTransform ? &belowCashHUDTransform->transform : &transform(),
                             [self, route, label, onMade](GameObject* created, AssetStatus status) {
                                 CanvasManager* hub = self.Get();
                                 if (!hub) return;
                                 MenuRoute& r = hub->*route;
                                 r.loading = false;
                                 if (status != AssetStatus::Succeeded || !created) {
                                     Log::Warning(Format("CanvasManager: the {0} screen did not load ({1})", label, EnumName(status)));
                                     return;
                                 }
                                 r.instance = Handle<GameObject>(created);
                                 // The hook is optional; the info, hint and test screens pass
                                 // none. The two coupon and welcome hooks and the social one use
                                 // it to deal with their one-time flags.
                                 if (onMade) (hub->*onMade)(*created);
                             });
}

// A menu without a MenuController is simply left switched on, which ShowRouted has already done.
void CanvasManager::OnShowCallShowMenu(GameObject& menu) {
    if (auto* m = menu.GetComponent<MenuController>()) m->ShowMenu();
}

void CanvasManager::OnShowSettings(GameObject& menu) {
    // The settings menu gets its way back to the HUD before ShowMenu runs, so the link is already
    // there if showing the menu needs it.
    if (auto* settings = menu.GetComponent<SettingMenuController>()) settings->canvasMgrInstance = Handle<CanvasManager>(this);
    OnShowCallShowMenu(menu);
}

void CanvasManager::OnShowShop(GameObject& menu) {
    // Prices and the shop badge are refreshed after the menu is shown, and at each opening, since
    // the same shop object is reused.
    OnShowCallShowMenu(menu);
    if (auto* shop = menu.GetComponent<ShopMenuController>()) shop->UpdatePrice();
    UpdateShopMenuNotifButton();
}

void CanvasManager::OnShowUpgrade(GameObject&) {
    // Only the first opening writes the preference; afterwards the member answers without a write.
    if (hasSeenUpgradeMenu) return;
    hasSeenUpgradeMenu = true;
    Prefs::Instance().SetFlag(kSeenUpgradeMenuPref, true);
}

void CanvasManager::OnPressDailySpinButton() {
    // This menu only clicks and does not enter menu mode, so a failed opening has no mode to take
    // back.
    OpenByAddress(&CanvasManager::dailySpinInstance, dailySpinAddressable, dailySpinTransform, Sounds::Tap,
                  &CanvasManager::OnShowNothing, "daily spin");
}

void CanvasManager::OnPressShopMenuButton() {
    OpenByAddress(&CanvasManager::shopMenuInstance, marketplaceMenuAddressable, belowCashHUDTransform,
                  Sounds::TapAndMenuMode, &CanvasManager::OnShowShop, "shop");
}

void CanvasManager::ShowCreditMenu() {
    OpenByAddress(&CanvasManager::creditMenuInstance, creditMenuAddressable, betweenBelowAndAboveTransform,
                  Sounds::None, &CanvasManager::OnShowCallShowMenu, "credits");
}

void CanvasManager::OnPressUpgradeButton() {
    OpenByAddress(&CanvasManager::upgradeMenuInstance, upgradeMenuAddressable, belowCashHUDTransform,
                  Sounds::TapAndMenuMode, &CanvasManager::OnShowUpgrade, "upgrade");
}

void CanvasManager::OnPressSettingMenuButton() {
    OpenByAddress(&CanvasManager::settingMenuInstance, settingMenuAddressable, belowCashHUDTransform,
                  Sounds::TapAndMenuMode, &CanvasManager::OnShowSettings, "settings");
}

void CanvasManager::OnPressDailyChecklistButton() {
    OpenByAddress(&CanvasManager::dailyChecklistInstance, dailyChecklistAddressable, belowCashHUDTransform,
                  Sounds::Tap, &CanvasManager::OnShowNothing, "daily checklist");
}

void CanvasManager::OpenEventMenu(MenuRoute CanvasManager::*route, const AssetAddress& address,
                                  const Handle<GameObject>& buttonObj, const char* what) {
    // An index of 0 means that no button was ever assigned, and then the menu may open freely. A
    // handle that was assigned but whose object is gone, or is switched off, blocks the opening.
    // So an index of 0 opens, and an index of 5 with a hidden object does not.
    if (buttonObj.Id().index != 0) {
        // The opener does nothing while its button is hidden.
        GameObject* o = buttonObj.Get();
        if (!o || !o->ActiveSelf()) return;
    }
    OpenByAddress(route, address, belowCashHUDTransform, Sounds::TapAndMenuMode, &CanvasManager::OnShowCallShowMenu, what);
}

void CanvasManager::OnPressEventValButton() {
    OpenEventMenu(&CanvasManager::valMenuInstance, valMenuAddressable, valButtonObj, "Valentine event");
}

void CanvasManager::OnPressEventAnnivButton() {
    OpenEventMenu(&CanvasManager::annivMenuInstance, annivMenuAddressable, annivButtonObj, "anniversary event");
}

void CanvasManager::OnPressEventCNYButton() {
    OpenEventMenu(&CanvasManager::cnyMenuInstance, cnyMenuAddressable, cnyButtonObj, "lunar new year event");
}

void CanvasManager::OnPressEventEasButton() {
    OpenEventMenu(&CanvasManager::easMenuInstance, easMenuAddressable, easButtonObj, "Easter event");
}

void CanvasManager::OnPressEventChristmasButton() {
    OpenEventMenu(&CanvasManager::christMenuInstance, christMenuAddressable, christButtonObj, "Christmas event");
}

void CanvasManager::OnPressEventHalButton() {
    OpenEventMenu(&CanvasManager::halMenuInstance, halMenuAddressable, halButtonObj, "Halloween event");
}

void CanvasManager::OnPressManageMenuButton() {
    OpenFromTemplate(manageMenuInstance, manageMenuPrefab, belowCashHUDTransform ? &belowCashHUDTransform->transform : nullptr,
                     Sounds::TapAndMenuMode, &CanvasManager::OnShowNothing, "manage");
}

// Uses the same route as the manage button, so both show one and the same menu object. There is no
// click sound, because nobody pressed anything.
void CanvasManager::ShowWelcomeBackManageMenu() {
    const bool outer = openingByItself_;
    // Set by hand because OpenByItself accepts only openers without arguments. The earlier value
    // is restored right after the opening, for the reason given there.
    openingByItself_ = true;
    OpenFromTemplate(manageMenuInstance, manageMenuPrefab, belowCashHUDTransform ? &belowCashHUDTransform->transform : nullptr,
                     Sounds::MenuMode, &CanvasManager::OnShowNothing, "manage");
    openingByItself_ = outer;
    GameObject* menu = manageMenuInstance.instance.Get();
    if (auto* manage = menu ? menu->GetComponent<ManageMenuController>() : nullptr) manage->ChangeTitleToWelcomeBack();
}

// The bool is ignored. The level and progress are applied after the opening on each call, so a
// reused screen does not keep the values of the last one.
void CanvasManager::ShowPlayerRankMenu(float progress, bool, int level) {
    OpenFromTemplate(playerRankInstance, playerRankPrefab, belowCashHUDTransform ? &belowCashHUDTransform->transform : nullptr,
                     Sounds::MenuMode, &CanvasManager::OnShowNothing, "rank");
    GameObject* screen = playerRankInstance.instance.Get();
    if (auto* rank = screen ? screen->GetComponent<PlayerRankScreenController>() : nullptr)
        rank->UpdatePlayerLevelTo(level, progress);
}

void CanvasManager::OnPressROButton() {
    OpenFromTemplate(rollingOfferInstance, rollingOfferPrefab,
                     belowCashHUDTransform ? &belowCashHUDTransform->transform : nullptr, Sounds::None,
                     &CanvasManager::OnShowNothing, "rolling offer");
}

void CanvasManager::OnPressHatButton() {
    // Must be read before the opening, which fills the route and would make the screen look old.
    const bool first = !hatShopObj.instance;
    OpenFromTemplate(hatShopObj, customiseScreenPrefab, nullptr, Sounds::TapAndMenuMode, &CanvasManager::OnShowNothing,
                     "customise");
    GameObject* screen = hatShopObj.instance.Get();
    // If the screen could not be made, the method ends before it hides the world canvas and the
    // HUD; otherwise the player would be left with neither.
    if (!screen) return;
    if (first) {
        CameraController* rig = Rig();
        // The search includes inactive children. The camera is linked only when the screen is
        // first created; later openings reuse the link.
        if (auto* canvas = screen->GetComponentInChildren<Canvas>(true); canvas && rig)
            canvas->worldCamera = Handle<Camera>(rig->GetComponent<Camera>());
    }
    // The screen is kept between openings while the player's cash goes on changing, so the text is
    // refreshed each time.
    if (auto* customise = screen->GetComponent<CustomiseScreenController>()) customise->UpdateCashText();
    GameManager::TurnOffWorldCanvas();
    // Switches off the HUD itself, this component's own object. The hat screen was created with no
    // parent, so it is not switched off along with it.
    gameObject().SetActive(false);
}

// Has no effect until the hat screen has been created; the index is not remembered for later.
void CanvasManager::UpdateHatPreference(int index) {
    GameObject* screen = hatShopObj.instance.Get();
    if (auto* customise = screen ? screen->GetComponent<CustomiseScreenController>() : nullptr) customise->SetPreferredHat(index);
}

// One info screen is reused for all messages, so a new text replaces the one still showing. The
// save-failed callback set in Awake also ends here.
void CanvasManager::ShowInfoScreen(std::string_view title, std::string_view bodyMessage) {
    OpenFromTemplate(infoScreen, infoScreenPrefab, AboveLayer(), Sounds::None, &CanvasManager::OnShowNothing, "info");
    GameObject* screen = infoScreen.instance.Get();
    auto* content = screen ? screen->GetComponent<PurchaseResultScreen>() : nullptr;
    if (content) {
        content->UpdateContent(title, bodyMessage);
        return;
    }
    // Without the screen the player cannot see it; the log keeps what it would have said.
    Log::Warning(Format("{0}: {1}", title, bodyMessage));
}

void CanvasManager::OnPressCouponOrCashButton() { OnPressShopMenuButton(); }

void CanvasManager::OnPressPauseButton() {
    // The current time scale decides the direction: 0 means the game stands still and is resumed,
    // any other value means it runs and is paused.
    if (Time::TimeScale() != 0) GameManager::PauseGame();
    else GameManager::ResumeGame();
}

void CanvasManager::OnPressRestartGameOnlyButton() {
    SoundManager::PlayTapSfx();
    GameManager::RestartGameOnly(0);
}

// The created menu is not kept in a route, so each call makes another copy.
void CanvasManager::ShowMenuFromPrefab(const GameObject& menuPrefab) {
    Instantiate(menuPrefab, belowCashHUDTransform ? &belowCashHUDTransform->transform : nullptr);
}

// The method is named by text, which has to match the name bound in RegisterMethods.
void CanvasManager::OpenUpgradeMenuIn(float delay) { Invoke("OnPressUpgradeButton", delay); }

void CanvasManager::ShowCarousel() {
    // Two calls in three open the shop: index 0 and 1 open it, 2 does not, 3 opens it again. The
    // index also moves on at a skipped turn and is saved, so the rhythm survives a restart.
    if (carouselIndex % 3 != 2) OpenByItself(&CanvasManager::OnPressShopMenuButton);
    ++carouselIndex;
    Prefs::Instance().SetInt(kCarouselPref, carouselIndex);
}

// ================================================================ One-shot screens

namespace {
// Only the second and third mart have this pop-up. Null tells the callers that the scene has none
// and that no flag should be read or written.
const char* SocialKey(MySceneType scene) {
    return scene == MySceneType::Store2 ? "HasSeenMart2PopUp" : scene == MySceneType::Store3 ? "HasSeenMart3PopUp" : nullptr;
}
constexpr const char* kCouponGivenPref = "HasReceivedCoupon";
}  // namespace

// The flag is written by OnMadeSocialPopUp, once the pop-up really exists. If the content is
// missing or the load fails, the flag stays unset and the next start tries again.
void CanvasManager::CheckShouldPopUpSocial() {
    const char* key = SocialKey(sceneType);
    if (!key || Prefs::Instance().GetFlag(key, false)) return;
    OpenOneShot(&CanvasManager::socialPopUp, socialPopUpAddressable, "social pop-up", &CanvasManager::OnMadeSocialPopUp);
}

// Works like the social pop-up, but the finished screen may take charge of the flag itself; see
// HandOverOneTimeFlag.
void CanvasManager::UpdateWelcomeMartScreen() {
    const char* key = WelcomeKey(sceneType);
    if (!key || Prefs::Instance().GetFlag(key, false)) return;
    OpenOneShot(&CanvasManager::welcomeMartScreen, welcomeMartAddressable, "welcome-mart",
                &CanvasManager::OnMadeWelcomeMart);
}

void CanvasManager::CheckShouldGiveCoupon() {
    if (Prefs::Instance().GetFlag(kCouponGivenPref, false)) return;
    // OpenOneShot makes the same test, but too late for this method: without it the player's
    // controls would be reset again while the giveaway is already loading or open.
    if (couponGiveaway.loading || couponGiveaway.instance) return;  // already on its way or open
    // The controls are reset before the load begins, so the player is not still moving when the
    // screen appears.
    if (PlayerHumanController* player = Player()) player->ResetControlForMenu();
    OpenOneShot(&CanvasManager::couponGiveaway, couponGiveawayAddressable, "coupon giveaway",
                &CanvasManager::OnMadeCouponGiveaway);
}

void CanvasManager::OnMadeSocialPopUp(GameObject&) {
    // Its rewards are kept per page by the pop-up itself; being shown is what counts here.
    if (const char* key = SocialKey(sceneType)) Prefs::Instance().SetFlag(key, true);
}

void CanvasManager::OnMadeWelcomeMart(GameObject& screen) {
    if (const char* key = WelcomeKey(sceneType)) HandOverOneTimeFlag(screen, key);
}

void CanvasManager::OnMadeCouponGiveaway(GameObject& screen) { HandOverOneTimeFlag(screen, kCouponGivenPref); }

void CanvasManager::HandOverOneTimeFlag(GameObject& screen, const char* key) {
    // A screen with an UpdateScreenController receives the name of the flag, and the flag is not
    // set here.
    if (auto* reward = screen.GetComponent<UpdateScreenController>()) {
        reward->oneTimeFlag = key;
        return;
    }
    // A screen without that controller cannot look after the flag, so being created counts as
    // seen. Otherwise it would come back at each start.
    Prefs::Instance().SetFlag(key, true);
}

void CanvasManager::ShowInfoFromInfoButton() {
    OpenOneShot(&CanvasManager::infoFromInfoButton, infoButtonAddressable, "booster info");
}

// No flag is involved, so the hint may be shown again once the earlier one has been destroyed.
void CanvasManager::ShowHintMenuScreen() {
    OpenOneShot(&CanvasManager::hintMenuScreen, hintMenuAddressable, "trash-bin hint");
}

void CanvasManager::UpdateEventButton() {
    const auto start = DateTime::Parse(easStartDate, kEventDatePattern);
    const auto end = DateTime::Parse(easEndDate, kEventDatePattern);
    // With either date unreadable it is impossible to say whether the event runs, so the button is
    // hidden and the dates are logged.
    if (!start || !end) {
        Log::Warning("CanvasManager: unreadable Easter dates " + easStartDate + " / " + easEndDate);
        SetShown(easButtonObj, false);
        return;
    }
    // Taken once, so that the start and the end are compared with the same moment. The truncation
    // below makes the event begin slightly early: 0.6 seconds before the start gives 0 and counts
    // as started, while 1.5 seconds gives 1 and does not.
    const DateTime now = TimeManager::Now();
    // Whole seconds until the start, as the day/hour/minute/second parts of the difference add up.
    const bool started = std::trunc(start->SecondsSince(now)) < 1;
    // The end is exclusive: when the remaining time is exactly 0 the hats are no longer switched
    // on.
    if (started && end->SecondsSince(now) > 0)
        if (HatManager* hats = HatManager::instance.Get()) hats->SetEasterOn();
    SetShown(easButtonObj, started);
}

namespace {
// Gives null both for a missing holder and for a holder without the controller; the five timer
// getters below turn that into 0 seconds.
const BoosterAdsController* BoostersOn(const Handle<GameObject>& holder) {
    const GameObject* obj = holder.Get();
    return obj ? obj->GetComponent<BoosterAdsController>() : nullptr;
}
}  // namespace

float CanvasManager::GetCashBoosterTimer() const {
    const BoosterAdsController* b = BoostersOn(boosterAdsIntance);
    return b ? b->GetCashBoosterTimer() : 0;
}

float CanvasManager::GetPlayerBoosterTimer() const {
    const BoosterAdsController* b = BoostersOn(boosterAdsIntance);
    return b ? b->GetPlayerBoosterTimer() : 0;
}

float CanvasManager::GetWorkerBosterTimer() const {
    const BoosterAdsController* b = BoostersOn(boosterAdsIntance);
    return b ? b->GetWorkerBosterTimer() : 0;
}

float CanvasManager::GetCustomerBoosterTimer() const {
    const BoosterAdsController* b = BoostersOn(boosterAdsIntance);
    return b ? b->GetCustomerBoosterTimer() : 0;
}

float CanvasManager::GetMachineBoosterTimer() const {
    const BoosterAdsController* b = BoostersOn(boosterAdsIntance);
    return b ? b->GetMachineBoosterTimer() : 0;
}

void CanvasManager::CheckBoosterTimer() {
    // The boosters travel kept restart here for exactly their remaining time; without a booster controller
    // the kept seconds stay in GameSingleton, so none is lost.
    GameObject* holder = boosterAdsIntance.Get();
    BoosterAdsController* boosters = holder ? holder->GetComponent<BoosterAdsController>() : nullptr;
    if (!boosters) return;
    // One row per booster: where its kept seconds are read, where they are written, and which
    // method starts it. The three parts of a row must belong to the same booster, or time would
    // pass from one to another.
    struct Kept {
        float (*get)();
        void (*set)(float);
        void (BoosterAdsController::*start)(float);
    };
    const Kept kept[] = {
        {&GameSingleton::GetPlayerBoosterRemainingTimer, &GameSingleton::SetPlayerBoosterRemainingTimer,
         &BoosterAdsController::RewardPlayerBooster},
        {&GameSingleton::GetMachineBoosterRemainingTimer, &GameSingleton::SetMachineBoosterRemainingTimer,
         &BoosterAdsController::RewardMachineBooster},
        {&GameSingleton::GetWorkerBoosterRemainingTimer, &GameSingleton::SetWorkerBoosterRemainingTimer,
         &BoosterAdsController::RewardWorkerBooster},
        {&GameSingleton::GetCustomerBoosterRemainingTimer, &GameSingleton::SetCustomerBoosterRemainingTimer,
         &BoosterAdsController::RewardCustomerBooster},
        {&GameSingleton::GetCashRevBoosterRemainingTimer, &GameSingleton::SetCashRevBoosterRemainingTimer,
         &BoosterAdsController::RewardCashBooster},
    };
    for (const Kept& k : kept) {
        const float seconds = k.get();
        // Written as a negated comparison so that a NaN is skipped as well as zero and negative
        // values.
        if (!(seconds > 0)) continue;
        (boosters->*k.start)(seconds);
        // Cleared as soon as the booster has been started, so another run of this method cannot
        // grant the same seconds twice.
        k.set(0);
    }
}

// ================================================================ Travel

MySceneType CanvasManager::NextMartOf(MySceneType scene) {
    // A scene that is not in the table leads back to the first mart.
    const MartEntry* mart = MartTable::Instance().Find(scene);
    return mart ? mart->next : MySceneType::Store1;
}

// Depends on sceneType, so it gives the right mart only after the first step of Start. The trip
// goes without the car sound.
bool CanvasManager::GoToNextMart() { return LoadScene(static_cast<int>(NextMartOf(sceneType)), false); }

// True means that the trip has begun, not that the scene has loaded: the fade is still running
// when this returns. False means the player stays where they are. The checks that can refuse come
// before the overlay and the booster times are touched, so a refused trip leaves those as they
// were.
bool CanvasManager::LoadScene(int sceneTypeToLoad, bool shouldPlayCarSFX) {
    // An index outside the build would leave the player on a loading screen that never ends.
    if (sceneTypeToLoad < static_cast<int>(MySceneType::Store1) || sceneTypeToLoad > static_cast<int>(MySceneType::CityMap)) {
        Log::Error(Format("CanvasManager: no scene with build index {0} to travel to", sceneTypeToLoad));
        return false;
    }
    // Two presses within the fade would start two loads and save twice.
    if (travelling_) {
        Log::Warning(Format("CanvasManager: a trip is already under way; build index {0} ignored", sceneTypeToLoad));
        return false;
    }
    PlayerHumanController* player = Player();
    if (shouldPlayCarSFX && player) SoundManager::PlayCarDrivingAway(player->transform().Position());
    // Done before the save on purpose of order: if the save fails and the player stays, the world
    // sounds are on again and play can go on.
    SoundManager::GameIsInGameplayMode();
    GameManager* gm = Gm();
    // With no progress manager there is nothing to save, and the trip goes ahead.
    ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    // A failed save would be hidden under the loading screen and the play since the last save lost with
    // the scene: the player stays, with the "Save Failed" screen, and can try again.
    if (pm && !pm->SaveGame()) {
        Log::Warning(Format("CanvasManager: the trip to build index {0} stopped: the game could not be saved",
                            sceneTypeToLoad));
        return false;
    }
    // Set only after the last check that can refuse. Setting it before the save would make a
    // failed save block each later attempt.
    travelling_ = true;

    Image* overlay = mainOverlay.Get();
    // The colour is chosen in three stages: the destination's entry in the list, else the
    // overlay's present colour, else a default Color when there is no overlay either.
    Color colour = overlay ? overlay->color : Color{};
    if (static_cast<size_t>(sceneTypeToLoad) < loadingScreenBackgroundColor.size())
        colour = loadingScreenBackgroundColor[static_cast<size_t>(sceneTypeToLoad)];

    // The timers live with the booster controller of this scene, so what remains is copied into
    // GameSingleton before the scene goes. CheckBoosterTimer starts the boosters again from there
    // in the next one.
    GameSingleton::SetCustomerBoosterRemainingTimer(GetCustomerBoosterTimer());
    GameSingleton::SetWorkerBoosterRemainingTimer(GetWorkerBosterTimer());
    GameSingleton::SetPlayerBoosterRemainingTimer(GetPlayerBoosterTimer());
    GameSingleton::SetMachineBoosterRemainingTimer(GetMachineBoosterTimer());
    GameSingleton::SetCashRevBoosterRemainingTimer(GetCashBoosterTimer());

    Handle<CanvasManager> self(this);
    // The callback holds its own copies and a handle to the HUD, because it runs after the fade,
    // when this method has long returned.
    auto then = [self, sceneTypeToLoad, colour] {
        if (CanvasManager* hud = self.Get()) hud->PutUpLoadingScreen(sceneTypeToLoad, colour);
    };
    if (overlay) {
        overlay->gameObject().SetActive(true);
        // Starts fully transparent in the target colour; the tween below raises only the alpha,
        // from 0 to 1.
        overlay->color = Color{colour.r, colour.g, colour.b, 0};
        Handle<Image> image(overlay);
        // The tween reaches the image through a handle on each update, so an image destroyed in
        // mid-fade is skipped. The trip goes on from OnComplete.
        Tween::Float(0, 1, kTravelFadeSeconds, [image](float a) {
            if (Image* i = image.Get()) i->color.a = a;
        })->OnComplete(then);
    } else {
        // With no overlay to fade, the same wait is kept, so the loading screen appears after an
        // equal time either way.
        Tween::DelayedCall(kTravelFadeSeconds, then);
    }
    return true;
}

// The second half of the trip, run after the fade. The loading screen is created with no parent,
// so it remains when the HUD switches itself off at the end.
void CanvasManager::PutUpLoadingScreen(int sceneTypeToLoad, Color colour) {
    const GameObject* tpl = loadingMenuPrefab.Get();
    GameObject* made = tpl ? Instantiate(*tpl) : nullptr;
    LoadingScreenController* screen = made ? made->GetComponent<LoadingScreenController>() : nullptr;
    if (screen) {
        CameraController* rig = Rig();
        screen->SetCamera(rig ? rig->GetMainCam() : nullptr);
        made->SetActive(true);
        // The alpha is forced to 1 whatever the list says. The fade ended in this same colour at
        // full strength, so the change from overlay to loading screen does not show.
        screen->SetBackgroundColorTo(Color{colour.r, colour.g, colour.b, 1});
        screen->LoadSceneWithIndex(sceneTypeToLoad, true);
    } else {
        // Without its screen the trip still ends in the next scene rather than in a mart with no HUD.
        Log::Error("CanvasManager: loadingMenuPrefab is not a loading screen; loading build index " +
                   std::to_string(sceneTypeToLoad) + " directly");
        if (made) ::Destroy(made);
        GameManager::LoadScene(sceneTypeToLoad);
    }
    // Stops tweens still running, among them endless ones such as the upgrade button's pulse,
    // before their targets go with the scene.
    Tween::KillAll(false);
    GameManager::TurnOffWorldCanvas();
    // Comes last because it switches off the object this method is running on, after the loading
    // screen has taken over.
    gameObject().SetActive(false);
}

void CanvasManager::CheckABMode() {
    // One preference governs the four test objects. OnPressCashButton reads the same flag again,
    // because it can also be called by name.
    const bool on = Prefs::Instance().GetFlag("ABMode", false);
    for (const auto* h : {&abButtonObj, &ab2ButtonObj, &abStatusObj, &ab2StatusObj}) SetShown(*h, on);
}

// ================================================================ Money burst

CanvasManager::BurstTier CanvasManager::CashBurstTier(int cashAmount) {
    // The tests run from the largest limit down, and each limit belongs to the higher tier. 4999
    // gets 20 icons and size 95, while 5000 gets 30 icons and size 110.
    if (cashAmount >= 10000) return {3, 40, 120};
    if (cashAmount >= 5000) return {2, 30, 110};
    if (cashAmount >= 1000) return {1, 20, 95};
    return {0, 10, 80};
}

CanvasManager::BurstTier CanvasManager::CouponBurstTier(int couponAmount) {
    if (couponAmount >= 150) return {3, 40, 120};
    if (couponAmount >= 70) return {2, 30, 110};
    // Below 70 one icon flies per coupon, up to ten: 4 coupons give 4 icons and 25 give 10. The
    // lower bound keeps a negative amount from asking for a negative number of icons.
    return {0, std::clamp(couponAmount, 0, 10), 80};
}

void CanvasManager::ShowCashExplosion(int cashAmount) { Burst(cashAmount, CashBurstTier(cashAmount), false); }

void CanvasManager::ShowCouponExplosion(int couponAmount) {
    Burst(couponAmount, CouponBurstTier(couponAmount), true);
}

// Shows a gain as one growing text and a stream of icons that fly to the matching counter. Cash
// and coupons share this code and differ only in their pools, their targets and the tier passed
// in. It changes no balance and no counter text.
void CanvasManager::Burst(int amount, const BurstTier& tier, bool coupon) {
    PlayerHumanController* player = Player();
    SoundManager::PlayCashBurst(player ? player->transform().Position() : Vec3::Zero(), tier.sound);

    CashTMPController* text = coupon ? GetPooledCouponTMP() : GetPooledCashTMP();
    (coupon ? couponTMP : cashTMP) = Handle<CashTMPController>(text);
    // Without a text template the amount is left out, but the icons still fly.
    if (text) {
        text->SetTextAndFontSize(Format("+{0}", amount), tier.fontSize);
        // A reused text may still be under a tween from its last showing, which would overwrite
        // the zero scale set next.
        Tween::KillTweensOf(text->transform());
        text->transform().SetLocalScale(Vec3::Zero());
        text->PlayScaleSequence();
    }

    const Handle<GameObject>& target = coupon ? couponAnimTransform : cashAnimTransform;
    const Handle<RectTransform>& counter = coupon ? couponHUDRT : cashHUDRT;
    GameObject* flyParent = target.Get();
    const Vec2 landing = counter ? counter->AnchoredPosition() : Vec2{};
    for (int i = 0; i < tier.icons; ++i) {
        CashImageController* icon = coupon ? GetPooledCouponImage() : GetPooledCashImage();
        // An icon that cannot be made now would fail again on each remaining turn, so the loop
        // ends and the log gets one error, not forty.
        if (!icon) break;
        (coupon ? tempCoupon : tempCash) = Handle<CashImageController>(icon);
        // Being active is what marks an icon as taken. Without this the next turn of the loop
        // would be handed the same icon again.
        icon->gameObject().SetActive(true);
        icon->rectTransform().SetAnchoredPosition({0, 0});
        icon->transform().SetLocalScale(Vec3::Zero());
        // Each icon waits one kIconStagger longer than the one before, beginning with no wait for
        // the first, so they leave as a stream. Without a target object the icons fly in the layer
        // above the counters.
        icon->MoveToWithDelay(flyParent ? &flyParent->transform : AboveLayer(), landing, static_cast<float>(i) * kIconStagger,
                              kIconWait);
    }
}

// Falls back to the HUD's own transform, so the result is never null and callers pass it on
// unchecked.
Transform* CanvasManager::AboveLayer() const {
    GameObject* layer = aboveCashHUDTransform.Get();
    return layer ? &layer->transform : &transform();
}

CashTMPController* CanvasManager::PooledText(std::vector<Handle<CashTMPController>>& pool,
                                             const Handle<CashTMPController>& prefab) {
    // A switched-off text is a free one. It is switched on before it is returned, and a newly made
    // text as well, so the caller always receives an active text.
    for (const auto& h : pool)
        if (CashTMPController* t = h.Get(); t && !t->gameObject().ActiveSelf()) {
            t->gameObject().SetActive(true);
            return t;
        }
    const CashTMPController* original = prefab.Get();
    if (!original) {
        Log::Error("CanvasManager: no template for the burst text");
        return nullptr;
    }
    GameObject* made = Instantiate(original->gameObject(), AboveLayer());
    auto* text = made ? made->GetComponent<CashTMPController>() : nullptr;
    if (!text) return nullptr;
    made->SetActive(true);
    // The pool grows only when no member is free, so its size follows the largest number of texts
    // shown at once.
    pool.emplace_back(text);
    return text;
}

CashImageController* CanvasManager::PooledIcon(std::vector<Handle<CashImageController>>& pool,
                                               const Handle<CashImageController>& prefab) {
    // Works like PooledText with one difference to keep in mind: the icon is returned switched
    // off, and the caller must switch it on before asking for the next.
    for (const auto& h : pool)
        if (CashImageController* icon = h.Get(); icon && !icon->gameObject().ActiveSelf()) {
            // An icon may have been moved under the fly target on its last trip, so it is brought
            // back to the upper layer before its position is reset by Burst.
            icon->transform().SetParent(AboveLayer(), true);
            return icon;
        }
    const CashImageController* original = prefab.Get();
    if (!original) {
        Log::Error("CanvasManager: no template for the burst icon");
        return nullptr;
    }
    GameObject* made = Instantiate(original->gameObject(), AboveLayer());
    auto* icon = made ? made->GetComponent<CashImageController>() : nullptr;
    if (!icon) return nullptr;
    // Keeps a new icon in the same state as a reused one: switched off until Burst takes it.
    made->SetActive(false);
    pool.emplace_back(icon);
    tempCash2 = Handle<CashImageController>(icon);
    return icon;
}

CashTMPController* CanvasManager::GetPooledCashTMP() { return PooledText(cashTMPList, cashTMPPrefab); }

// Coupons have pools of their own because their pieces come from other prefabs; a shared pool
// would hand out the wrong picture.
CashTMPController* CanvasManager::GetPooledCouponTMP() { return PooledText(couponTMPList, couponTMPPrefab); }

CashImageController* CanvasManager::GetPooledCashImage() { return PooledIcon(cashImageList, cashImagePrefab); }

CashImageController* CanvasManager::GetPooledCouponImage() { return PooledIcon(couponImageList, couponImagePrefab); }

// ================================================================ Pop-ups, badges and glue; upgrades and the XP bar

void CanvasManager::UpdateUpgradeButtonNotif() {
    MyMenuButton* b = upgradeMenuButton.Get();
    if (!b) return;
    // The badge is on while at least one of the two pages is marked unseen. A flag that was never
    // written reads as true, meaning seen, so a new player gets no badge until something stores
    // false.
    const Prefs& prefs = Prefs::Instance();
    if (!prefs.GetFlag(UpgradeMenuController::kSeenFactoryPref, true) ||
        !prefs.GetFlag(UpgradeMenuController::kSeenWorkerPref, true))
        b->TurnOnNotif();
    else
        b->TurnOffNotif();
}

// A slightly larger pulse than the one in ShowUpgradeButtonAndArrow, and it neither shows the
// button nor touches the arrow. StopAnimatingUpgradeButton ends this one too.
void CanvasManager::AnimateUpgradeButton() {
    if (MyMenuButton* b = upgradeMenuButton.Get()) {
        Tween::KillTweensOf(b->transform());
        Tween::Scale(b->transform(), kUpgradeAnimateScale, kUpgradePulseSeconds)
            ->SetEase(Ease::Linear)
            ->SetLoops(-1, LoopType::Yoyo);
    }
}

void CanvasManager::TurnOnPhoneButtonNotif() {
    if (MyMenuButton* b = phoneOrderButton.Get()) b->TurnOnNotif();
}

void CanvasManager::TurnOffPhoneButtonNotif() {
    if (MyMenuButton* b = phoneOrderButton.Get()) b->TurnOffNotif();
}

void CanvasManager::UpdatePhoneButtonNotif() { SoundManager::PlayTapSfx(); }

void CanvasManager::OnPressBackFromLocationMenuButton() { SoundManager::PlayTapSfx(); }

// The holder is hidden again when the order ends, either in PhoneOrderExpired or in
// CompletePhoneOrder.
void CanvasManager::TurnOnPhoneMenuButton() { SetShown(phoneOrderHolderObj, true); }

// Returns the menu of the current order, creating it on first use, or null when there is no
// template. It does not show the menu or move the camera; both callers do that themselves.
GameObject* CanvasManager::MakePhoneOrderMenu() {
    if (GameObject* made = phoneOrderMenu.instance.Get()) return made;
    const GameObject* original = phoneOrderMenuPrefab.Get();
    if (!original) {
        Refuse("CanvasManager: no template for the phone-order menu");
        return nullptr;
    }
    // A forgotten menu goes once its successor exists, so at most one is ever left behind.
    if (GameObject* old = retiredPhoneOrderMenu.Get()) Destroy(old);
    retiredPhoneOrderMenu.Reset();
    GameObject* made = Instantiate(*original, belowCashHUDTransform ? &belowCashHUDTransform->transform : nullptr);
    if (made) phoneOrderMenu.instance = Handle<GameObject>(made);
    return made;
}

// The camera moves only if the manager, the customers, the car and the camera rig are all there;
// otherwise it stays where it is.
void CanvasManager::FocusCameraOnCar() {
    GameManager* gm = Gm();
    CustomerManager* customers = gm ? gm->customerManagerInstance.Get() : nullptr;
    Transform* car = customers ? customers->GetCarTransform() : nullptr;
    CameraController* rig = Rig();
    if (car && rig) rig->FocusOnCarForPhoneOrder(*car);
}

void CanvasManager::OnPressPhoneOrderButton() {
    SoundManager::PlayTapSfx();
    // The main buttons go before it is known whether a menu can open, so the paths that fail have
    // to show them again.
    SetShown(masterButtonsHolder, false);
    GameManager* gm = Gm();
    CustomerManager* customers = gm ? gm->customerManagerInstance.Get() : nullptr;
    // The order menu opens only in the mart where the order's car appears. If the order belongs to
    // scene 3, a press in scene 3 opens it and a press in scene 5 opens the location menu instead.
    if (customers && gm && static_cast<int>(customers->phoneOrderSpawnSceneType) == gm->sceneIndex) {
        GameObject* menu = MakePhoneOrderMenu();
        if (!menu) {
            ShowMasterButtonsHolder();
            return;
        }
        menu->SetActive(true);
        FocusCameraOnCar();
        return;
    }
    OpenByAddress(&CanvasManager::phoneOrderLocationMenu, phoneOrderLocationAddressable, belowCashHUDTransform,
                  Sounds::None, &CanvasManager::OnShowNothing, "phone-order location");
    // A location menu that cannot open must not leave the HUD without its main buttons.
    if (!phoneOrderLocationMenu.instance && !phoneOrderLocationMenu.loading) ShowMasterButtonsHolder();
}

// The entry used by a car mat, which is itself ignored. Here the main buttons are hidden only
// after the menu exists, so a failure needs no repair and simply returns null. Unlike the button
// press, it also enters menu mode.
GameObject* CanvasManager::ShowPhoneOrderMenu(MatCar&) {
    GameObject* menu = MakePhoneOrderMenu();
    if (!menu) return nullptr;
    SetShown(masterButtonsHolder, false);
    FocusCameraOnCar();
    menu->SetActive(true);
    SoundManager::GameIsInMenuMode();
    return menu;
}

void CanvasManager::PhoneOrderExpired() {
    SetShown(phoneOrderHolderObj, false);
    if (GameObject* menu = phoneOrderMenu.instance.Get()) {
        menu->SetActive(false);
        // The old menu is hidden and remembered, not destroyed. MakePhoneOrderMenu removes it when
        // it builds the next one.
        retiredPhoneOrderMenu = phoneOrderMenu.instance;
    }
    // Letting go of the handle makes the next order start with a fresh menu in place of this one.
    phoneOrderMenu.instance.Reset();
    ShowMasterButtonsHolder();
    if (CameraController* rig = Rig()) rig->FocusBackOnPlayer();
}

// Ends an order that was fulfilled. It differs from PhoneOrderExpired in two points: the menu is
// not switched off here, and the customer manager is told to complete the car's order.
void CanvasManager::CompletePhoneOrder() {
    SetShown(phoneOrderHolderObj, false);
    // The menu closes itself; the HUD only lets go of it.
    if (phoneOrderMenu.instance) retiredPhoneOrderMenu = phoneOrderMenu.instance;
    phoneOrderMenu.instance.Reset();
    ShowMasterButtonsHolder();
    GameManager* gm = Gm();
    if (CustomerManager* customers = gm ? gm->customerManagerInstance.Get() : nullptr) customers->CompleteCarOrder();
    if (CameraController* rig = Rig()) rig->FocusBackOnPlayer();
}

void CanvasManager::ShowTipButtonForTransform(Transform& focus) {
    Handle<GameObject> h(&focus.gameObject());
    // A focus is listed once even if it is announced repeatedly, so one removal is enough to clear
    // it. New ones go to the end, which keeps the oldest in front for OnPressTipButton.
    if (std::find(focusTransformList.begin(), focusTransformList.end(), h) == focusTransformList.end())
        focusTransformList.push_back(h);
    SetShown(tipsButtonHolderObj, true);
}

void CanvasManager::RemoveFocusTransform(Transform& focus) {
    const Handle<GameObject> h(&focus.gameObject());
    // Runs from the back so that erasing an entry does not shift those still to be visited. The
    // test comes before the decrement: a list of three visits 2, 1, 0, and an empty list never
    // enters the loop, although the index is unsigned.
    for (size_t i = focusTransformList.size(); i-- > 0;)
        if (focusTransformList[i] == h) focusTransformList.erase(focusTransformList.begin() + static_cast<long>(i));
    // The button stays while any other focus is waiting.
    if (focusTransformList.empty()) SetShown(tipsButtonHolderObj, false);
}

// Points the camera at the focus that has been waiting longest. The list is not changed, so
// pressing again shows the same one until RemoveFocusTransform takes it out.
void CanvasManager::OnPressTipButton() {
    if (focusTransformList.empty()) return;
    GameObject* first = focusTransformList.front().Get();
    CameraController* rig = Rig();
    if (first && rig) rig->ImmediateHighlightFor(first->transform);
}

void CanvasManager::OnPressAB2Button() {
    SoundManager::PlayTapSfx();
    OpenOneShot(&CanvasManager::ab2Menu, ab2MenuAddressable, "second test");
}

void CanvasManager::ChangeABToRestartYourGame() {
    for (const auto* h : {&abTMP, &ab2TMP})
        if (Label* l = h->Get()) l->SetText("Relaunch Game to Test");
}

void CanvasManager::UpdateABInfoWithoutRestart() {
    // The two labels now name different test groups from those that StartTestLabels wrote at the
    // start.
    if (Label* l = abTMP.Get()) l->SetText(EnumName(MyVantor::ABInters_2_MinType));
    if (Label* l = ab2TMP.Get()) l->SetText(EnumName(MyVantor::ABMiscType));
}

void CanvasManager::OnPressCashButton() {
    SoundManager::PlayTapSfx();
    // The button is only on screen in test mode; a call by name outside it gives nothing, and a shipped
    // build has no cheats at all.
    if (!Prefs::Instance().GetFlag("ABMode", false)) return;
    if (!ABMenuController::CheatsAllowed()) {
        Log::Warning("CanvasManager: the test cash button works only in builds made for testing");
        return;
    }
    if (PlayerHumanController* player = Player()) player->GiveExtraCash(kTestCash, 0);
}

void CanvasManager::UpdateXpBarTo(int progressTo, int requirement, float progress, bool includeLevelUpgrade, int level) {
    GameObject* bar = xpInstance.Get();
    if (XPController* xp = bar ? bar->GetComponent<XPController>() : nullptr)
        xp->UpdateFillAmountTo(progressTo, requirement, progress, includeLevelUpgrade, level);
}

// ================================================================ Rolling offer

void CanvasManager::UnlockNextRollingOffer() {
    // Needs the panel to have been opened before, because only then does the route hold it. A
    // missing panel and a panel without its manager end in the same error.
    GameObject* panel = rollingOfferInstance.instance.Get();
    if (RollingOfferManager* chain = panel ? panel->GetComponent<RollingOfferManager>() : nullptr) chain->UnlockNextOffer();
    else Log::Error("CanvasManager: no rolling-offer panel to move on to its next step");
}

// ================================================================ Test mode

void CanvasManager::OnPressABMenuButton() {
    SoundManager::PlayTapSfx();
    OpenOneShot(&CanvasManager::abMenu, abMenuAddressable, "test menu");
}

// Follows the same one-shot rule as the test menu, but without the click sound.
void CanvasManager::OnPressABEventMartsButton() {
    OpenOneShot(&CanvasManager::abEventMarts, abEventMartsAddressable, "event-mart panel");
}
