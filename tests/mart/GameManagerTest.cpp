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
#include "game/mart/MartTable.h"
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
#include "game/hud/CanvasManager.h"
#include "game/stations/CashierController.h"
#include "game/hud/MenuController.h"
#include "tests/mart/AppTestEnv.h"

namespace {

// ---------------------------------------------------------------- Stand-ins for classes not built yet

class GmTestMap : public Component, public MartMapLink {
    PLUMBURY_COMPONENT(GmTestMap, Component)
public:
    // The marker for a scene sits its build index in units along x from the map's own position.
    // Store3 has index 3, so a map placed at x = -200 puts its marker at x = -197. Because the
    // map's position is part of the sum, a test can tell that the map was moved into place before
    // the marker was asked for.
    Vec3 GetPositionForScene(MySceneType scene) const override {
        return transform().Position() + Vec3{static_cast<float>(scene), 0, 0};
    }
};
PLUMBURY_REGISTER_COMPONENT(GmTestMap)

class GmTestLabel : public Component {
    PLUMBURY_COMPONENT(GmTestLabel, Component)
public:
    // TurnOnWorldCanvas goes by this flag when it decides which labels to show again. A test
    // clears it by hand to act as a mat that gives up its label while the world UI is hidden.
    bool previousStateBeforeHiding = false;
};
PLUMBURY_REGISTER_COMPONENT(GmTestLabel)

// A handle of a higher-layer class that names a stand-in, as that class would register itself.
template <class To, class From>
Handle<To> As(From* c) {
    return Handle<To>::FromId(c->Id());
}

class GameManagerTest : public ::testing::Test {
protected:
    // The running manager is held in a static, which outlives the fixture. gtest calls TearDown
    // before the members are destroyed, so the static is emptied while the engine still exists and
    // the next test starts without a manager.
    void TearDown() override { GameManager::instance.Reset(); }

    // A mart scene of that name and build index with its manager; `setup` fills editor fields before the
    // creation step. The start step runs at the next Step().
    GameManager* OpenMart(const std::string& name, int index, const std::function<void(GameManager&)>& setup = {}) {
        // The scene has to be active before the manager is created, because the manager takes its
        // name and build index from it. Opening a second mart in the same engine replaces the
        // first scene.
        engine.ActivateScene(std::make_unique<Scene>(name, index));
        GameObject* obj = engine.CreateObject("GameManager");
        // A component added to an inactive object waits with its creation step until the object is
        // activated. That gap lets setup fill in the fields first; without it the creation step
        // would run inside AddComponent with the fields still empty.
        obj->SetActive(false);
        auto* gm = obj->AddComponent<GameManager>();
        if (setup) setup(*gm);
        obj->SetActive(true);
        return gm;
    }
    // The HUD hub with the pieces the manager reaches: the pause button, the joystick hint (both hidden)
    // and the manage menu's template.
    CanvasManager* AddHud(GameManager& gm) {
        GameObject* obj = engine.CreateObject("CanvasManager");
        // Held inactive for the same reason as the manager: the hub's handles must be set before
        // its creation step runs at SetActive(true) below.
        obj->SetActive(false);
        auto* hud = obj->AddComponent<CanvasManager>();
        // Each piece is a child of the hub with its own active flag off, so it stays hidden when
        // the hub is activated. The tests read that own flag through ActiveSelf.
        auto hidden = [&](const char* name) {
            GameObject* o = engine.CreateObject(name, obj);
            o->SetActive(false);
            return Handle<GameObject>(o);
        };
        hud->pauseHolderObj = hidden("Pause");
        hud->joystickTutorialObj = hidden("JoystickHint");
        // The template stands outside the hub and stays inactive. Only the copy made from it,
        // found through manageMenuInstance, is meant to be seen.
        GameObject* manage = engine.CreateObject("ManageMenu");
        manage->SetActive(false);
        manage->AddComponent<MenuController>();
        hud->manageMenuPrefab = Handle<GameObject>(manage);
        obj->SetActive(true);
        // Set by hand so that the helper works both inside a setup, before the manager's creation
        // step, and after OpenMart has returned.
        gm.canvasManagerInstance = Handle<CanvasManager>(hud);
        return hud;
    }
    // The real player; registered by hand, since a setup runs before the manager's creation step.
    PlayerHumanController* AddPlayer(GameManager& gm) {
        auto* player = engine.CreateObject("Player")->AddComponent<PlayerHumanController>();
        gm.playerHumanInstance = Handle<PlayerHumanController>(player);
        return player;
    }
    void StepSeconds(double seconds) {
        // Counts 60 steps to the second. Adding 0.5 rounds to the nearest whole step, since a
        // product such as 59.9 * 60 may come out a hair under 3594 and plain truncation would then
        // lose a step.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.Step();
    }

