// The mart manager: save keys, file names and the mart tables must match the scene, a second cash boost
// must not be cut short by the first, a seasonal mart must never become the mart to reopen, the idle check
// must open the welcome-back menu only for a stamp at least 3 h old outside the 3D-map groups, going to the
// background must stamp the time and refresh the reminders once armed, and hiding the world canvases twice
// must not lose which price labels to bring back.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/goods/MyObjectManager.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/MartBoosts.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/TimeManager.h"
#include "game/people/CameraController.h"
#include "game/people/PlayerHumanController.h"
#include "platform/services/Analytics.h"
#include "platform/visuals/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Log.h"
#include "platform/services/Notifications.h"
#include "platform/storage/Prefs.h"
#include "tests/mart/AppTestEnv.h"

namespace {

// ---------------------------------------------------------------- Stand-ins for classes not built yet

class GmTestHud : public Component, public MartHudLink {
    PLUMBURY_COMPONENT(GmTestHud, Component)
public:
    std::vector<std::string> calls;
    void ShowPauseButton() override { calls.push_back("ShowPauseButton"); }
    void HidePauseButton() override { calls.push_back("HidePauseButton"); }
    void ShowCarousel() override { calls.push_back("ShowCarousel"); }
    void ShowWelcomeBackManageMenu() override { calls.push_back("ShowWelcomeBackManageMenu"); }
    void TurnOnJoystickTutorial() override { calls.push_back("TurnOnJoystickTutorial"); }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

class GmTestMap : public Component, public MartMapLink {
    PLUMBURY_COMPONENT(GmTestMap, Component)
public:
    Vec3 GetPositionForScene(MySceneType scene) const override {
        return transform().Position() + Vec3{static_cast<float>(scene), 0, 0};
    }
};
PLUMBURY_REGISTER_COMPONENT(GmTestMap)

class GmTestLabel : public Component {
    PLUMBURY_COMPONENT(GmTestLabel, Component)
public:
    bool previousStateBeforeHiding = false;
};
PLUMBURY_REGISTER_COMPONENT(GmTestLabel)

// A station of any kind that takes boosts, writing each one into a shared journal.
class GmTestStation : public MasterController, public MartBoostReceiver {
    PLUMBURY_COMPONENT(GmTestStation, MasterController)
public:
    std::vector<std::string>* journal = nullptr;
    void Note(const std::string& what) { journal->push_back(gameObject().Name() + ":" + what); }
    void BoostCashier(float d) override { Note("desk " + std::to_string(static_cast<int>(d))); }
    void ResumeToNormal() override { Note("normal"); }
    void SpeedUpFactoryBy(float a, float) override { Note("factory " + std::to_string(static_cast<int>(a))); }
    void BoostSpeedBy(float a, float) override { Note("speed " + std::to_string(static_cast<int>(a))); }
    void BoostWorkingSpeed(float d) override { Note("cashier " + std::to_string(static_cast<int>(d))); }
};

// A cashier desk as the boosts reach it: the durations of its desk boosts.
class GmTestDesk : public MasterController, public MartBoostReceiver {
    PLUMBURY_COMPONENT(GmTestDesk, MasterController)
public:
    std::vector<float> deskBoosts;
    void BoostCashier(float duration) override { deskBoosts.push_back(duration); }
};

// A handle of a higher-layer class that names a stand-in, as that class would register itself.
template <class To, class From>
Handle<To> As(From* c) {
    return Handle<To>::FromId(c->Id());
}

class GameManagerTest : public ::testing::Test {
protected:
    void TearDown() override { GameManager::instance.Reset(); }

