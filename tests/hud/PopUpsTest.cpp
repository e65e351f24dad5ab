// The HUD's small screens as shipped, driven through real taps: the welcome and coupon gifts, the social
// pop-up, settings, credits, the info, booster-info and hint screens, and the hub's badges, tips and test
// buttons. One-time rewards are paid and saved at the claim, and only then marked as given.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "game/hud/CreditMenuController.h"
#include "game/hud/PurchaseResultScreen.h"
#include "game/hud/SettingMenuController.h"
#include "game/hud/SocialMenuController.h"
#include "game/hud/StatsMenuController.h"
#include "game/stations/MatCar.h"
#include "game/hud/UpdateScreenController.h"
#include "game/mart/ABMenuController.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/services/Device.h"
#include "platform/services/OnScreenKeyboard.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEvents.h"
#include "tests/hud/HudMart.h"

namespace {

class PopUpsTest : public ::testing::Test {
protected:
    // `cheapestMat` stands in for the open unlock mats' lowest price while the screens start.
    void Open(const std::string& scene, int index, int cheapestMat = 0) {
        Log::SetQuiet(true);
        mart.reset();
        engine = std::make_unique<Engine>();
        engine->CreateObject("SoundManager")->AddComponent<SoundManager>();  // the loading scene's
        mart = std::make_unique<HudMart>(*engine, scene, index);
        mart->withPlayer = true;
        mart->Open();
        mart->gm->progressManagerInstance->currentMartDoubleMaxIdleIncome = cheapestMat;
        engine->Step();  // screens made by address arrive
        engine->Step();  // and start
        // The daily spin opens by itself on its own top layer; it is put away to reach the screens below.
        if (GameObject* spin = mart->hub->dailySpinInstance.instance.Get()) spin->SetActive(false);
    }
    void TearDown() override {
        mart.reset();
        engine.reset();
        Log::SetQuiet(false);
    }
    PlayerHumanController& Player() const { return *mart->gm->playerHumanInstance.Get(); }
    GameObject& Child(GameObject& screen, const std::string& path) const {
        Transform* t = screen.transform.Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : screen;
    }
    std::string Text(GameObject& screen, const std::string& path) const {
        auto* l = Child(screen, path).GetComponent<Label>();
        return l ? l->text : "<no label>";
    }
    GameObject* Welcome() const { return mart->hub->welcomeMartScreen.instance.Get(); }

    AppTestEnv env;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HudMart> mart;
};

TEST_F(PopUpsTest, TheWelcomeScreenPaysItsMartsGiftAtTheClaimAndNeverShowsAgain) {
    // Guards against the welcome flag set before the screen exists (a closed app loses the gift for good),
    // and against the gift being offered again once it was paid.
    Open("Store2", 2);
    GameObject* screen = Welcome();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Text(*screen, "MartName"), "Cafe Mart");
    EXPECT_EQ(Text(*screen, "Amount"), "1000");
    EXPECT_FALSE(Prefs::Instance().GetFlag("HasBeenToMart2", false)) << "nothing is given yet";
    const int cash = Player().GetCashAmount();
    mart->Tap(Child(*screen, "ClaimButton"));
    EXPECT_EQ(Player().GetCashAmount(), cash + 1000);
    EXPECT_TRUE(Prefs::Instance().GetFlag("HasBeenToMart2", false));
    engine->Step();
    EXPECT_EQ(Welcome(), nullptr) << "the screen closes for good";

    env.Relaunch();
    Open("Store2", 2);
    EXPECT_EQ(Welcome(), nullptr);
    EXPECT_FALSE(mart->hub->welcomeMartScreen.loading);
    EXPECT_EQ(Player().GetCashAmount(), cash + 1000) << "the gift was saved with the claim";
}

TEST_F(PopUpsTest, AWelcomeScreenLeftUnclaimedIsOfferedAgainAfterARestart) {
    // Guards against the gift being lost when the app is closed before the claim.
    Open("Store3", 3);
    ASSERT_NE(Welcome(), nullptr);
    env.Relaunch();
    Open("Store3", 3);
    ASSERT_NE(Welcome(), nullptr);
    EXPECT_EQ(Text(*Welcome(), "Amount"), "2000");
}