    // Declared before the engine, so it is built first and destroyed last: the engine starts up
    // and shuts down inside the test environment.
    AppTestEnv env;
    Engine engine;
};

// ---------------------------------------------------------------- Identity

struct IdentityCase {
    // One scene with the names expected from it. The expected texts are written out rather than
    // computed, so a change to the naming rule, which would orphan existing saves, shows up here.
    const char* scene;
    int index;
    const char* saveKey;  // of the object "Shelf1"
    const char* file;
    // Built from the build index, unlike the other file names, which use the scene name: ValScene
    // with index 4 gives Mat4.es3 but ValScene.es3.
    const char* matFile;
    const char* carFile;
};

// GameManagerTest already derives from testing::Test, so only the parameter interface is added.
// Deriving from TestWithParam as well would bring in a second Test base.
class MartIdentityTest : public GameManagerTest, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(MartIdentityTest, SaveKeyAndFileNamesFollowTheScene) {
    const IdentityCase& c = GetParam();
    // No Step follows, so the start step has not run. The name, index and file names must
    // therefore be ready as soon as the creation step is over.
    GameManager* gm = OpenMart(c.scene, c.index);
    EXPECT_EQ(gm->sceneName, c.scene);
    EXPECT_EQ(gm->sceneIndex, c.index);
    EXPECT_EQ(GameManager::GetSaveKeyName("Shelf1"), c.saveKey);
    EXPECT_EQ(GameManager::GetFileSaveName(), c.file);
    EXPECT_EQ(GameManager::GetMatFileSaveName(), c.matFile);
    EXPECT_EQ(GameManager::GetCarFileSaveName(), c.carFile);
}

// LoadingScene and Store1 keep the bare key; the other scenes listed append their name. Index and
// store number drift apart because seasonal scenes lie between the regular ones: Store4 has index
// 6 and Store14 has index 20, so the two must not be swapped when a name is built.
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
    // No mart has been opened, so these static calls find no manager. They must fall back to plain
    // values instead of reaching through an empty handle.
    EXPECT_EQ(GameManager::GetSaveKeyName("Player"), "Player");
    EXPECT_EQ(GameManager::GetFileSaveName(), "");
}

TEST_F(GameManagerTest, TheAnalyticsWrappersReadThePlayerOfTheRunningMart) {
    GameManager* gm = OpenMart("Store3", 3);
    AddPlayer(*gm)->Wallet().cashAmount = 12;
    GameSingleton::SubmitDesignEvent("Earn", "Test");
    // The destruction is carried out during the next Step. After it the event has no wallet to
    // read, and the cash field must become 0 rather than repeat the 12 seen before.
    Destroy(&gm->gameObject());
    engine.Step();
    GameSingleton::SubmitDesignEvent("Earn", "Test");
    const auto& records = PublisherSdk::Instance().Records();
    // An ASSERT rather than an EXPECT, because the lines below index both records. Two records
    // also mean that the event without a player was still sent, not dropped.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["fields"][4], "12");
    EXPECT_EQ(records[1]["fields"][4], "0");
}

// ---------------------------------------------------------------- Tables

TEST_F(GameManagerTest, CashIconThresholdsSkipEntrySeven) {
    // Upper bounds are inclusive, so most steps are tested from both sides: 100 still gives icon 0
    // and 101 gives icon 1. The result jumps from 6 at 50000 to 8 at 50001, and entry 7 is never
    // chosen. INT_MIN and INT_MAX check that the first and last bands are open-ended.
    static constexpr struct { int cash; int icon; } kCases[] = {
        {INT_MIN, 0}, {0, 0}, {100, 0}, {101, 1}, {500, 1}, {501, 2}, {1000, 2}, {1001, 3}, {5000, 3},
        {5001, 4}, {10000, 4}, {10001, 5}, {20000, 5}, {20001, 6}, {50000, 6}, {50001, 8}, {100000, 8},
        {100001, 9}, {200000, 9}, {200001, 10}, {INT_MAX, 10},
    };
    GameManager* gm = OpenMart("Store1", 1, [](GameManager& g) {
        // Eleven entries cover the indices 0 to 10, the highest that CashIconIndex returns here.
        // Each address carries its own index, so the address returned by GetCashIcon shows which
        // entry was picked.
        for (int i = 0; i < 11; ++i) g.cashIconList.push_back({"icon/cash" + std::to_string(i)});
    });
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.cash);
        EXPECT_EQ(GameManager::CashIconIndex(c.cash), c.icon);
        EXPECT_EQ(gm->GetCashIcon(c.cash).address, "icon/cash" + std::to_string(c.icon));
    }
}

// Where each scene's van goes; the names, icons and colours of "the next mart" must be that mart's.
struct MartNamesCase {
    MySceneType scene;
    MySceneType next;
};

class MartNamesTest : public GameManagerTest, public ::testing::WithParamInterface<MartNamesCase> {};