    // A mart scene of that name and build index with its manager; `setup` fills editor fields before the
    // creation step. The start step runs at the next Step().
    GameManager* OpenMart(const std::string& name, int index, const std::function<void(GameManager&)>& setup = {}) {
        engine.ActivateScene(std::make_unique<Scene>(name, index));
        GameObject* obj = engine.CreateObject("GameManager");
        obj->SetActive(false);
        auto* gm = obj->AddComponent<GameManager>();
        if (setup) setup(*gm);
        obj->SetActive(true);
        return gm;
    }
    GmTestHud* AddHud(GameManager& gm) {
        auto* hud = engine.CreateObject("CanvasManager")->AddComponent<GmTestHud>();
        gm.canvasManagerInstance = As<CanvasManager>(hud);
        return hud;
    }
    // The real player; registered by hand, since a setup runs before the manager's creation step.
    PlayerHumanController* AddPlayer(GameManager& gm) {
        auto* player = engine.CreateObject("Player")->AddComponent<PlayerHumanController>();
        gm.playerHumanInstance = Handle<PlayerHumanController>(player);
        return player;
    }
    void StepSeconds(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.Step();
    }

    AppTestEnv env;
    Engine engine;
};

// ---------------------------------------------------------------- Identity

struct IdentityCase {
    const char* scene;
    int index;
    const char* saveKey;  // of the object "Shelf1"
    const char* file;
    const char* matFile;
    const char* carFile;
};

class MartIdentityTest : public GameManagerTest, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(MartIdentityTest, SaveKeyAndFileNamesFollowTheScene) {
    const IdentityCase& c = GetParam();
    GameManager* gm = OpenMart(c.scene, c.index);
    EXPECT_EQ(gm->sceneName, c.scene);
    EXPECT_EQ(gm->sceneIndex, c.index);
    EXPECT_EQ(GameManager::GetSaveKeyName("Shelf1"), c.saveKey);
    EXPECT_EQ(GameManager::GetFileSaveName(), c.file);
    EXPECT_EQ(GameManager::GetMatFileSaveName(), c.matFile);
    EXPECT_EQ(GameManager::GetCarFileSaveName(), c.carFile);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, MartIdentityTest,
    ::testing::Values(IdentityCase{"LoadingScene", 0, "Shelf1", "LoadingScene.es3", "Mat0.es3", "CarLoadingScene.es3"},
                      IdentityCase{"Store1", 1, "Shelf1", "Store1.es3", "Mat1.es3", "CarStore1.es3"},
                      IdentityCase{"Store2", 2, "Shelf1_Store2", "Store2.es3", "Mat2.es3", "CarStore2.es3"},
                      IdentityCase{"ValScene", 4, "Shelf1_ValScene", "ValScene.es3", "Mat4.es3", "CarValScene.es3"},
                      IdentityCase{"Store4", 6, "Shelf1_Store4", "Store4.es3", "Mat6.es3", "CarStore4.es3"},
                      IdentityCase{"Store14", 20, "Shelf1_Store14", "Store14.es3", "Mat20.es3", "CarStore14.es3"},
                      IdentityCase{"CityMap", 21, "Shelf1_CityMap", "CityMap.es3", "Mat21.es3", "CarCityMap.es3"}),
    [](const ::testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.scene); });

TEST_F(GameManagerTest, WithoutAManagerSaveKeysAreTheBareNameAndFileNamesEmpty) {
    EXPECT_EQ(GameManager::GetSaveKeyName("Player"), "Player");
    EXPECT_EQ(GameManager::GetFileSaveName(), "");
}

TEST_F(GameManagerTest, TheAnalyticsWrappersReadThePlayerOfTheRunningMart) {
    GameManager* gm = OpenMart("Store3", 3);
    AddPlayer(*gm)->Wallet().cashAmount = 12;
    GameSingleton::SubmitDesignEvent("Earn", "Test");
    Destroy(&gm->gameObject());
    engine.Step();
    GameSingleton::SubmitDesignEvent("Earn", "Test");
    const auto& records = PublisherSdk::Instance().Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["fields"][4], "12");
    EXPECT_EQ(records[1]["fields"][4], "0");
}

// ---------------------------------------------------------------- Tables