TEST_F(PopUpsTest, AKillRightAfterTheClaimKeepsTheGiftAndItsFlagTogether) {
    // Guards against a reward credited only in memory (or a flag written without it) when the process dies
    // the moment the claim returns.
    Open("Store2", 2);
    const int cash = Player().GetCashAmount();
    mart.reset();
    engine.reset();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        env.Relaunch();
        Engine e;
        HudMart m(e, "Store2", 2);
        m.withPlayer = true;
        m.Open();
        e.Step();
        e.Step();
        if (GameObject* spin = m.hub->dailySpinInstance.instance.Get()) spin->SetActive(false);
        GameObject* screen = m.hub->welcomeMartScreen.instance.Get();
        if (!screen) _exit(2);
        Transform* claim = screen->transform.Find("ClaimButton");
        if (!claim) _exit(3);
        m.Tap(claim->gameObject());
        ::raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
    env.Relaunch();
    Open("Store2", 2);
    EXPECT_EQ(Player().GetCashAmount(), cash + 1000);
    EXPECT_TRUE(Prefs::Instance().GetFlag("HasBeenToMart2", false));
    EXPECT_EQ(Welcome(), nullptr);
}

TEST_F(PopUpsTest, DoublingWithCouponsSpendsOneAndPaysTwiceWithoutAVideo) {
    // Guards against doubling that plays a video although a coupon is held, spends more than one, or pays
    // the plain amount.
    Open("Store2", 2);
    Player().GiveExtraCoupon(2, 0);
    const int cash = Player().GetCashAmount();
    mart->Tap(Child(*Welcome(), "DoubleButton"));
    EXPECT_EQ(Player().GetCouponAmount(), 1);
    EXPECT_EQ(Player().GetCashAmount(), cash + 2000);
    EXPECT_TRUE(Prefs::Instance().GetFlag("HasBeenToMart2", false));
    EXPECT_FALSE(AdsSdk::Instance().IsVideoShowing());
}

TEST_F(PopUpsTest, DoublingWithNeitherCouponNorVideoLeavesThePlainClaim) {
    // Guards against a double request that pays nothing yet closes the screen, or pays without a video.
    Open("Store2", 2);
    AdsSdk::Instance().SetAvailable(false);
    const int cash = Player().GetCashAmount();
    mart->Tap(Child(*Welcome(), "DoubleButton"));
    ASSERT_NE(Welcome(), nullptr);
    EXPECT_EQ(Player().GetCashAmount(), cash);
    mart->Tap(Child(*Welcome(), "ClaimButton"));
    EXPECT_EQ(Player().GetCashAmount(), cash + 1000);
}

TEST_F(PopUpsTest, TheCouponGiftOpensOnceAndGivesThreeCouponsAtTheClaim) {
    // Guards against a second gift while the first is open, and against the flag being set without the
    // coupons.
    Open("Store1", 1);
    mart->hub->CheckShouldGiveCoupon();
    mart->hub->CheckShouldGiveCoupon();
    engine->Step();
    GameObject* gift = mart->hub->couponGiveaway.instance.Get();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(mart->ShownUnder(mart->hub->belowCashHUDTransform).size(), 1u);
    EXPECT_EQ(Text(*gift, "Amount"), "3");
    mart->Tap(Child(*gift, "ClaimButton"));
    EXPECT_EQ(Player().GetCouponAmount(), 3);
    EXPECT_TRUE(Prefs::Instance().GetFlag("HasReceivedCoupon", false));
    engine->Step();
    mart->hub->CheckShouldGiveCoupon();
    engine->Step();
    EXPECT_FALSE(mart->hub->couponGiveaway.instance);
    EXPECT_FALSE(mart->hub->couponGiveaway.loading);
}