TEST_P(MartNamesTest, NamesIconsAndColoursAreThoseOfTheSceneAndOfWhereItsVanGoes) {
    const MartNamesCase& c = GetParam();
    // Both rows are looked up in the same table that the manager reads. The asserts stop the test
    // here if a scene has no row, before the pointers are used.
    const MartEntry* row = MartTable::Instance().Find(c.scene);
    const MartEntry* next = MartTable::Instance().Find(c.next);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(next, nullptr);
    // This is the check against the hand-written pairs. The expectations below come from the table
    // itself, so on their own they would not notice a van sent to the wrong mart.
    EXPECT_EQ(row->next, c.next);
    // The enum name and value double as the scene's name and build index. A new scene therefore
    // has to keep its enum value equal to its place in the build.
    GameManager* gm = OpenMart(EnumName(c.scene), static_cast<int>(c.scene));
    EXPECT_EQ(gm->GetMartName(c.scene), row->name);
    EXPECT_EQ(gm->GetMartIconForScene(c.scene), row->icon);
    EXPECT_EQ(gm->GetMartIcon(), row->icon);
    EXPECT_EQ(gm->GetNextMartName(), next->name);
    EXPECT_EQ(gm->GetNextMartColor(), next->color);
    EXPECT_EQ(gm->GetNextMartIcon(), next->icon);
    // Two empty values would compare equal above, so the name and icon of the next mart are also
    // required to hold something.
    EXPECT_FALSE(gm->GetNextMartName().empty());
    EXPECT_FALSE(gm->GetNextMartIcon().Empty());
    // Rows of other kinds may leave their own name and icon empty, so these two checks are limited
    // to marts that can be played.
    if (row->kind == MartKind::Regular || row->kind == MartKind::Seasonal) {
        EXPECT_FALSE(gm->GetMartName(c.scene).empty());
        EXPECT_FALSE(gm->GetMartIcon().Empty());
    }
}

// Regular marts lead to the next regular mart and pass over the seasonal scenes between them:
// Store3 goes to Store4 although ValScene and EasScene come between. The seasonal scenes, the last
// mart Store14 and CityMap all lead back to Store1.
INSTANTIATE_TEST_SUITE_P(
    EveryScene, MartNamesTest,
    ::testing::Values(MartNamesCase{MySceneType::LoadingScene, MySceneType::Store1},
                      MartNamesCase{MySceneType::Store1, MySceneType::Store2},
                      MartNamesCase{MySceneType::Store2, MySceneType::Store3},
                      MartNamesCase{MySceneType::Store3, MySceneType::Store4},
                      MartNamesCase{MySceneType::ValScene, MySceneType::Store1},
                      MartNamesCase{MySceneType::EasScene, MySceneType::Store1},
                      MartNamesCase{MySceneType::Store4, MySceneType::Store5},
                      MartNamesCase{MySceneType::Store5, MySceneType::Store6},
                      MartNamesCase{MySceneType::Store6, MySceneType::Store7},
                      MartNamesCase{MySceneType::Store7, MySceneType::Store8},
                      MartNamesCase{MySceneType::Store8, MySceneType::Store9},
                      MartNamesCase{MySceneType::Store9, MySceneType::Store10},
                      MartNamesCase{MySceneType::Store10, MySceneType::Store11},
                      MartNamesCase{MySceneType::HalScene, MySceneType::Store1},
                      MartNamesCase{MySceneType::Store11, MySceneType::Store12},
                      MartNamesCase{MySceneType::ChristmasScene, MySceneType::Store1},
                      MartNamesCase{MySceneType::Store12, MySceneType::Store13},
                      MartNamesCase{MySceneType::CNYScene, MySceneType::Store1},
                      MartNamesCase{MySceneType::Store13, MySceneType::Store14},
                      MartNamesCase{MySceneType::AnnivScene, MySceneType::Store1},
                      MartNamesCase{MySceneType::Store14, MySceneType::Store1},
                      MartNamesCase{MySceneType::CityMap, MySceneType::Store1}),
    [](const ::testing::TestParamInfo<MartNamesCase>& info) { return std::string(EnumName(info.param.scene)); });