TEST_F(GameManagerTest, CashIconThresholdsSkipEntrySeven) {
    static constexpr struct { int cash; int icon; } kCases[] = {
        {INT_MIN, 0}, {0, 0}, {100, 0}, {101, 1}, {500, 1}, {501, 2}, {1000, 2}, {1001, 3}, {5000, 3},
        {5001, 4}, {10000, 4}, {10001, 5}, {20000, 5}, {20001, 6}, {50000, 6}, {50001, 8}, {100000, 8},
        {100001, 9}, {200000, 9}, {200001, 10}, {INT_MAX, 10},
    };
    GameManager* gm = OpenMart("Store1", 1, [](GameManager& g) {
        for (int i = 0; i < 11; ++i) g.cashIconList.push_back({"icon/cash" + std::to_string(i)});
    });
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.cash);
        EXPECT_EQ(GameManager::CashIconIndex(c.cash), c.icon);
        EXPECT_EQ(gm->GetCashIcon(c.cash).address, "icon/cash" + std::to_string(c.icon));
    }
}

TEST_F(GameManagerTest, MartListIndexesFollowTheTable) {
    // scene: name and icon, next name, next colour; every scene not listed gives 19, 19, 18.
    static const std::map<MySceneType, std::array<int, 3>> kTable = {
        {MySceneType::Store1, {1, 2, 2}},     {MySceneType::Store2, {2, 3, 3}},     {MySceneType::Store3, {3, 5, 5}},
        {MySceneType::Store4, {5, 6, 6}},     {MySceneType::Store5, {6, 7, 7}},     {MySceneType::Store6, {7, 8, 8}},
        {MySceneType::Store7, {8, 9, 9}},     {MySceneType::Store8, {9, 10, 10}},   {MySceneType::Store9, {10, 11, 11}},
        {MySceneType::Store10, {11, 13, 13}}, {MySceneType::Store11, {13, 15, 15}}, {MySceneType::Store12, {15, 17, 17}},
        {MySceneType::Store13, {17, 19, 18}},
    };
    for (size_t i = 0; i < EnumNames<MySceneType>::names.size(); ++i) {
        const auto scene = static_cast<MySceneType>(i);
        SCOPED_TRACE(EnumName(scene));
        auto it = kTable.find(scene);
        const std::array<int, 3> expected = it != kTable.end() ? it->second : std::array<int, 3>{19, 19, 18};
        EXPECT_EQ(GameManager::MartListIndex(scene), expected[0]);
        EXPECT_EQ(GameManager::NextMartNameIndex(scene), expected[1]);
        EXPECT_EQ(GameManager::NextMartColorIndex(scene), expected[2]);
    }
}

TEST_F(GameManagerTest, NamesUseTheMartListIndexWhileTheIconGettersUseTheBuildIndex) {
    GameManager* gm = OpenMart("Store4", 6, [](GameManager& g) {
        for (int i = 0; i < 21; ++i) {
            g.martNameList.push_back("Mart" + std::to_string(i));
            g.martIconList.push_back({"icon/mart" + std::to_string(i)});
            g.martColorList.push_back(Color{i / 20.0f, 0, 0, 1});
        }
    });
    EXPECT_EQ(gm->GetMartName(MySceneType::Store4), "Mart5");
    EXPECT_EQ(gm->GetMartIconForScene(MySceneType::Store4).address, "icon/mart5");
    EXPECT_EQ(gm->GetNextMartName(), "Mart6");
    EXPECT_EQ(gm->GetNextMartColor(), (Color{6 / 20.0f, 0, 0, 1}));
    EXPECT_EQ(gm->GetMartIcon().address, "icon/mart6");
    EXPECT_EQ(gm->GetNextMartIcon().address, "icon/mart7");
}