TEST_F(PopUpsTest, TheSocialPopUpPaysEachPageOnceAtTheFirstPress) {
    // Guards against a page paid twice, a reward a second late (lost when the pop-up or the app closes),
    // and the link not opening on the second press.
    Open("Store2", 2, 250);
    GameObject* social = mart->hub->socialPopUp.instance.Get();
    ASSERT_NE(social, nullptr);
    EXPECT_TRUE(Prefs::Instance().GetFlag("HasSeenMart2PopUp", false));
    const int amount = social->GetComponent<SocialMenuController>()->cashAmount;
    ASSERT_GT(amount, 0);
    EXPECT_EQ(Text(*social, "Discord/Cash/Amount"), std::to_string(2 * amount));
    EXPECT_EQ(Text(*social, "Instagram/Cash/Amount"), std::to_string(amount));
    // The welcome screen came after it, on top: taken first.
    ASSERT_NE(Welcome(), nullptr);
    mart->Tap(Child(*Welcome(), "ClaimButton"));
    engine->Step();
    const int cash = Player().GetCashAmount();
    mart->Tap(Child(*social, "Discord"));
    EXPECT_EQ(Player().GetCashAmount(), cash + 2 * amount) << "paid at the press";
    EXPECT_TRUE(Child(*social, "Discord/Check").ActiveSelf());
    EXPECT_FALSE(Child(*social, "Discord/Cash").ActiveSelf());
    mart->Tap(Child(*social, "Discord"));
    mart->StepSeconds(1.5);
    EXPECT_EQ(Player().GetCashAmount(), cash + 2 * amount);
    const auto& urls = Device::Instance().OpenedUrls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], urls[1]);
    mart->Tap(Child(*social, "TikTok"));
    EXPECT_EQ(Player().GetCashAmount(), cash + 3 * amount);
    mart->Tap(Child(*social, "Close"));
    engine->Step();
    EXPECT_FALSE(mart->hub->socialPopUp.instance);
}

TEST_F(PopUpsTest, TheSettingsMenuShowsItsStateAndTheMusicSliderSwitchesTheMusic) {
    // Guards against a slider dragged to 0 that leaves the music icon on, volumes not stored on release,
    // and the music button not bringing the slider back to the last volume.
    Open("Store1", 1);
    mart->hub->OnPressSettingMenuButton();
    engine->Step();
    engine->Step();
    GameObject* menuObj = mart->hub->settingMenuInstance.instance.Get();
    ASSERT_NE(menuObj, nullptr);
    auto* menu = menuObj->GetComponent<SettingMenuController>();
    EXPECT_EQ(menu->canvasMgrInstance.Get(), mart->hub);
    EXPECT_EQ(Text(*menuObj, "Version"), "v1.6.0-0");
    EXPECT_TRUE(Child(*menuObj, "MusicOn").ActiveSelf());
    EXPECT_TRUE(Child(*menuObj, "VibrateOn").ActiveSelf());
    EXPECT_TRUE(Child(*menuObj, "JoystickDynamic").ActiveSelf());

    // Drag the music slider to its left end and let go.
    GameObject& sliderObj = Child(*menuObj, "MusicSlider");
    const UiRect r = sliderObj.GetComponent<RectTransform>()->ScreenRect();
    UiEvents& ui = UiEvents::Current();
    ui.PointerDown(r.Center());
    engine->Step();
    ui.PointerMove({r.Center().x - r.Width(), r.Center().y});
    engine->Step();
    EXPECT_FALSE(Child(*menuObj, "MusicOn").ActiveSelf());
    EXPECT_TRUE(Child(*menuObj, "MusicOff").ActiveSelf());
    ui.PointerUp({r.Center().x - r.Width(), r.Center().y});
    engine->Step();
    EXPECT_FLOAT_EQ(Prefs::Instance().GetFloat("MusicVolume", 1), 0);
    EXPECT_FALSE(SoundManager::IsMusicOn());

    // Half way, let go, then the button off and on again.
    ui.PointerDown(r.Center());
    engine->Step();
    ui.PointerUp(r.Center());
    engine->Step();
    auto* slider = sliderObj.GetComponent<Slider>();
    EXPECT_NEAR(slider->Value(), 0.5f, 0.02f);
    EXPECT_TRUE(Child(*menuObj, "MusicOn").ActiveSelf());
    mart->Tap(Child(*menuObj, "MusicOn"));
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    EXPECT_FALSE(SoundManager::IsMusicOn());
    mart->Tap(Child(*menuObj, "MusicOff"));
    EXPECT_NEAR(slider->Value(), 0.5f, 0.02f) << "the last music volume comes back";
    EXPECT_TRUE(SoundManager::IsMusicOn());

    mart->Tap(Child(*menuObj, "VibrateOn"));
    EXPECT_TRUE(Child(*menuObj, "VibrateOff").ActiveSelf());
    mart->Tap(Child(*menuObj, "JoystickDynamic"));
    EXPECT_TRUE(Child(*menuObj, "JoystickFixed").ActiveSelf());
    EXPECT_TRUE(Player().IsFixedJoystickOn());
    mart->Tap(Child(*menuObj, "Close"));
    EXPECT_FALSE(menuObj->ActiveSelf());
}

