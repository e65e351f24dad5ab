// The HUD hub's creation and start steps in a mart: their order, and what each leaves on screen.

#include <gtest/gtest.h>

#include "game/hud/TaskBannerController.h"
#include "platform/ui/Image.h"
#include "game/mart/MyVantor.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/storage/Prefs.h"
#include "tests/hud/HudMart.h"

namespace {

class HudStartTest : public ::testing::Test {
protected:
    void Open(const std::string& scene, int index, std::vector<HudMart::Menu> menus = {}) {
        Log::SetQuiet(true);
        mart = std::make_unique<HudMart>(engine, scene, index, std::move(menus));
        mart->Open();
    }
    void TearDown() override {
        mart.reset();
        Log::SetQuiet(false);
    }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<HudMart> mart;
};

TEST_F(HudStartTest, TheStartStepsRunInTheHudsFixedOrder) {
    // Guards against the start steps being reordered, which other features rely on (the booster hand-over
    // before the test widgets, the burst pools before the badges, the task banner last).
    Open("Store2", 2);
    const std::vector<std::string> expected = {
        "SceneType",          "JoystickTutorial",  "DailySpin",        "UpdateEventButton", "ShopButton",
        "CheckShouldPopUpSocial", "UpdateWelcomeMartScreen", "MapOrManageEntry", "TestLabels",
        "HasSeenUpgradeMenu", "CheckBoosterTimer", "CheckABMode",      "BurstPools",        "Badges",
        "TaskBanner"};
    EXPECT_EQ(mart->hub->startJournal, expected);
    EXPECT_EQ(mart->hub->sceneType, MySceneType::Store2);
}

TEST_F(HudStartTest, AFirstVisitToTheSecondMartOpensTheSocialPopUpThenTheWelcomeScreen) {
    // Guards against the two one-time screens of the second mart opening in the wrong order, or again on a
    // later visit.
    Open("Store2", 2, {{"menu/social", "TestMenu"}, {"menu/welcome-mart", "TestMenu"}});
    engine.Step();
    std::vector<GameObject*> shown = mart->ShownUnder(mart->hub->belowCashHUDTransform);
    // The rolling offer opens by itself in every mart after the first; it is not one of the two.
    std::erase(shown, mart->hub->rollingOfferInstance.instance.Get());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], mart->hub->socialPopUp.instance.Get());
    EXPECT_EQ(shown[1], mart->hub->welcomeMartScreen.instance.Get());
    EXPECT_TRUE(Prefs::Instance().GetFlag("HasSeenMart2PopUp", false));
    EXPECT_TRUE(Prefs::Instance().GetFlag("HasBeenToMart2", false));
}

TEST_F(HudStartTest, TheFirstMartShowsNoWelcomeScreenAndKeepsTheSpinHiddenBeforeTheBlender) {
    // Guards against the first mart greeting the player as a newcomer, or offering the spin too early.
    Open("Store1", 1, {{"menu/welcome-mart", "TestMenu"}, {"menu/daily-spin", "TestMenu"}});
    engine.Step();
    EXPECT_TRUE(mart->ShownUnder(mart->hub->belowCashHUDTransform).empty());
    EXPECT_TRUE(mart->ShownUnder(mart->hub->dailySpinTransform).empty());
    EXPECT_FALSE(Prefs::Instance().GetFlag("ShouldShowDailySpin", false));
}

TEST_F(HudStartTest, ALaterMartSwitchesTheSpinOnForGoodAndOpensItWhenNoSpinWasUsedToday) {
    // Guards against the daily spin not opening by itself in a later mart, or its flag not being kept.
    Open("Store3", 3, {{"menu/daily-spin", "TestMenu"}});
    engine.Step();
    EXPECT_TRUE(Prefs::Instance().GetFlag("ShouldShowDailySpin", false));
    EXPECT_EQ(mart->ShownUnder(mart->hub->dailySpinTransform).size(), 1u);
}