TEST_F(GameManagerTest, ListsTooShortGiveEmptyValuesInsteadOfReadingPastThem) {
    GameManager* gm = OpenMart("Store14", 20, [](GameManager& g) {
        for (int i = 0; i < 20; ++i) g.martIconList.push_back({"icon/mart" + std::to_string(i)});
    });
    Log::SetQuiet(true);
    Log::ClearKept();
    EXPECT_TRUE(gm->GetNextMartIcon().Empty());
    EXPECT_EQ(gm->GetNextMartName(), "");
    EXPECT_TRUE(gm->GetCashIcon(5).Empty());
    Log::SetQuiet(false);
    EXPECT_EQ(Log::KeptLines().size(), 3u);
    Log::ClearKept();
}

// ---------------------------------------------------------------- Cash booster

struct BoostCase {
    const char* name;
    float firstDuration;
    double secondAt;  // seconds after the first; negative: no second boost
    float secondDuration;
    double endsAt;    // seconds after the first
    std::vector<float> deskBoosts;
};

class CashBoostTest : public GameManagerTest, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(CashBoostTest, TheFlagDropsAtTheLaterEnd) {
    const BoostCase& c = GetParam();
    GameManager* gm = OpenMart("Store2", 2);
    auto* progress = engine.CreateObject("ProgressManager")->AddComponent<ProgressManager>();
    ASSERT_EQ(gm->progressManagerInstance.Get(), progress);
    auto* desk = engine.CreateObject("Desk")->AddComponent<GmTestDesk>();
    desk->masterIsUnlocked = true;
    engine.Step();
    progress->cashierDeskList.emplace_back(desk);

    GameManager::BoostCash(c.firstDuration);
    if (c.secondAt >= 0) {
        StepSeconds(c.secondAt);
        GameManager::BoostCash(c.secondDuration);
    }
    const double elapsed = c.secondAt >= 0 ? c.secondAt : 0;
    StepSeconds(c.endsAt - elapsed - 0.1);
    EXPECT_TRUE(GameManager::IsCashBoosted());
    StepSeconds(0.2);
    EXPECT_FALSE(GameManager::IsCashBoosted());
    // The desks of the real progress manager hear every boost with its remaining time.
    ASSERT_EQ(desk->deskBoosts.size(), c.deskBoosts.size());
    for (size_t i = 0; i < c.deskBoosts.size(); ++i) EXPECT_NEAR(desk->deskBoosts[i], c.deskBoosts[i], 0.02);
}

INSTANTIATE_TEST_SUITE_P(Boosts, CashBoostTest,
                         ::testing::Values(BoostCase{"Single", 60, -1, 0, 60, {60}},
                                           BoostCase{"SecondStartedLater", 60, 10, 60, 70, {60, 60}},
                                           BoostCase{"ShorterSecond", 60, 5, 10, 60, {60, 55}}),
                         [](const ::testing::TestParamInfo<BoostCase>& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, ABoostStandsStillWhileTheGameIsPaused) {
    OpenMart("Store2", 2);
    engine.Step();
    GameManager::BoostCash(1);
    GameManager::PauseGame();
    StepSeconds(5);
    EXPECT_TRUE(GameManager::IsCashBoosted());
    GameManager::ResumeGame();
    StepSeconds(1.1);
    EXPECT_FALSE(GameManager::IsCashBoosted());
}

// ---------------------------------------------------------------- Pause

TEST_F(GameManagerTest, PauseShowsThePauseButtonAndStopsTimeResumeUndoesBoth) {
    GameManager* gm = OpenMart("Store2", 2);
    GmTestHud* hud = AddHud(*gm);
    GameManager::PauseGame();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    GameManager::ResumeGame();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    GameManager::PauseGameWithMusic();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(hud->calls, (std::vector<std::string>{"ShowPauseButton", "HidePauseButton", "ShowPauseButton"}));
}

// ---------------------------------------------------------------- Start step

class LastMartTest : public GameManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(LastMartTest, SeasonalMartsAreNotStoredAsTheMartToReopen) {
    const int index = GetParam();
    Prefs::Instance().SetInt("LastSceneIndex_V15", 3);
    OpenMart(EnumName(static_cast<MySceneType>(index)), index);
    engine.Step();
    const bool seasonal = index == 4 || index == 5 || index == 13 || index == 15 || index == 17 || index == 19;
    EXPECT_EQ(GameManager::IsSeasonalMart(index), seasonal);
    EXPECT_EQ(Prefs::Instance().GetInt("LastSceneIndex_V15", -1), seasonal ? 3 : index);
}

INSTANTIATE_TEST_SUITE_P(EveryMart, LastMartTest, ::testing::Range(1, 22),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(EnumName(static_cast<MySceneType>(info.param)));
                         });