TEST_F(PopUpsTest, TheLinkButtonsOpenTheirPagesAndTheSupportMail) {
    // Guards against a link handed to anything but the platform's opener, and a mail without its subject.
    Open("Store1", 1);
    mart->hub->OnPressSettingMenuButton();
    engine->Step();
    engine->Step();
    GameObject* menuObj = mart->hub->settingMenuInstance.instance.Get();
    ASSERT_NE(menuObj, nullptr);
    for (const char* b : {"PrivacyPolicy", "TikTok", "Instagram", "Twitter", "Discord", "ContactUs"}) mart->Tap(Child(*menuObj, b));
    const auto& urls = Device::Instance().OpenedUrls();
    ASSERT_EQ(urls.size(), 6u);
    EXPECT_EQ(urls[4], "https://discord.gg/myplumbury");
    EXPECT_EQ(urls[5], SettingMenuController::SupportMailLink("support@plumbury-games.example", "v1.6.0-0", Device::Model()));
}

struct MailCase {
    const char* name;
    const char* address;
    const char* version;
    const char* model;
    const char* link;
};

class MailLinkTest : public ::testing::TestWithParam<MailCase> {};

TEST_P(MailLinkTest, TheSubjectAndBodyAreFormEncodedWithSpacesAsPercentTwenty) {
    // Guards against "+" for spaces (mail programs show them), an unescaped line break, or a raw "&".
    const MailCase& c = GetParam();
    EXPECT_EQ(SettingMenuController::SupportMailLink(c.address, c.version, c.model), c.link);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MailLinkTest,
    ::testing::Values(
        MailCase{"Plain", "help@example.com", "v1.6.0-0", "Linux x86_64",
                 "mailto:help@example.com?subject=My%20Plumbury%20-%20v1.6.0-0%20Linux%20x86_64&body=Dear%20Developer%2C%0D%0A"},
        MailCase{"SymbolsInTheModel", "a@b.c", "v2.0.1-3", "Phone+ & Co/5",
                 "mailto:a@b.c?subject=My%20Plumbury%20-%20v2.0.1-3%20Phone%2B%20%26%20Co%2F5&body=Dear%20Developer%2C%0D%0A"},
        MailCase{"Unicode", "a@b.c", "v1-0", "Café",
                 "mailto:a@b.c?subject=My%20Plumbury%20-%20v1-0%20Caf%C3%A9&body=Dear%20Developer%2C%0D%0A"}),
    [](const ::testing::TestParamInfo<MailCase>& info) { return info.param.name; });

struct PasswordCase {
    const char* name;
    const char* typed;
    bool on;
};

class CreditsPasswordTest : public PopUpsTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(CreditsPasswordTest, OnlyTheExactTestPasswordSwitchesTheTestModeOn) {
    // Guards against a text that merely holds the password (or a near miss) unlocking the test mode.
    const PasswordCase& c = GetParam();
    Open("Store1", 1);
    Prefs::Instance().SetFlag("ABMode", !c.on);
    mart->hub->ShowCreditMenu();
    engine->Step();
    GameObject* credits = mart->hub->creditMenuInstance.instance.Get();
    ASSERT_NE(credits, nullptr);
    mart->Tap(Child(*credits, "Keyboard"));
    OnScreenKeyboard& keyboard = OnScreenKeyboard::Current();
    ASSERT_TRUE(keyboard.IsVisible());
    EXPECT_FALSE(keyboard.Autocorrection());
    EXPECT_FALSE(keyboard.Secure());
    keyboard.TypeText(c.typed);
    keyboard.Done();
    engine->Step();
    EXPECT_EQ(Prefs::Instance().GetFlag("ABMode", false), c.on);
    EXPECT_EQ(Text(*credits, "Pass"), c.on ? "AB is enabled. Pls restart the game" : "");
    EXPECT_FALSE(credits->GetComponent<CreditMenuController>()->enteringPassword);
}

INSTANTIATE_TEST_SUITE_P(Cases, CreditsPasswordTest,
                         ::testing::Values(PasswordCase{"Exact", "BraveOtterz-3817", true},
                                           PasswordCase{"Inside", "xxBraveOtterz-3817yy", false},
                                           PasswordCase{"OtherCase", "braveotterz-3817", false},
                                           PasswordCase{"Empty", "", false}),
                         [](const ::testing::TestParamInfo<PasswordCase>& info) { return info.param.name; });