TEST_F(HudStartTest, TheShippedHudBuildsAndStartsInTheFirstMartWithoutAWarning) {
    // Guards against a HUD template whose references name nothing, or a start step that trips on it.
    Log::ClearKept();
    Open("Store1", 1);
    engine.Step();
    EXPECT_TRUE(Log::KeptLines().empty()) << Log::KeptLines().front();
    EXPECT_TRUE(mart->Hud("JoystickHint").ActiveSelf()) << "the joystick hint shows at start";
    EXPECT_TRUE(mart->Hud("MasterButtons/ShopHolder").ActiveSelf());
    EXPECT_FALSE(mart->Hud("MasterButtons/MainMenuHolder").ActiveSelf()) << "the main-menu button is hidden at start";
    EXPECT_TRUE(mart->hub->fixedJoystick && mart->hub->dynamicJoystick);
    EXPECT_TRUE(mart->hub->counterInstance && mart->hub->couponCounterInstance);
}

struct OfferCase {
    const char* name;
    const char* scene;
    int index;
    int rollingOfferStep;  // "RollingOfferIndex_2"
    bool spinShown;
    bool offerShown;
};

class HudOfferEntryTest : public HudStartTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(HudOfferEntryTest, TheSpinAndRollingOfferEntriesFollowTheMartAndTheChain) {
    // Guards against the first mart offering the spin and the rolling offer before their machines exist,
    // a later mart hiding them, and a finished offer chain still showing its entry.
    const OfferCase& c = GetParam();
    Prefs::Instance().SetInt("RollingOfferIndex_2", c.rollingOfferStep);
    Log::SetQuiet(true);
    mart = std::make_unique<HudMart>(engine, c.scene, c.index);
    GameObject *spin = nullptr, *offer = nullptr;
    mart->Open([&](CanvasManager& hub) {
        spin = engine.CreateObject("DailySpinEntry", &hub.gameObject());
        offer = engine.CreateObject("RollingOfferEntry", &hub.gameObject());
        hub.dailySpinObj = Handle<GameObject>(spin);
        hub.rollingOfferObj = Handle<GameObject>(offer);
    });
    EXPECT_EQ(spin->ActiveSelf(), c.spinShown);
    EXPECT_EQ(offer->ActiveSelf(), c.offerShown);
    EXPECT_EQ(Prefs::Instance().GetFlag("ShouldShowDailySpin", false), c.spinShown) << "the flag is kept for good";
}