TEST_F(GameManagerTest, StartActivatesTheHudTellsTheCatalogueAndReportsTheVisit) {
    auto* catalogue = engine.CreateObject("MyObjectManager")->AddComponent<MyObjectManager>();
    DontDestroyOnLoad(&catalogue->gameObject());
    GmTestHud* hud = nullptr;
    OpenMart("Store5", 7, [&](GameManager& gm) {
        engine.CreateObject("EventManager")->AddComponent<EventManager>();
        hud = AddHud(gm);
        hud->gameObject().SetActive(false);
    });
    Analytics::Instance().ClearEvents();
    engine.Step();
    EXPECT_TRUE(hud->gameObject().ActiveSelf());
    // The real catalogue now serves this mart and saves its counters with the player file.
    EXPECT_EQ(catalogue->currentSceneType, MySceneType::Store5);
    EventManager::TriggerEvent("StartSavingPlayerFile");
    EXPECT_TRUE(SaveStore::Instance().KeyExists(MyObjectManager::kPlayerFile, catalogue->saveKeyName));
    ASSERT_FALSE(Analytics::Instance().Events().empty());
    const auto& visit = Analytics::Instance().Events().back();
    EXPECT_EQ(visit["status"], "start");
    EXPECT_EQ(visit["levels"], nlohmann::ordered_json::array({"Store5"}));
}

TEST_F(GameManagerTest, TheLoginCarouselOpensOnceARunAndOnlyWithProgressInTheFirstMart) {
    engine.CreateObject("GameSingleton")->AddComponent<GameSingleton>();
    struct Visit { int completion; bool carousel; };
    const Visit visits[] = {{0, false}, {3, true}, {3, false}};
    for (const Visit& v : visits) {
        GmTestHud* hud = nullptr;
        OpenMart("Store2", 2, [&](GameManager& gm) {
            hud = AddHud(gm);
            AddPlayer(gm)->Record().mart1Completion = v.completion;
        });
        engine.Step();
        EXPECT_EQ(hud->Count("ShowCarousel"), v.carousel ? 1 : 0);
    }
}

// ---------------------------------------------------------------- Idle income

struct IdleCase {
    const char* name;
    std::map<int, std::string> stamps;  // mart number -> age in seconds, or a text that is no date
    AB3DMap map;
    AB3DMapNew mapNew;
    bool welcomeBack;
};

class IdleIncomeTest : public GameManagerTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleIncomeTest, WelcomeBackMenuOpensForAStampAtLeastThreeHoursOld) {
    const IdleCase& c = GetParam();
    TimeManager::SetDeviceClock([] { return int64_t{1790000000000}; }, [](int64_t) { return int64_t{0}; });
    for (const auto& [mart, stamp] : c.stamps) {
        std::string text = stamp;
        if (std::isdigit(static_cast<unsigned char>(stamp[0])))
            text = TimeManager::DeviceNow().AddSeconds(-std::stod(stamp)).ToText(GameManager::kIdleStampPattern);
        Prefs::Instance().SetString("Mart" + std::to_string(mart) + "IdleIncomeNew", text);
    }
    MyVantor::AB3DMapType = c.map;
    MyVantor::AB3DMapNewType = c.mapNew;
    GmTestHud* hud = nullptr;
    OpenMart("Store2", 2, [&](GameManager& gm) { hud = AddHud(gm); });
    Log::SetQuiet(true);
    engine.Step();
    Log::SetQuiet(false);
    Log::ClearKept();
    EXPECT_EQ(hud->Count("ShowWelcomeBackManageMenu"), c.welcomeBack ? 1 : 0);
}