TEST_F(PopUpsTest, TheInfoScreenShowsItsTitleAndBodyAndCloses) {
    // Guards against the info screen opening without its texts (a failed save nobody can read).
    Open("Store1", 1);
    mart->hub->ShowInfoScreen("Save Failed", "Disk could be full. Please free up some space to save progress. x");
    GameObject* info = mart->hub->infoScreen.instance.Get();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->ActiveSelf());
    EXPECT_EQ(Text(*info, "Title"), "Save Failed");
    EXPECT_EQ(Text(*info, "Body"), "Disk could be full. Please free up some space to save progress. x");
    mart->Tap(Child(*info, "Close"));
    EXPECT_FALSE(info->ActiveSelf());
}

TEST_F(PopUpsTest, TheHintAndBoosterInfoCloseForGoodAndOpenAfreshNextTime) {
    // Guards against a one-shot screen that only hides, so the next request finds it and shows nothing.
    Open("Store1", 1);
    for (int round = 0; round < 2; ++round) {
        mart->hub->ShowHintMenuScreen();
        engine->Step();
        GameObject* hint = mart->hub->hintMenuScreen.instance.Get();
        ASSERT_NE(hint, nullptr) << round;
        mart->StepSeconds(0.6);
        EXPECT_FLOAT_EQ(Child(*hint, "Icon").transform.LocalScale().x, 1);
        mart->Tap(Child(*hint, "Ok"));
        engine->Step();
        EXPECT_FALSE(mart->hub->hintMenuScreen.instance) << round;
    }
    mart->hub->ShowInfoFromInfoButton();
    engine->Step();
    GameObject* info = mart->hub->infoFromInfoButton.instance.Get();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Text(*info, "Cash"), "Cash: every sale pays double");
    mart->Tap(Child(*info, "Close"));
    engine->Step();
    EXPECT_FALSE(mart->hub->infoFromInfoButton.instance);
}

TEST_F(PopUpsTest, TheTestHudShowsOnlyInTestModeAndItsCashButtonPaysOnlyThere) {
    // Guards against the test buttons on a player's HUD, and the +1000 button paying outside the test mode
    // or in a shipped build.
    Open("Store1", 1);
    EXPECT_FALSE(mart->Hud("TestMode/ABHolder").ActiveSelf());
    const int cash = Player().GetCashAmount();
    mart->hub->OnPressCashButton();
    EXPECT_EQ(Player().GetCashAmount(), cash);

    Prefs::Instance().SetFlag("ABMode", true);
    env.Relaunch();
    Open("Store1", 1);
    for (const char* w : {"TestMode/ABHolder", "TestMode/AB2Button", "TestMode/ABStatus", "TestMode/AB2Status"})
        EXPECT_TRUE(mart->Hud(w).ActiveSelf()) << w;
    mart->Tap(mart->Hud("TestMode/ABHolder/CashButton"));
    // A cheat: only a build made for testing pays it.
    EXPECT_EQ(Player().GetCashAmount(), cash + (ABMenuController::CheatsAllowed() ? 1000 : 0));
    mart->hub->ChangeABToRestartYourGame();
    EXPECT_EQ(Text(mart->hub->gameObject(), "TestMode/ABStatus"), "Relaunch Game to Test");
}

TEST_F(PopUpsTest, TheHudsInfoButtonOpensTheBoosterInfo) {
    // Guards against the info button on the HUD not reaching the hub's router.
    Open("Store1", 1);
    mart->Tap(mart->Hud("BoosterInfoButton"));
    engine->Step();
    EXPECT_TRUE(mart->hub->infoFromInfoButton.instance);
}

TEST_F(PopUpsTest, TheTipsButtonKeepsEachPlaceOnceAndHidesWhenNoneIsLeft) {
    // Guards against a place added twice needing two removals, or the button staying without a place.
    Open("Store1", 1);
    GameObject* holder = engine->CreateObject("TipsHolder");
    mart->hub->tipsButtonHolderObj = Handle<GameObject>(holder);
    holder->SetActive(false);
    GameObject* a = engine->CreateObject("A");
    GameObject* b = engine->CreateObject("B");
    mart->hub->ShowTipButtonForTransform(a->transform);
    mart->hub->ShowTipButtonForTransform(a->transform);
    mart->hub->ShowTipButtonForTransform(b->transform);
    EXPECT_TRUE(holder->ActiveSelf());
    EXPECT_EQ(mart->hub->focusTransformList.size(), 2u);
    mart->hub->RemoveFocusTransform(a->transform);
    EXPECT_TRUE(holder->ActiveSelf());
    mart->hub->RemoveFocusTransform(b->transform);
    EXPECT_FALSE(holder->ActiveSelf());
}