TEST_F(GameManagerTest, TheRegularMartsKeepTheirNamesInPlayOrder) {
    // Written out independently of the table, so a row that is renamed or moved is caught. The
    // position in this list plus one is the mart's number.
    static constexpr const char* kNames[] = {"Grocer Mart", "Cafe Mart",   "Pizza Mart",     "Blueberry Mart",
                                             "Burger Mart", "Sushi Mart",  "Mexican Mart",   "Dessert Mart",
                                             "Cinema Mart", "Hotdog Mart", "Fairground Mart", "Seafood Mart",
                                             "Ratatouille Mart", "Campsite Mart"};
    GameManager* gm = OpenMart("Store4", 6);
    EXPECT_EQ(gm->GetMartName(MySceneType::Store4), "Blueberry Mart");
    EXPECT_EQ(gm->GetNextMartName(), "Burger Mart");
    int number = 0;
    for (const MartEntry& row : MartTable::Instance().Entries()) {
        if (row.kind != MartKind::Regular) continue;
        SCOPED_TRACE(EnumName(row.scene));
        // Stops the test before kNames would be read past its end, should the table ever hold a
        // fifteenth regular mart. Such a mart needs a name added above and both counts of 14
        // raised.
        ASSERT_LT(number, 14);
        EXPECT_EQ(row.number, number + 1);
        EXPECT_EQ(gm->GetMartName(row.scene), kNames[number]);
        ++number;
    }
    // The loop alone would pass with too few rows, even with none, so the count is checked at the
    // end.
    EXPECT_EQ(number, 14);
}

TEST_F(GameManagerTest, ASceneWithoutARowOrAShortCashListGivesEmptyValuesInsteadOfReadingPastThem) {
    // The messages provoked below are expected, so they are kept off the output. They are still
    // recorded, and the loop at the end of the test counts them among the kept lines.
    Log::SetQuiet(true);
    Log::ClearKept();
    // Build index 40 has no row in the table. No setup is given either, so cashIconList stays
    // empty and even the lowest icon index, 0 for a cash amount of 5, points past its end.
    GameManager* gm = OpenMart("Extra", 40);
    EXPECT_EQ(GameManager::GetFileSaveName(), "");
    EXPECT_EQ(GameManager::GetMatFileSaveName(), "");
    EXPECT_EQ(GameManager::GetProgressFileSaveName(), "");
    EXPECT_EQ(GameManager::GetCarFileSaveName(), "");
    EXPECT_TRUE(gm->GetNextMartIcon().Empty());
    EXPECT_TRUE(gm->GetMartIcon().Empty());
    EXPECT_EQ(gm->GetNextMartName(), "");
    EXPECT_EQ(gm->GetNextMartColor(), Color{});
    EXPECT_FALSE(GameManager::IsSeasonalMart(40));
    EXPECT_TRUE(gm->GetCashIcon(5).Empty());
    Log::SetQuiet(false);
    // The missing row is told once (at most: an earlier test in this process may have told it), the
    // missing cash icon each time.
    int rowLines = 0, cashLines = 0;
    for (const std::string& line : Log::KeptLines()) {
        if (line.find("no row for build index 40") != std::string::npos) ++rowLines;
        if (line.find("cashIconList") != std::string::npos) ++cashLines;
    }
    EXPECT_LE(rowLines, 1);
    EXPECT_EQ(cashLines, 1);
    Log::ClearKept();
}

// ---------------------------------------------------------------- Cash booster

struct BoostCase {
    // Times are in seconds counted from the first boost. The rule under test is that the flag
    // falls at the later of the two ends, whichever boost that belongs to.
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
    // The progress manager registers itself with the running mart when it is added, so the mart
    // has to be open first. BoostCash reaches the desks through this handle.
    ASSERT_EQ(gm->progressManagerInstance.Get(), progress);
    auto* desk = engine.CreateObject("Desk")->AddComponent<CashierController>();
    auto* glow = engine.CreateObject("BoostGlow", &desk->gameObject())->AddComponent<ParticleSystem>();
    desk->boostPS = Handle<ParticleSystem>(glow);
    desk->masterIsUnlocked = true;
    // Lets the start steps of the mart, the progress manager and the desk run before the desk is
    // entered in the list by hand.
    engine.Step();
    progress->cashierDeskList.emplace_back(desk);

    GameManager::BoostCash(c.firstDuration);
    // A negative secondAt means a single boost. Otherwise the first boost runs for that long
    // before the second is laid over it.
    if (c.secondAt >= 0) {
        StepSeconds(c.secondAt);
        GameManager::BoostCash(c.secondDuration);
    }
    const double elapsed = c.secondAt >= 0 ? c.secondAt : 0;
    // Stops 0.1 s short of the expected end; the 0.2 s step further down then lands 0.1 s past it.
    // For SecondStartedLater that is 70 - 10 - 0.1 = 59.9 s more, so the flag must still be up at
    // 69.9 s and down at 70.1 s.
    StepSeconds(c.endsAt - elapsed - 0.1);
    EXPECT_TRUE(GameManager::IsCashBoosted());
    EXPECT_TRUE(glow->IsPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(GameManager::IsCashBoosted());
    // The desk's glow, lit by each boost for its remaining time, goes out with the flag.
    EXPECT_FALSE(glow->IsPlaying());
}

// SecondStartedLater runs from 10 s to 70 s and extends the boost. ShorterSecond would end at 5 +
// 10 = 15 s, yet the first boost still runs to 60 s, so the later call must not pull the end
// forward.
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
    // Five seconds' worth of steps for a boost of one second: it would be long over if it were
    // counted in steps or real time. With the time scale at 0 nothing is used up, and the 1.1 s
    // after resuming is enough to end it.
    StepSeconds(5);
    EXPECT_TRUE(GameManager::IsCashBoosted());
    GameManager::ResumeGame();
    StepSeconds(1.1);
    EXPECT_FALSE(GameManager::IsCashBoosted());
}