constexpr AB3DMap kNoMap = AB3DMap::Control3DMap;
constexpr AB3DMapNew kNoMapNew = AB3DMapNew::Control3DMapNew;

INSTANTIATE_TEST_SUITE_P(
    Stamps, IdleIncomeTest,
    ::testing::Values(IdleCase{"ThreeHoursOld", {{1, "10800"}}, kNoMap, kNoMapNew, true},
                      IdleCase{"JustUnderThreeHours", {{1, "10799"}}, kNoMap, kNoMapNew, false},
                      IdleCase{"OneOfSeveralOld", {{2, "60"}, {9, "20000"}}, kNoMap, kNoMapNew, true},
                      IdleCase{"Map3D", {{1, "10800"}}, AB3DMap::Map3D, kNoMapNew, false},
                      IdleCase{"Map3DNew", {{1, "10800"}}, kNoMap, AB3DMapNew::Map3DNew, false},
                      IdleCase{"UnreadableStampSkipped", {{1, "yesterday"}, {3, "50000"}}, kNoMap, kNoMapNew, true},
                      IdleCase{"MartTenNotChecked", {{10, "50000"}}, kNoMap, kNoMapNew, false},
                      IdleCase{"NoStamps", {}, kNoMap, kNoMapNew, false}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, AnUnreadableStampDoesNotStopTheRestOfTheStart) {
    Prefs::Instance().SetString("Mart1IdleIncomeNew", "31 02 2026 25:00:00");
    OpenMart("Store2", 2);
    Log::SetQuiet(true);
    engine.Step();
    Log::SetQuiet(false);
    Log::ClearKept();
    EXPECT_EQ(Prefs::Instance().GetInt("LastSceneIndex_V15", -1), 2);
}

// ---------------------------------------------------------------- Background

TEST_F(GameManagerTest, FileTimeTicksCountHundredsOfNanosecondsSince1601) {
    EXPECT_EQ(GameManager::FileTimeTicks(0), 116444736000000000LL);
    EXPECT_EQ(GameManager::FileTimeTicks(1), 116444736000010000LL);
}

struct BackgroundCase {
    const char* name;
    bool armed;
    bool pause;  // false: focus lost only
    std::vector<std::string> channels;  // of the notifications scheduled afterwards
};

class BackgroundTest : public GameManagerTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundTest, StampsTheTimeAndRefreshesTheRemindersOnlyWhenArmed) {
    const BackgroundCase& c = GetParam();
    // The device clock at the Unix epoch, local time = UTC.
    TimeManager::SetDeviceClock([] { return int64_t{0}; }, [](int64_t) { return int64_t{0}; });
    Notifications::Instance().SetUtcClock([] { return int64_t{1000}; });
    Notifications::Instance().CreateChannel({"old", "old", NotificationImportance::Default, ""});
    Notifications::Instance().ScheduleIn("My Plumbury", "left from before", 60, "old");
    Prefs::Instance().SetFlag("ShouldSendNotification", c.armed);
    OpenMart("Store5", 7);
    engine.Step();

    if (c.pause) engine.SendApplicationPause(true);
    else engine.SendApplicationFocus(false);