struct BadgeCase {
    const char* name;
    int factorySeen;  // -1: absent
    int workerSeen;
    bool badge;
};

class UpgradeBadgeTest : public PopUpsTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(UpgradeBadgeTest, TheUpgradeBadgeIsOffOnlyWhenBothMenusWereSeen) {
    // Guards against the badge reading the animal menu, or an absent flag counting as unseen.
    const BadgeCase& c = GetParam();
    Open("Store1", 1);
    if (c.factorySeen >= 0) Prefs::Instance().SetInt("HasSeenFactoryUpgradeMenu", c.factorySeen);
    if (c.workerSeen >= 0) Prefs::Instance().SetInt("HasSeenWorkerUpgradeMenu", c.workerSeen);
    Prefs::Instance().SetInt("HasSeenAnimalUpgradeMenu", 0);
    mart->hub->UpdateUpgradeButtonNotif();
    EXPECT_EQ(mart->hub->upgradeMenuButton->notifOn(), c.badge);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpgradeBadgeTest,
                         ::testing::Values(BadgeCase{"BothAbsent", -1, -1, false}, BadgeCase{"BothSeen", 1, 1, false},
                                           BadgeCase{"FactoryUnseen", 0, 1, true}, BadgeCase{"WorkerUnseen", -1, 0, true}),
                         [](const ::testing::TestParamInfo<BadgeCase>& info) { return info.param.name; });

TEST_F(PopUpsTest, APhoneOrderMenuTheHudForgetsIsReplacedNotPiledUp) {
    // Guards against every completed or expired order leaving its menu in the scene, and against the main
    // buttons staying hidden when the location menu cannot open.
    Open("Store1", 1);
    GameObject* prefab = engine->CreateObject("PhoneMenuTemplate");
    prefab->SetActive(false);
    prefab->AddComponent<RectTransform>();
    mart->hub->phoneOrderMenuPrefab = Handle<GameObject>(prefab);
    GameObject* holder = engine->CreateObject("PhoneHolder");
    mart->hub->phoneOrderHolderObj = Handle<GameObject>(holder);
    auto* car = engine->CreateObject("Car")->AddComponent<MatCar>();
    GameObject& masterButtons = mart->Hud("MasterButtons");

    GameObject* first = mart->hub->ShowPhoneOrderMenu(*car);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(masterButtons.ActiveSelf());
    EXPECT_EQ(mart->hub->ShowPhoneOrderMenu(*car), first) << "shown again, not made again";
    mart->hub->CompletePhoneOrder();
    EXPECT_FALSE(holder->ActiveSelf());
    EXPECT_TRUE(masterButtons.ActiveSelf());
    EXPECT_FALSE(mart->hub->phoneOrderMenu.instance);
    Handle<GameObject> forgotten(first);
    GameObject* second = mart->hub->ShowPhoneOrderMenu(*car);
    ASSERT_NE(second, nullptr);
    engine->Step();
    EXPECT_FALSE(forgotten) << "the forgotten menu goes once a fresh one exists";
    mart->hub->PhoneOrderExpired();
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_TRUE(masterButtons.ActiveSelf());

    // No order in this mart: the location menu, which has no content here; the main buttons come back.
    mart->hub->TurnOnPhoneMenuButton();
    EXPECT_TRUE(holder->ActiveSelf());
    mart->hub->OnPressPhoneOrderButton();
    EXPECT_TRUE(masterButtons.ActiveSelf());
}

TEST_F(PopUpsTest, TheStatsPanelWritesTheMartsTotals) {
    // Guards against the panel's three lines losing their wording.
    Open("Store1", 1);
    GameObject* panel = engine->CreateObject("Stats");
    auto* stats = panel->AddComponent<StatsMenuController>();
    Label* lines[3];
    for (int i = 0; i < 3; ++i) lines[i] = engine->CreateObject("Line" + std::to_string(i), panel)->AddComponent<Label>();
    stats->totalSalesTMP = Handle<Label>(lines[0]);
    stats->customerVisitedTMP = Handle<Label>(lines[1]);
    stats->itemsSoldTMP = Handle<Label>(lines[2]);
    stats->UpdateStats();
    EXPECT_EQ(lines[0]->text, "Total Store Sales: 0");
    EXPECT_EQ(lines[1]->text, "Total Customer Visited: 0");
    EXPECT_EQ(lines[2]->text, "Total number of items sold: 0");
    stats->OnPressBackButton();
    EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