// ---------------------------------------------------------------- Pause

TEST_F(GameManagerTest, PauseShowsThePauseButtonAndStopsTimeResumeUndoesBoth) {
    GameManager* gm = OpenMart("Store2", 2);
    // Added after the manager's creation step, so pausing has to look up the HUD when it is called
    // and not rely on what was there at creation.
    CanvasManager* hud = AddHud(*gm);
    std::vector<bool> shown;
    GameManager::PauseGame();
    shown.push_back(hud->pauseHolderObj->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    GameManager::ResumeGame();
    shown.push_back(hud->pauseHolderObj->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    GameManager::PauseGameWithMusic();
    shown.push_back(hud->pauseHolderObj->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    // One entry for each call: shown by PauseGame, hidden by ResumeGame, shown again by
    // PauseGameWithMusic.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
}

// ---------------------------------------------------------------- Start step

class LastMartTest : public GameManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(LastMartTest, SeasonalMartsAreNotStoredAsTheMartToReopen) {
    const int index = GetParam();
    // Plants a known earlier mart. A seasonal visit must leave this 3 in place, while any other
    // mart must overwrite it with its own index during the start step.
    Prefs::Instance().SetInt("LastSceneIndex_V15", 3);
    OpenMart(EnumName(static_cast<MySceneType>(index)), index);
    engine.Step();
    // The seasonal build indices are listed by hand, so IsSeasonalMart is checked against
    // something other than the table. A new seasonal scene has to be added here too.
    const bool seasonal = index == 4 || index == 5 || index == 13 || index == 15 || index == 17 || index == 19;
    EXPECT_EQ(GameManager::IsSeasonalMart(index), seasonal);
    EXPECT_EQ(Prefs::Instance().GetInt("LastSceneIndex_V15", -1), seasonal ? 3 : index);
}

// The upper bound of Range is exclusive, so this runs indices 1 to 21. LoadingScene at 0 is left
// out; CityMap at 21 is included and is stored like a regular mart.
INSTANTIATE_TEST_SUITE_P(EveryMart, LastMartTest, ::testing::Range(1, 22),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(EnumName(static_cast<MySceneType>(info.param)));
                         });

TEST_F(GameManagerTest, StartActivatesTheHudTellsTheCatalogueAndReportsTheVisit) {
    auto* catalogue = engine.CreateObject("MyObjectManager")->AddComponent<MyObjectManager>();
    // The catalogue is created before the mart's scene. Without this, activating that scene in
    // OpenMart would take the catalogue away.
    DontDestroyOnLoad(&catalogue->gameObject());
    CanvasManager* hud = nullptr;
    OpenMart("Store5", 7, [&](GameManager& gm) {
        engine.CreateObject("EventManager")->AddComponent<EventManager>();
        hud = AddHud(gm);
        // AddHud leaves the hub active, so it is switched off again. Otherwise the check below
        // would pass even if the start step never activated it.
        hud->gameObject().SetActive(false);
    });
    // Cleared after the creation step and before the first Step, so the visit read below can only
    // come from the start step or later.
    Analytics::Instance().ClearEvents();
    engine.Step();
    EXPECT_TRUE(hud->gameObject().ActiveSelf());
    // The real catalogue now serves this mart and saves its counters with the player file.
    EXPECT_EQ(catalogue->currentSceneType, MySceneType::Store5);
    // The catalogue writes its counters in answer to this event, so finding its key in the player
    // file shows that it was listening by then.
    EventManager::TriggerEvent("StartSavingPlayerFile");
    EXPECT_TRUE(SaveStore::Instance().KeyExists(SaveFiles::kPlayer, catalogue->saveKeyName));
    ASSERT_FALSE(Analytics::Instance().Events().empty());
    const auto& visit = Analytics::Instance().Events().back();
    EXPECT_EQ(visit["status"], "start");
    EXPECT_EQ(visit["levels"], nlohmann::ordered_json::array({"Store5"}));
}

TEST_F(GameManagerTest, TheLoginCarouselOpensOnceARunAndOnlyWithProgressInTheFirstMart) {
    engine.CreateObject("GameSingleton")->AddComponent<GameSingleton>();
    // The carousel's index advances once for each rotation that ran.
    struct Visit { int completion; int carouselIndex; };
    // Without progress in the first mart the carousel stays shut and the index stays 0. With
    // progress it opens once and the index becomes 1. The third visit has the same progress but
    // belongs to the same run, so the index must not move to 2.
    const Visit visits[] = {{0, 0}, {3, 1}, {3, 1}};
    Log::SetQuiet(true);
    for (const Visit& v : visits) {
        OpenMart("Store2", 2, [&](GameManager& gm) {
            AddHud(gm);
            // Set inside the setup because the start step, run by the Step below, is what decides
            // whether to open the carousel.
            AddPlayer(gm)->Record().mart1Completion = v.completion;
        });
        engine.Step();
        EXPECT_EQ(Prefs::Instance().GetInt("CarouselIndex", 0), v.carouselIndex);
    }
    Log::SetQuiet(false);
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
    // The clock is frozen and the local offset is zero, so no time passes between writing a stamp
    // and checking it. Only this makes a case that hangs on a single second repeatable.
    TimeManager::SetDeviceClock([] { return int64_t{1790000000000}; }, [](int64_t) { return int64_t{0}; });
    for (const auto& [mart, stamp] : c.stamps) {
        std::string text = stamp;
        // A text that starts with a digit is an age in seconds and is turned into a date that far
        // before the frozen clock; any other text is stored as it stands. The cast is needed
        // because isdigit is undefined for negative char values.
        if (std::isdigit(static_cast<unsigned char>(stamp[0])))
            text = TimeManager::DeviceNow().AddSeconds(-std::stod(stamp)).ToText(GameManager::kIdleStampPattern);
        Prefs::Instance().SetString("Mart" + std::to_string(mart) + "IdleIncomeNew", text);
    }
    // Both groups are static and are read during the start step, so they must be set before the
    // Step below. Each case sets both, which keeps a group from one case out of the next.
    MyVantor::AB3DMapType = c.map;
    MyVantor::AB3DMapNewType = c.mapNew;
    CanvasManager* hud = nullptr;
    OpenMart("Store2", 2, [&](GameManager& gm) { hud = AddHud(gm); });
    Log::SetQuiet(true);
    engine.Step();
    Log::SetQuiet(false);
    Log::ClearKept();
    // Empty if the menu was never opened, because the copy is only made from the template on
    // demand. The comparison below treats no menu and a hidden menu alike.
    GameObject* menu = hud->manageMenuInstance.instance.Get();
    EXPECT_EQ(menu != nullptr && menu->ActiveSelf(), c.welcomeBack);
}

constexpr AB3DMap kNoMap = AB3DMap::Control3DMap;
constexpr AB3DMapNew kNoMapNew = AB3DMapNew::Control3DMapNew;

// Three hours are 3 * 3600 = 10800 s, and the limit itself counts: 10800 opens the menu, 10799
// does not. One old stamp among several is enough, an unreadable one for mart 1 must not keep mart
// 3 from being looked at, and mart 9 is still checked while mart 10 is not. Either 3D-map group
// suppresses the menu however old the stamp is.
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
    // Unlike "yesterday", this has the shape of a date but cannot be one: day 31 of month 2 at
    // hour 25. It tests the range checks of the parser, not just its pattern.
    Prefs::Instance().SetString("Mart1IdleIncomeNew", "31 02 2026 25:00:00");
    OpenMart("Store2", 2);
    Log::SetQuiet(true);
    engine.Step();
    Log::SetQuiet(false);
    Log::ClearKept();
    // The mart index is stored by the same start step that meets the bad stamp, so finding 2
    // instead of the default -1 shows that the step did its work.
    EXPECT_EQ(Prefs::Instance().GetInt("LastSceneIndex_V15", -1), 2);
}

// ---------------------------------------------------------------- Background

TEST_F(GameManagerTest, FileTimeTicksCountHundredsOfNanosecondsSince1601) {
    // The span from 1601 to 1970 is 11644473600 s, and at 10 million ticks a second that gives
    // this value. The argument is in milliseconds, so 1 adds 10000 ticks.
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
    // The notifications have a clock of their own, in seconds. It is set to 1000, away from the
    // device clock's 0, so a fire time computed from the wrong clock would stand out.
    Notifications::Instance().SetUtcClock([] { return int64_t{1000}; });
    Notifications::Instance().CreateChannel({"old", "old", NotificationImportance::Default, ""});
    // Plants a reminder from before. A refresh has to remove it, so whether "old" is still in the
    // list afterwards tells whether a refresh took place.
    Notifications::Instance().ScheduleIn("My Plumbury", "left from before", 60, "old");
    Prefs::Instance().SetFlag("ShouldSendNotification", c.armed);
    OpenMart("Store5", 7);
    engine.Step();

    if (c.pause) engine.SendApplicationPause(true);
    else engine.SendApplicationFocus(false);

    // Expected in all three cases: the time is stamped on a pause and on a lost focus, armed or
    // not. The value is the tick count for the Unix epoch, to which the device clock was set.
    EXPECT_EQ(Prefs::Instance().GetString("QuitTimeStamp"), "116444736000000000");
    const auto& scheduled = Notifications::Instance().Scheduled();
    std::vector<std::string> channels;
    for (const auto& n : scheduled) channels.push_back(n.channelId);
    EXPECT_EQ(channels, c.channels);
    // The details are read only when both reminders exist. A wrong count has already failed the
    // comparison above, and indexing a shorter list here would be undefined.
    if (c.armed && c.pause && scheduled.size() == 2) {
        // The reminders are listed in the order they were scheduled, not by when they fire: the
        // one due after 24 hours comes first, at 1000 + 86400 = 87400, and the one due after 3
        // hours second, at 1000 + 10800 = 11800.
        EXPECT_EQ(scheduled[0].fireTimeUtc, 1000 + 24 * 3600);
        EXPECT_NE(scheduled[0].text.find("salad and burger"), std::string::npos);
        EXPECT_EQ(scheduled[1].fireTimeUtc, 1000 + 3 * 3600);
    }
}

// Only an armed pause replaces the old reminder with the two new ones. A lost focus leaves the
// reminders alone even when armed.
INSTANTIATE_TEST_SUITE_P(
    Hooks, BackgroundTest,
    ::testing::Values(BackgroundCase{"PauseArmed", true, true, {"channel_main", "channel_managemenu"}},
                      BackgroundCase{"PauseNotArmed", false, true, {"old"}},
                      BackgroundCase{"FocusLostArmed", true, false, {"old"}}),
    [](const ::testing::TestParamInfo<BackgroundCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- World-space UI

class WorldCanvasTest : public GameManagerTest {
protected:
    // Opens a mart with a label template, the three holders of world-space UI and a camera rig,
    // then hands out three labels. The tests start from the state shown, hidden, shown.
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
            // New labels get their world camera through this rig, so its uiCam handle must be set
            // before the first label is requested below.
            auto* rig = engine.CreateObject("CameraRig")->AddComponent<CameraController>();
            g.cameraInstance = Handle<CameraController>(rig);
            GameObject* ui = engine.CreateObject("UICamera");
            uiCam = ui->AddComponent<Camera>();
            rig->uiCam = Handle<GameObject>(ui);
        });
        for (int i = 0; i < 3; ++i) {
            labels.push_back(gm->GetCanvasWorldMatActivateUIObject());
            // Showing the label marks it as taken. Left hidden, it would count as free and the
            // next request would return the same one, leaving three pointers to a single label.
            labels.back()->SetActive(true);
        }
        labels[1]->SetActive(false);  // its mat let it go
    }
    std::vector<bool> Shown() const {
        // Reads each label's own flag, so a label that is merely out of sight under a hidden
        // holder would still count as shown.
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
    // Label 1 is the only hidden one, so it is handed out again instead of a fourth being made.
    // This variant returns the component asked for rather than the object.
    EXPECT_EQ(gm->GetCanvasWorldMatActivateUI<GmTestLabel>(), labels[1]->GetComponent<GmTestLabel>());
    EXPECT_FALSE(labels[1]->ActiveSelf());  // the caller shows it
}

TEST_F(WorldCanvasTest, TurningOnBringsBackOnlyTheLabelsShownBefore) {
    GameManager::TurnOffWorldCanvas<GmTestLabel>();
    // Both levels are switched off: each label by its own flag and, checked next, the holder above
    // them.
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(gm->matUICanvasHolderTransform->ActiveSelf());
    GameManager::TurnOnWorldCanvas<GmTestLabel>();
    // Label 1 was already hidden before the UI went off, so it must stay hidden. Activating every
    // label would show a price that no mat asked for.
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(gm->RVCanvasHolderTransform->ActiveSelf());
}

TEST_F(WorldCanvasTest, HidingTwiceStillBringsBackWhatWasShownAtFirst) {
    GameManager::TurnOffWorldCanvas<GmTestLabel>();
    // By now every label is hidden. If the second call recorded the states afresh, it would store
    // "hidden" for all three and the turn-on below would bring back nothing.
    GameManager::TurnOffWorldCanvas<GmTestLabel>();
    GameManager::TurnOnWorldCanvas<GmTestLabel>();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
}

TEST_F(WorldCanvasTest, ACanvasHiddenWithItsOwnerIsNotHandedToASecondOwner) {
    // Guards against "first inactive" reuse while the world UI is hidden for a menu: a third request got the
    // first owner's canvas, and both owners shared it once the canvases were shown again.
    GameObject* original = engine.CreateObject("WorldCanvas");
    original->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    original->SetActive(false);
    gm->canvasWorldPrefab = Handle<GameObject>(original);
    Transform* first = gm->GetCanvasWorld();
    // Showing a canvas is what claims it, as with the labels, so the second request has to make a
    // new one.
    first->gameObject().SetActive(true);
    Transform* second = gm->GetCanvasWorld();
    second->gameObject().SetActive(true);
    ASSERT_NE(first, second);

    GameManager::TurnOffWorldCanvas<GmTestLabel>();
    Transform* third = gm->GetCanvasWorld();
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, first) << "the hidden canvas of the first owner was handed out again";
    EXPECT_NE(third, second);
    // The third owner shows its canvas while the others are still hidden. Turning the UI back on
    // must restore the first two without hiding this one, which was not there when the UI went
    // off.
    third->gameObject().SetActive(true);
    GameManager::TurnOnWorldCanvas<GmTestLabel>();
    EXPECT_TRUE(first->gameObject().ActiveSelf() && second->gameObject().ActiveSelf() && third->gameObject().ActiveSelf());
    EXPECT_EQ(gm->canvasWorldList.size(), 3u);
}