    EXPECT_EQ(Prefs::Instance().GetString("QuitTimeStamp"), "116444736000000000");
    const auto& scheduled = Notifications::Instance().Scheduled();
    std::vector<std::string> channels;
    for (const auto& n : scheduled) channels.push_back(n.channelId);
    EXPECT_EQ(channels, c.channels);
    if (c.armed && c.pause && scheduled.size() == 2) {
        EXPECT_EQ(scheduled[0].fireTimeUtc, 1000 + 24 * 3600);
        EXPECT_NE(scheduled[0].text.find("salad and burger"), std::string::npos);
        EXPECT_EQ(scheduled[1].fireTimeUtc, 1000 + 3 * 3600);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, BackgroundTest,
    ::testing::Values(BackgroundCase{"PauseArmed", true, true, {"channel_main", "channel_managemenu"}},
                      BackgroundCase{"PauseNotArmed", false, true, {"old"}},
                      BackgroundCase{"FocusLostArmed", true, false, {"old"}}),
    [](const ::testing::TestParamInfo<BackgroundCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- World-space UI

class WorldCanvasTest : public GameManagerTest {
protected:
    void SetUp() override {
        gm = OpenMart("Store2", 2, [&](GameManager& g) {
            GameObject* original = engine.CreateObject("PriceLabel");
            original->AddComponent<GmTestLabel>();
            original->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
            original->SetActive(false);
            g.matActivateUIPrefab = Handle<GameObject>(original);
            g.matUICanvasHolderTransform = Handle<GameObject>(engine.CreateObject("MatUIHolder"));
            g.maxCanvasHolderTransform = Handle<GameObject>(engine.CreateObject("MaxHolder"));
            g.RVCanvasHolderTransform = Handle<GameObject>(engine.CreateObject("RVHolder"));
            auto* rig = engine.CreateObject("CameraRig")->AddComponent<CameraController>();
            g.cameraInstance = Handle<CameraController>(rig);
            GameObject* ui = engine.CreateObject("UICamera");
            uiCam = ui->AddComponent<Camera>();
            rig->uiCam = Handle<GameObject>(ui);
        });
        for (int i = 0; i < 3; ++i) {
            labels.push_back(gm->GetCanvasWorldMatActivateUIObject());
            labels.back()->SetActive(true);
        }
        labels[1]->SetActive(false);  // its mat let it go
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (GameObject* l : labels) shown.push_back(l->ActiveSelf());
        return shown;
    }

    GameManager* gm = nullptr;
    Camera* uiCam = nullptr;
    std::vector<GameObject*> labels;
};

TEST_F(WorldCanvasTest, NewLabelsFaceTheUiCameraAndAHiddenOneIsReusedFirst) {
    EXPECT_EQ(gm->canvasWorldMatActivateList.size(), 3u);
    EXPECT_EQ(labels[0]->GetComponent<Canvas>()->worldCamera.Get(), uiCam);
    EXPECT_EQ(gm->GetCanvasWorldMatActivateUI<GmTestLabel>(), labels[1]->GetComponent<GmTestLabel>());
    EXPECT_FALSE(labels[1]->ActiveSelf());  // the caller shows it
}

TEST_F(WorldCanvasTest, TurningOnBringsBackOnlyTheLabelsShownBefore) {
    GameManager::TurnOffWorldCanvas<GmTestLabel>();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(gm->matUICanvasHolderTransform->ActiveSelf());
    GameManager::TurnOnWorldCanvas<GmTestLabel>();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(gm->RVCanvasHolderTransform->ActiveSelf());
}

TEST_F(WorldCanvasTest, HidingTwiceStillBringsBackWhatWasShownAtFirst) {
    GameManager::TurnOffWorldCanvas<GmTestLabel>();
    GameManager::TurnOffWorldCanvas<GmTestLabel>();
    GameManager::TurnOnWorldCanvas<GmTestLabel>();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
}

// ---------------------------------------------------------------- Map mode

TEST_F(GameManagerTest, TheMapIsMadeOnceAndThePlayerGoesToThisMartsMarker) {
    GmTestHud* hud = nullptr;
    PlayerHumanController* player = nullptr;
    GameManager* gm = OpenMart("Store3", 3, [&](GameManager& g) {
        hud = AddHud(g);
        player = AddPlayer(g);
        player->transform().SetPosition({1, 0, 2});
        GameObject* original = engine.CreateObject("CityMap");
        original->AddComponent<GmTestMap>();
        original->SetActive(false);
        g.map3DPrefab = Handle<GameObject>(original);
    });
    gm->GoIntoMapMode();
    ASSERT_TRUE(gm->mapInstance.IsAlive());
    GameObject* map = gm->mapInstance.Get();
    EXPECT_TRUE(gm->mapMode);
    EXPECT_TRUE(map->ActiveSelf());
    EXPECT_EQ(map->transform.Position(), (Vec3{-200, 0, 0}));
    EXPECT_EQ(player->transform().Position(), (Vec3{-197, 0, 0}));  // the van at this mart's marker
    gm->GoIntoPlayMode();
    EXPECT_FALSE(gm->mapMode);
    EXPECT_FALSE(map->ActiveSelf());
    EXPECT_EQ(player->transform().Position(), (Vec3{1, 0, 2}));  // back where play left off
    gm->GoIntoMapMode();
    EXPECT_EQ(gm->mapInstance.Get(), map);
    EXPECT_EQ(hud->Count("TurnOnJoystickTutorial"), 1);
    EXPECT_EQ(player->transform().Position(), (Vec3{-197, 0, 0}));
}

TEST_F(GameManagerTest, MapModeWithoutAPlayerIsReportedOnceNamingTheManagerAndTheField) {
    // The switch to the map used to do nothing at all for a mart whose player was never registered.
    Log::SetQuiet(true);
    Log::ClearKept();
    GameManager* gm = OpenMart("Store3", 3, [&](GameManager& g) {
        GameObject* original = engine.CreateObject("CityMap");
        original->AddComponent<GmTestMap>();
        original->SetActive(false);
        g.map3DPrefab = Handle<GameObject>(original);
    });
    engine.Step();
    EXPECT_TRUE(Log::ErrorLines().empty()) << "the start step only reads a player that is there";
    gm->GoIntoMapMode();
    gm->GoIntoPlayMode();
    gm->GoIntoMapMode();
    EXPECT_EQ(Log::ErrorLines(), (std::vector<std::string>{"GameManager on GameManager: playerHumanInstance is not set"}));
    Log::ClearKept();
    Log::SetQuiet(false);
}

// ---------------------------------------------------------------- Mart-wide boosts

TEST_F(GameManagerTest, WorkerBoostsReachActiveWorkersInListOrderThenHiredCashiers) {
    std::vector<std::string> journal;
    auto station = [&](const char* name, bool active, bool unlocked) {
        auto* s = engine.CreateObject(name)->AddComponent<GmTestStation>();
        s->journal = &journal;
        s->masterIsUnlocked = unlocked;
        s->gameObject().SetActive(active);
        return Handle<GmTestStation>(s);
    };
    std::vector<Handle<GmTestStation>> shelves{station("Shelf1", true, true), station("Shelf2", false, true)};
    std::vector<Handle<GmTestStation>> chefs{station("Chef", true, true)};
    std::vector<Handle<GmTestStation>> farmers{station("Farmer", true, false)};
    std::vector<Handle<GmTestStation>> cashiers{station("Cashier", true, true), Handle<GmTestStation>()};
    MartBoosts::SpeedUpAllWorkersBy(shelves, chefs, farmers, cashiers, 10, 300);
    EXPECT_EQ(journal, (std::vector<std::string>{"Shelf1:speed 10", "Chef:speed 10", "Farmer:speed 10",
                                                 "Cashier:cashier 300"}));

    journal.clear();
    std::vector<Handle<GmTestStation>> desks{station("Desk1", true, true), station("Desk2", true, false)};
    MartBoosts::ActivateCashierBoostParticle(desks, 60);
    MartBoosts::DeactivateCashierBoostParticle(desks);
    MartBoosts::SpeedUpAllFactoryBy(std::vector<Handle<GmTestStation>>{station("Oven", false, true)}, 2, 300);
    EXPECT_EQ(journal, (std::vector<std::string>{"Desk1:desk 60", "Desk1:normal", "Oven:factory 2"}));
}

}  // namespace