INSTANTIATE_TEST_SUITE_P(
    Marts, HudOfferEntryTest,
    ::testing::Values(OfferCase{"FirstMartEarly", "Store1", 1, 0, false, false},
                      OfferCase{"LaterMart", "Store2", 2, 0, true, true},
                      OfferCase{"ChainAlmostDone", "Store5", 7, 12, true, true},
                      OfferCase{"ChainDone", "Store5", 7, 13, true, false}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(HudStartTest, TheStoreRotationOpensTheShopOnTwoRunsOfThreeAndAlwaysAdvances) {
    // Guards against the rotation opening the shop on every run, or not moving on when it opens nothing.
    Open("Store1", 1, {{"menu/shop", "TestMenu"}});
    std::vector<bool> opened;
    for (int run = 0; run < 4; ++run) {
        if (GameObject* shop = mart->hub->shopMenuInstance.instance.Get()) shop->SetActive(false);
        mart->hub->ShowCarousel();
        engine.Step();
        GameObject* shop = mart->hub->shopMenuInstance.instance.Get();
        opened.push_back(shop && shop->ActiveSelf());
    }
    EXPECT_EQ(opened, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(Prefs::Instance().GetInt("CarouselIndex", 0), 4);
}

struct EntryCase {
    const char* name;
    AB3DMap map;
    AB3DMapNew mapNew;
    ABTutorial tutorial;
    bool abMode;
    bool mapShown;
    bool bannerShown;
};

class HudEntryTest : public HudStartTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(HudEntryTest, TheGroupsPickTheEntriesAndTheRestOfTheStartStillRuns) {
    // Guards against an A/B group choosing the wrong entry or cutting the start short.
    const EntryCase& c = GetParam();
    MyVantor::AB3DMapType = c.map;
    MyVantor::AB3DMapNewType = c.mapNew;
    MyVantor::ABTutorialType = c.tutorial;
    MyVantor::ABNoTouchType = ABNoTouch::UpgradeMenuMoreAds;
    Prefs::Instance().SetFlag("ABMode", c.abMode);
    Log::SetQuiet(true);
    mart = std::make_unique<HudMart>(engine, "Store2", 2);
    // Pieces of later features, as a scene would hold them.
    GameObject *map = nullptr, *manage = nullptr, *banner = nullptr, *abButton = nullptr;
    Label *abLabel = nullptr, *ab2Label = nullptr;
    mart->Open([&](CanvasManager& hub) {
        GameObject& o = hub.gameObject();
        map = engine.CreateObject("MapEntry", &o);
        manage = engine.CreateObject("ManageEntry", &o);
        banner = engine.CreateObject("TaskBanner", &o);
        abButton = engine.CreateObject("AbButton", &o);
        abLabel = engine.CreateObject("AbLabel", &o)->AddComponent<Label>();
        ab2Label = engine.CreateObject("Ab2Label", &o)->AddComponent<Label>();
        hub.mapMenuObj = Handle<GameObject>(map);
        hub.manageMenuObj = Handle<GameObject>(manage);
        hub.taskBannerInstance = Handle<GameObject>(banner);
        hub.abButtonObj = Handle<GameObject>(abButton);
        hub.abTMP = Handle<Label>(abLabel);
        hub.ab2TMP = Handle<Label>(ab2Label);
    });
    EXPECT_EQ(map->ActiveSelf(), c.mapShown);
    EXPECT_EQ(manage->ActiveSelf(), !c.mapShown);
    EXPECT_EQ(banner->ActiveSelf(), c.bannerShown);
    EXPECT_EQ(abButton->ActiveSelf(), c.abMode);
    EXPECT_EQ(abLabel->text, "UpgradeMenuMoreAds");
    EXPECT_EQ(ab2Label->text, EnumName(c.map));
    EXPECT_EQ(mart->hub->startJournal.size(), 15u) << "the start stopped early";
}

INSTANTIATE_TEST_SUITE_P(
    Groups, HudEntryTest,
    ::testing::Values(
        EntryCase{"Control", AB3DMap::Control3DMap, AB3DMapNew::Control3DMapNew, ABTutorial::ControlTutorial, false, false, false},
        EntryCase{"Map3D", AB3DMap::Map3D, AB3DMapNew::Control3DMapNew, ABTutorial::TutorialWithArrow, false, true, true},
        EntryCase{"Map3DNew", AB3DMap::Control3DMap, AB3DMapNew::Map3DNew, ABTutorial::TutorialWithNoArrow, true, true, true},
        EntryCase{"CheaperTile", AB3DMap::CheaperStoreTile2, AB3DMapNew::Control3DMapNew, ABTutorial::TutorialTBA, true, false, true},
        EntryCase{"CheaperMartTutorial", AB3DMap::Control3DMap, AB3DMapNew::Control3DMapNew, ABTutorial::CheaperMart1, false, false, false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct BannerCase {
    const char* name;
    ABTutorial group;
    bool shown;
};

class HudBannerTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(HudBannerTest, TheShippedTaskBannerIsWiredAndShownOnlyToTheTutorialGroups) {
    // Guards against a HUD whose banner misses its texts, panel or button, and against a banner left on the
    // screen of a group that has no tutorial.
    Log::SetQuiet(true);
    AppTestEnv env;
    Engine engine;
    const ABTutorial before = MyVantor::ABTutorialType;
    MyVantor::ABTutorialType = GetParam().group;
    {
        HudMart mart(engine);
        mart.Open();
        GameObject* bannerObj = mart.hub->taskBannerInstance.Get();
        ASSERT_NE(bannerObj, nullptr);
        auto* banner = bannerObj->GetComponent<TaskBannerController>();
        ASSERT_NE(banner, nullptr);
        EXPECT_NE(banner->descriptionTMP.Get(), nullptr);
        EXPECT_NE(banner->progressTMP.Get(), nullptr);
        ASSERT_NE(banner->panelTransform.Get(), nullptr);
        EXPECT_NE(banner->buttonImage.Get(), nullptr);
        EXPECT_EQ(banner->panelTransform->transform.LocalScale(), Vec3::Zero()) << "a banner shown before any task";
        EXPECT_EQ(bannerObj->ActiveSelf(), GetParam().shown);
    }
    MyVantor::ABTutorialType = before;
    Log::SetQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(Groups, HudBannerTest,
                         ::testing::Values(BannerCase{"WithArrow", ABTutorial::TutorialWithArrow, true},
                                           BannerCase{"Tba", ABTutorial::TutorialTBA, true},
                                           BannerCase{"Control", ABTutorial::ControlTutorial, false},
                                           BannerCase{"CheaperMart", ABTutorial::CheaperMart1, false}),
                         [](const ::testing::TestParamInfo<BannerCase>& info) { return std::string(info.param.name); });

}  // namespace