TEST_F(WorldCanvasTest, WhileHiddenOnlyALabelThatWasAlreadyFreeIsReused) {
    // Guards against a price label hidden for a menu being given to another mat while its own still has it.
    GameManager::TurnOffWorldCanvas<GmTestLabel>();
    EXPECT_EQ(gm->GetCanvasWorldMatActivateUIObject(), labels[1]) << "the label let go before hiding is free";
    // Claims the label, so no free one remains and the next request has to make a fourth. Labels 0
    // and 2 are hidden too, but their mats still own them.
    labels[1]->SetActive(true);
    GameObject* fresh = gm->GetCanvasWorldMatActivateUIObject();
    EXPECT_NE(fresh, labels[0]);
    EXPECT_NE(fresh, labels[2]);
    EXPECT_EQ(gm->canvasWorldMatActivateList.size(), 4u);

    // A mat that lets its label go meanwhile (hidden, nothing to bring back) frees it once the UI is back.
    labels[0]->GetComponent<GmTestLabel>()->previousStateBeforeHiding = false;
    // Letting go is not enough while the UI is hidden: label 0 stays out of reach until the
    // canvases are back. The label just made was never shown, so a free one is at hand for this
    // request.
    EXPECT_NE(gm->GetCanvasWorldMatActivateUIObject(), labels[0]);
    GameManager::TurnOnWorldCanvas<GmTestLabel>();
    EXPECT_FALSE(labels[0]->ActiveSelf());
    EXPECT_TRUE(labels[2]->ActiveSelf());
    // Label 0 now counts as free. The fourth label is hidden as well, so this result also shows
    // that the search follows list order and takes the earliest free one.
    EXPECT_EQ(gm->GetCanvasWorldMatActivateUIObject(), labels[0]);
}

