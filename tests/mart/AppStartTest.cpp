#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/hud/HatManager.h"
#include "game/hud/SkinManager.h"
#include "game/hud/CanvasManager.h"
#include "game/mart/AgentLoadingScreen.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/SoundManager.h"
#include "game/mart/LoadingScreenController.h"
#include "game/mart/MartAddressable.h"
#include "game/mart/MyVantor.h"
#include "game/mart/SceneTypes.h"
#include "game/mart/StartOrder.h"
#include "game/offers/BoosterAdsController.h"
#include "game/offers/MyAdsManager.h"
#include "platform/motion/Animation.h"
#include "platform/core/Engine.h"
#include "platform/ui/Label.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/Scenes.h"
#include "platform/scenes/TemplateStore.h"
#include "platform/motion/Tween.h"
#include "tests/mart/AppTestEnv.h"

namespace {

constexpr int kFps = 60;

// The app as it starts: a fresh engine that opens the loading scene (build index 0) from content.
class AppStart : public testing::Test {
protected:
    void Launch() {
        engine_ = std::make_unique<Engine>();
        Scenes::LoadScene(0);
        engine_->Step();
        ASSERT_EQ(Scenes::ActiveSceneName(), "LoadingScene");
    }
    // Steps until a scene other than the loading scene is active; its name, or "" when none came in time.
    std::string StepUntilMart(double seconds = 15) {
        const bool arrived = engine_->StepUntil([] { return Scenes::ActiveSceneIndex() > 0; },
                                                static_cast<int>(seconds * kFps));
        return arrived ? Scenes::ActiveSceneName() : "";
    }
    LoadingScreenController* Screen() { return engine_->FindFirstObjectOfType<LoadingScreenController>(); }
    std::string ProgressText() { return Screen()->loadingProgress->text; }
    std::string StatusText() { return Screen()->loadingTMP->text; }