// ---------------------------------------------------------------- Map mode

TEST_F(GameManagerTest, TheMapIsMadeOnceAndThePlayerGoesToThisMartsMarker) {
    CanvasManager* hud = nullptr;
    PlayerHumanController* player = nullptr;
    GameManager* gm = OpenMart("Store3", 3, [&](GameManager& g) {
        hud = AddHud(g);
        player = AddPlayer(g);
        // A position away from the origin, so that the return from map mode cannot pass by
        // accident with a player simply reset to zero.
        player->transform().SetPosition({1, 0, 2});
        GameObject* original = engine.CreateObject("CityMap");
        original->AddComponent<GmTestMap>();
        original->SetActive(false);
        g.map3DPrefab = Handle<GameObject>(original);
    });
    gm->GoIntoMapMode();
    // Only the first entry, which makes the map, shows the joystick hint.
    EXPECT_TRUE(hud->joystickTutorialObj->ActiveSelf());
    // Put away by hand, so that the second entry further down can show that it does not bring the
    // hint up again.
    hud->TurnOffJoystickTutorial();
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
    // The same object as before: leaving map mode only hides the map, and entering again reuses it
    // instead of making a second copy.
    EXPECT_EQ(gm->mapInstance.Get(), map);
    EXPECT_FALSE(hud->joystickTutorialObj->ActiveSelf());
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
    // Three switches in a row all meet the missing player, yet a single line is expected, so the
    // report has to be remembered across calls. The switches must also get through without a
    // player to move.
    gm->GoIntoMapMode();
    gm->GoIntoPlayMode();
    gm->GoIntoMapMode();
    // The line names the component's class, then the object it sits on, then the field; here class
    // and object happen to share a name. Comparing the whole list also rules out any other error
    // from the three switches.
    EXPECT_EQ(Log::ErrorLines(), (std::vector<std::string>{"GameManager on GameManager: playerHumanInstance is not set"}));
    Log::ClearKept();
    Log::SetQuiet(false);
}

}  // namespace