    AppTestEnv env_;
    std::unique_ptr<Engine> engine_;
};

// On the very first start the app must load the first mart, and only once the publisher SDK has reported
// ready: the mart's components must see the final A/B values. Until then the screen shows 100%.
TEST_F(AppStart, FirstStartWaitsForTheSdkThenLoadsTheFirstMart) {
    PublisherSdk::Instance().SetReadyHeld(true);
    Launch();
    ASSERT_NE(GameSingleton::Instance(), nullptr);
    ASSERT_NE(MyVantor::Instance(), nullptr);
    EXPECT_EQ(GameSingleton::Instance()->gameObject().GetScene(), &engine_->PersistentScene());
    EXPECT_EQ(MyVantor::Instance()->gameObject().GetScene(), &engine_->PersistentScene());
    EXPECT_TRUE(Log::ErrorLines().empty()) << Log::ErrorLines().front();

    engine_->StepSeconds(30);
    EXPECT_EQ(Scenes::ActiveSceneName(), "LoadingScene");
    EXPECT_EQ(ProgressText(), "100%");
    EXPECT_EQ(StatusText(), "Loading Trees...");

    PublisherSdk::Instance().SetReadyHeld(false);
    EXPECT_EQ(StepUntilMart(1), "Store1");
    EXPECT_TRUE(MyVantor::IsReady());
    EXPECT_NE(GameSingleton::Instance(), nullptr);
    EXPECT_TRUE(Log::ErrorLines().empty()) << Log::ErrorLines().front();
}

// App start sets up what the whole run relies on: 60 frames per second, a screen that stays awake, English,
// the stored vibration setting, the tween capacity and the first version played.
TEST_F(AppStart, CreationStepSetsUpTheRun) {
    Prefs::Instance().SetFlag("VibratePref", false);
    Launch();
    EXPECT_EQ(engine_->TargetFrameRate(), 60);
    EXPECT_TRUE(Device::Instance().KeepScreenAwake());
    EXPECT_EQ(Localization::Instance().Language(), "en");
    EXPECT_FALSE(GameSingleton::IsVibrateOn());
    EXPECT_TRUE(GameSingleton::ShouldShowLoginPopUp());
    EXPECT_GE(engine_->GetSystem<TweenRunner>().ReadyRecords(), 375u);
    EXPECT_EQ(GameSingleton::VersionPlayedFrom(), std::string(Device::AppVersion()));
    EXPECT_EQ(Prefs::Instance().GetString("StartPlayingFromVersion"), std::string(Device::AppVersion()));
    // The walking character walks, carrying.
    Animator* animator = engine_->FindFirstObjectOfType<AgentLoadingScreen>()->animator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->TriggerCount("WalkingCarry"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("PlayerSpeedMultiplier"), 0.4347826f);
    engine_->Step();
    EXPECT_EQ(animator->CurrentStateName(), "WalkingCarry");
}

// The loading scene holds the app-wide objects, each singleton pointing at the scene's one loading screen;
// those objects, and nothing of the screen, survive the load of the first mart.
TEST_F(AppStart, LoadingSceneHoldsTheAppWideObjects) {
    Launch();
    LoadingScreenController* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GameSingleton::Instance()->loadinScreenInstance.Get(), screen);
    EXPECT_EQ(MyVantor::Instance()->loadingInstance.Get(), screen);
    EXPECT_TRUE(screen->loadingProgress.IsAlive());
    EXPECT_TRUE(screen->loadingTMP.IsAlive());
    EXPECT_TRUE(screen->backgroundImage.IsAlive());
    EXPECT_TRUE(screen->myCanvas.IsAlive());
    EXPECT_NE(HatManager::instance.Get(), nullptr);
    EXPECT_NE(SkinManager::instance.Get(), nullptr);
    EXPECT_FALSE(HatManager::instance->hatList().empty());
    EXPECT_NE(SoundManager::Instance(), nullptr);
    EXPECT_NE(MyAdsManager::instance.Get(), nullptr);
    screen->SetBackgroundColorTo(Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_FLOAT_EQ(screen->backgroundImage->color.g, 0.4f);

    ASSERT_EQ(StepUntilMart(), "Store1");
    EXPECT_EQ(engine_->FindFirstObjectOfType<LoadingScreenController>(true), nullptr);
    std::vector<std::string> kept;
    for (auto& root : engine_->PersistentScene().Roots()) kept.push_back(root->Name());
    EXPECT_EQ(kept, (std::vector<std::string>{"GameSingleton", "MyVantor", "SoundManager", "MyObjectManager", "MyAdsManager",
                                              "HatManager", "SkinManager"}));
}

struct IndexCase {
    const char* name;
    std::optional<int> stored;  // "LastSceneIndex_V15"; nothing: a fresh installation
    const char* mart;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class StoredMart : public AppStart, public testing::WithParamInterface<IndexCase> {};

// The stored mart index may be anything a past version or a damaged file left: the app must always reach a
// mart, the last one stored when it exists.
TEST_P(StoredMart, LoadsTheStoredMartOrTheNearestOne) {
    const IndexCase& c = GetParam();
    if (c.stored) Prefs::Instance().SetInt("LastSceneIndex_V15", *c.stored);
    Log::SetQuiet(true);
    Launch();
    EXPECT_EQ(StepUntilMart(), c.mart);
    Log::SetQuiet(false);
}

const IndexCase kIndexCases[] = {
    {"FreshInstallation", std::nullopt, "Store1"},
    {"Store3", 3, "Store3"},
    {"LastScene", 21, "CityMap"},
    {"AtTheCount", 22, "CityMap"},
    {"FarBeyondTheCount", 1000, "CityMap"},
    {"Negative", -4, "Store1"},
    // The loading scene itself would load itself again for ever.
    {"TheLoadingScene", 0, "Store1"},
};

INSTANTIATE_TEST_SUITE_P(Indexes, StoredMart, testing::ValuesIn(kIndexCases),
                         [](const testing::TestParamInfo<IndexCase>& info) { return info.param.name; });

// The first start waits 3 s of game time before the load begins, shows at least 10% at once, and only
// activates after the load is done.
TEST_F(AppStart, FirstWaitIsThreeSeconds) {
    PublisherSdk::Instance().SetReadyDelay(0);
    Launch();
    const double start = engine_->Time();
    while (engine_->Time() - start < LoadingScreenController::kFirstWait - 0.05) {
        engine_->Step();
        ASSERT_FALSE(Scenes::IsLoading()) << "at " << engine_->Time() - start << " s";
    }
    ASSERT_EQ(StepUntilMart(1), "Store1");
    EXPECT_GE(engine_->Time() - start, LoadingScreenController::kFirstWait);
}

// The status line changes only once the load has reached 90%, and then by a timer that grows 0.017 per frame:
// the cashier line appears on the 89th frame at 100%, the plants line on the 177th.
TEST_F(AppStart, StatusLineFollowsTheFrameTimer) {
    PublisherSdk::Instance().SetReadyHeld(true);
    Launch();
    EXPECT_EQ(ProgressText(), "10%") << "the label never shows less than 10%";
    ASSERT_TRUE(engine_->StepUntil([this] { return ProgressText() == "100%"; }, 10 * kFps));
    int framesAtFull = 1;
    std::vector<std::pair<int, std::string>> changes;
    std::string last = StatusText();
    EXPECT_EQ(last, "");
    while (framesAtFull < 400) {
        engine_->Step();
        ++framesAtFull;
        if (StatusText() != last) {
            last = StatusText();
            changes.emplace_back(framesAtFull, last);
        }
    }
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_pair(89, std::string("Loading Cashier...")));
    EXPECT_EQ(changes[1], std::make_pair(177, std::string("Loading Plants...")));
}

struct PercentCase {
    float progress;
    int percent;
};

class ProgressLabel : public testing::TestWithParam<PercentCase> {};

// The percentage is ceil(p x 100) below 90% and 100 from there on, so a loaded scene waiting for activation
// reads as complete; the routine never feeds it less than 0.1.
TEST_P(ProgressLabel, Percentage) {
    EXPECT_EQ(LoadingScreenController::ProgressPercent(GetParam().progress), GetParam().percent)
        << "progress " << GetParam().progress;
}

const PercentCase kPercentCases[] = {
    {0.1f, 10}, {0.05f, 5}, {0.101f, 11}, {0.5f, 50}, {0.57f, 57}, {0.899f, 90}, {0.9f, 100}, {0.95f, 100}, {1.0f, 100},
};

INSTANTIATE_TEST_SUITE_P(Table, ProgressLabel, testing::ValuesIn(kPercentCases));

// UpdateProgress writes the label as the routine sees it: at 0.05 the routine's floor of 0.1 shows 10%.
TEST(ProgressLabelText, WritesThePercentage) {
    AppTestEnv env;
    Engine engine;
    GameObject* obj = engine.CreateObject("LoadingScreen");
    LoadingScreenController* screen = obj->AddComponent<LoadingScreenController>();
    screen->loadingProgress = engine.CreateObject("LoadingProgress", obj)->AddComponent<Label>();
    screen->UpdateProgress(std::max(0.05f, 0.1f));
    EXPECT_EQ(screen->loadingProgress->text, "10%");
    screen->UpdateProgress(0.5f);
    EXPECT_EQ(screen->loadingProgress->text, "50%");
    screen->UpdateProgress(0.9f);
    EXPECT_EQ(screen->loadingProgress->text, "100%");
}

struct StatusCase {
    float timer;
    const char* text;  // null: the line stays as it is
};

class StatusLine : public testing::TestWithParam<StatusCase> {};

// Each stage's line shows up to and including its upper bound; past 20 the last line stays.
TEST_P(StatusLine, ByTimer) {
    const char* text = LoadingScreenController::StatusTextFor(GetParam().timer);
    if (!GetParam().text) {
        EXPECT_EQ(text, nullptr) << "timer " << GetParam().timer;
        return;
    }
    ASSERT_NE(text, nullptr) << "timer " << GetParam().timer;
    EXPECT_STREQ(text, GetParam().text) << "timer " << GetParam().timer;
}

const StatusCase kStatusCases[] = {
    {0.0f, ""},
    {1.5f, ""},
    {1.51f, "Loading Cashier..."},
    {3.0f, "Loading Cashier..."},
    {3.01f, "Loading Plants..."},
    {6.0f, "Loading Plants..."},
    {6.5f, "Loading Animals..."},
    {9.0f, "Loading Animals..."},
    {11.0f, "Loading Workers..."},
    {12.0f, "Loading Workers..."},
    {14.0f, "Loading Machines..."},
    {15.0f, "Loading Machines..."},
    {15.1f, "Loading Trees..."},
    {20.0f, "Loading Trees..."},
    {20.01f, nullptr},
    {500.0f, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Table, StatusLine, testing::ValuesIn(kStatusCases));

// Travel makes its own loading screen in a mart and asks for the short wait: 1 s, and no wait for the
// publisher SDK, which has long been ready (here: never, to show it is not waited for).
TEST(Travel, ShortWaitWithoutTheSdk) {
    AppTestEnv env;
    PublisherSdk::Instance().SetReadyHeld(true);
    Engine engine;
    Scenes::LoadScene(static_cast<int>(MySceneType::Store1));
    engine.Step();
    ASSERT_EQ(Scenes::ActiveSceneName(), "Store1");

    GameObject* obj = engine.CreateObject("LoadingScreen");
    LoadingScreenController* screen = obj->AddComponent<LoadingScreenController>();
    screen->loadingProgress = engine.CreateObject("LoadingProgress", obj)->AddComponent<Label>();
    screen->loadingTMP = engine.CreateObject("LoadingStatus", obj)->AddComponent<Label>();
    screen->LoadSceneWithIndex(static_cast<int>(MySceneType::Store3), true);
    EXPECT_TRUE(screen->vantorReady);
    EXPECT_TRUE(screen->shouldSkipExtraWaiting);

    const double start = engine.Time();
    while (engine.Time() - start < LoadingScreenController::kShortWait - 0.05) {
        engine.Step();
        ASSERT_FALSE(Scenes::IsLoading());
    }
    ASSERT_TRUE(engine.StepUntil([] { return Scenes::ActiveSceneName() == "Store3"; }, kFps));
    EXPECT_GE(engine.Time() - start, LoadingScreenController::kShortWait);
}

// Travel stops every running tween once the loaded scene may activate, so that no tween of the old mart
// outlives it.
TEST(Travel, KillsRunningTweensBeforeActivation) {
    AppTestEnv env;
    Engine engine;
    Scenes::LoadScene(static_cast<int>(MySceneType::Store1));
    engine.Step();
    GameObject* moving = engine.CreateObject("Moving");
    TweenHandle tween = Tween::LocalMove(moving->transform, {0, 0, 100}, 60);
    GameObject* obj = engine.CreateObject("LoadingScreen");
    obj->AddComponent<LoadingScreenController>()->LoadSceneWithIndex(static_cast<int>(MySceneType::Store2), true);
    ASSERT_TRUE(engine.StepUntil([] { return Scenes::ActiveSceneName() == "Store2"; }, 3 * kFps));
    EXPECT_FALSE(tween.IsActive());
}

// The test menu loads the loading scene again. Its singletons are duplicates and remove themselves before
// touching anything; the surviving ones must still carry the app to the stored mart instead of leaving it on
// the loading screen for ever.
TEST_F(AppStart, LoadingSceneLoadedAgainDoesNotStall) {
    Launch();
    ASSERT_EQ(StepUntilMart(), "Store1");
    GameSingleton* game = GameSingleton::Instance();
    MyVantor* vantor = MyVantor::Instance();
    GameSingleton::SetWorkerBoosterRemainingTimer(42);
    Prefs::Instance().SetInt("LastSceneIndex_V15", 3);

    Scenes::LoadScene(0);
    engine_->Step();
    ASSERT_EQ(Scenes::ActiveSceneName(), "LoadingScene");
    EXPECT_EQ(StepUntilMart(), "Store3");

    EXPECT_EQ(GameSingleton::Instance(), game);
    EXPECT_EQ(MyVantor::Instance(), vantor);
    EXPECT_EQ(engine_->FindObjectsOfType<GameSingleton>().size(), 1u);
    EXPECT_EQ(engine_->FindObjectsOfType<MyVantor>().size(), 1u);
    // The survivor's kept booster is untouched by the duplicate and restarts in the mart it carried the app to.
    GameManager* gm = GameManager::instance.Get();
    CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr;
    GameObject* offers = hud ? hud->boosterAdsIntance.Get() : nullptr;
    BoosterAdsController* boosters = offers ? offers->GetComponent<BoosterAdsController>() : nullptr;
    ASSERT_NE(boosters, nullptr);
    EXPECT_GT(boosters->GetWorkerBosterTimer(), 41);
    EXPECT_LE(boosters->GetWorkerBosterTimer(), 42);
    EXPECT_TRUE(Log::KeptLines().empty()) << Log::KeptLines().front();
}

struct VersionCase {
    const char* name;
    const char* storedVersion;  // "StartPlayingFromVersion"; null: none
    bool hasSeenValEvent;
    const char* expected;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class FirstVersion : public testing::TestWithParam<VersionCase> {};

// The first version played is settled once and kept; players from before it was recorded who saw the
// Valentine event count as 1.5.5 players.
TEST_P(FirstVersion, IsSettledOnceAndKept) {
    const VersionCase& c = GetParam();
    AppTestEnv env;
    if (c.storedVersion) Prefs::Instance().SetString("StartPlayingFromVersion", c.storedVersion);
    if (c.hasSeenValEvent) Prefs::Instance().SetFlag("HasSeenValEvent", true);
    Engine engine;
    engine.CreateObject("GameSingleton")->AddComponent<GameSingleton>();
    EXPECT_EQ(GameSingleton::VersionPlayedFrom(), c.expected);
    env.Relaunch();
    EXPECT_EQ(Prefs::Instance().GetString("StartPlayingFromVersion"), c.expected);
}

const VersionCase kVersionCases[] = {
    {"FreshInstallation", nullptr, false, Device::kAppVersion.data()},
    {"SawTheValentineEvent", nullptr, true, "1.5.5"},
    {"AlreadyRecorded", "1.4.2", true, "1.4.2"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FirstVersion, testing::ValuesIn(kVersionCases),
                         [](const testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

// ---- Mart goods data ----

// The goods catalogue pairs entry i of a mart's list with icon i: content must fill both lists in order, and
// the typed view must keep every position, a missing entry included.
TEST(MartAddressableContent, ListsStayParallel) {
    AppTestEnv env;
    Engine engine;
    TemplateStore templates;
    std::vector<std::string> errors;
    std::unique_ptr<Scene> scene = SceneLoader::LoadSceneText("Store1", 1, R"({"scene": "Store1", "roots": [
      {"name": "Catalogue", "children": [
        {"name": "Wheat", "components": [{"type": "RectTransform"}, {"type": "Label"}]},
        {"name": "Tomato", "components": [{"type": "Label"}]},
        {"name": "Mart1", "components": [{"type": "MartAddressable", "fields": {
          "martObjectList": ["@/Catalogue/Tomato#Label", "@/Catalogue/Wheat#RectTransform", "@/Catalogue/Wheat#Label"],
          "martSpriteAddressableList": ["icons/tomato", "icons/wheat", "icons/wheat"]}}]}
      ]}]})", templates, &errors);
    ASSERT_NE(scene, nullptr) << (errors.empty() ? "" : errors.front());
    const MartAddressable* mart = scene->Find("Catalogue/Mart1")->GetComponent<MartAddressable>();
    ASSERT_NE(mart, nullptr);
    ASSERT_EQ(mart->martObjectList.size(), 3u);
    ASSERT_EQ(mart->martSpriteAddressableList.size(), 3u);
    EXPECT_EQ(mart->martSpriteAddressableList[1].address, "icons/wheat");
    const std::vector<Label*> labels = mart->MartObjects<Label>();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(&labels[0]->gameObject(), scene->Find("Catalogue/Tomato"));
    EXPECT_EQ(labels[1], nullptr) << "not a catalogue entry, but its place is kept";
    EXPECT_EQ(&labels[2]->gameObject(), scene->Find("Catalogue/Wheat"));
}

// ---- Mart start order ----

// A component standing in for a mart manager: it takes the type name it is given, so that the engine's
// order tables apply to it, and logs its creation and start steps.
class OrderProbe : public Component {
public:
    OrderProbe(std::string typeName, std::vector<std::string>& log) : typeName_(std::move(typeName)), log_(log) {}
    const char* TypeName() const override { return typeName_.c_str(); }

protected:
    void Awake() override { log_.push_back("create " + typeName_); }
    void Start() override { log_.push_back("start " + typeName_); }

private:
    std::string typeName_;
    std::vector<std::string>& log_;
};

// Every saving object asks GameManager for its key while being created and loads from the files that
// ProgressManager caches, so those two must be created first whatever their place in the scene; at the start
// step the chain is built before it is numbered, and the HUD is set up last.
TEST(MartStartOrder, ManagersFirstWhateverTheHierarchy) {
    Engine engine;
    ApplyStartOrder(engine);
    std::vector<std::string> log;
    auto scene = std::make_unique<Scene>("Store1", 1);
    auto add = [&](const char* objectName, std::vector<const char*> types) {
        auto obj = std::make_unique<GameObject>(objectName);
        for (const char* type : types) obj->AddComponent(std::make_unique<OrderProbe>(type, log));
        scene->AddRoot(std::move(obj));
    };
    add("Canvas", {"CanvasManager"});
    add("Shelf", {"ShelfController"});
    add("Managers", {"ProgressManager", "ProgressionData", "ShelfManager"});
    add("Desk", {"CashierDesk"});
    add("GameManager", {"GameManager"});
    engine.ActivateScene(std::move(scene));
    engine.Step();
    const std::vector<std::string> expected = {
        "create GameManager",     "create ProgressManager", "create CanvasManager", "create ShelfController",
        "create ProgressionData", "create ShelfManager",    "create CashierDesk",   "start ProgressionData",
        "start ProgressManager",  "start GameManager",      "start ShelfController", "start ShelfManager",
        "start CashierDesk",      "start CanvasManager",
    };
    EXPECT_EQ(log, expected);
}

}  // namespace
