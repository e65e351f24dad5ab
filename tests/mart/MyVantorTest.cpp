#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/mart/LoadingScreenController.h"
#include "game/mart/MyVantor.h"
#include "platform/core/Engine.h"
#include "tests/mart/AppTestEnv.h"

namespace {

// The nine values in the order the game reads them, as plain integers.
struct ABValues {
    int higherExtraCashRV, tutorial, misc, dailySpin, cheaperMart, inters2Min, map3D, map3DNew, noTouch;
    bool operator==(const ABValues&) const = default;
};

void PrintTo(const ABValues& v, std::ostream* os) {
    *os << "{" << v.higherExtraCashRV << " " << v.tutorial << " " << v.misc << " " << v.dailySpin << " "
        << v.cheaperMart << " " << v.inters2Min << " " << v.map3D << " " << v.map3DNew << " " << v.noTouch << "}";
}

ABValues CurrentValues() {
    return {static_cast<int>(MyVantor::ABHigherExtraCashRVType), static_cast<int>(MyVantor::ABTutorialType),
            static_cast<int>(MyVantor::ABMiscType),          static_cast<int>(MyVantor::ABDailySpinType),
            static_cast<int>(MyVantor::ABCheaperMartType),   static_cast<int>(MyVantor::ABInters_2_MinType),
            static_cast<int>(MyVantor::AB3DMapType),         static_cast<int>(MyVantor::AB3DMapNewType),
            static_cast<int>(MyVantor::ABNoTouchType)};
}

constexpr const char* kNames[] = {"ABHigherExtraCashRV", "ABTutorial", "ABMisc",     "ABDailySpin", "ABCheaperMart",
                                  "ABInters_2_Min",      "AB3DMap",    "AB3DMapNew", "ABNoTouch"};

void WriteRemoteConfig(AppTestEnv& env, const std::string& json) {
    SaveTestDir::WriteText(env.Data() / std::string(PublisherSdk::kRemoteConfigFileName), json);
}

// Starts the app's SDK wrapper and steps until the SDK has reported ready.
MyVantor* StartVantor(Engine& engine) {
    MyVantor* vantor = engine.CreateObject("MyVantor")->AddComponent<MyVantor>();
    EXPECT_TRUE(engine.StepUntil([] { return MyVantor::IsReady(); }, 600));
    return vantor;
}

struct ABCase {
    const char* name;
    const char* remoteConfig;                 // remote_config.json; null: no file
    std::optional<std::vector<int>> abPrefs;  // ABMode on with these nine preferences (null entries: none)
    ABValues expected;
    const char* dimension01;  // the remote ABNoTouch value's name, whatever the test mode says
    const char* dimension03;
};

void PrintTo(const ABCase& c, std::ostream* os) { *os << c.name; }

class ABValuesRead : public testing::TestWithParam<ABCase> {};

// The game branches on these values in many places: a value read from the wrong key, one outside its
// enumeration, or a test-mode override that does not take over would put players in a group that does not
// exist or mix two groups.
TEST_P(ABValuesRead, FromRemoteConfigOrTestMode) {
    const ABCase& c = GetParam();
    AppTestEnv env;
    Log::SetQuiet(true);
    if (c.remoteConfig) WriteRemoteConfig(env, c.remoteConfig);
    if (c.abPrefs) {
        // The credits screen switched the test mode on and the test menu stored the values, in an earlier run.
        Prefs::Instance().SetFlag("ABMode", true);
        for (size_t i = 0; i < c.abPrefs->size(); ++i) {
            if ((*c.abPrefs)[i] >= 0) Prefs::Instance().SetInt(kNames[i], (*c.abPrefs)[i]);
        }
        env.Relaunch();
    }
    Engine engine;
    StartVantor(engine);
    Log::SetQuiet(false);
    EXPECT_EQ(CurrentValues(), c.expected);
    EXPECT_EQ(Analytics::Instance().CustomDimension(1), c.dimension01);
    EXPECT_EQ(Analytics::Instance().CustomDimension(3), c.dimension03);
}

const ABCase kABCases[] = {
    {"NoRemoteConfigIsControl", nullptr, std::nullopt, {0, 0, 0, 0, 0, 0, 0, 0, 0}, "ControlNoTouch", ""},
    {"EveryRemoteValueByItsName",
     R"({"ABHigherExtraCashRV": 3, "ABTutorial": 2, "ABMisc": 2, "ABDailySpin": 1, "ABCheaperMart": 1,
         "ABInters_2_Min": 1, "AB3DMap": 2, "AB3DMapNew": 1, "ABNoTouch": 1})",
     std::nullopt, {3, 2, 2, 1, 1, 1, 2, 1, 1}, "UpgradeMenuMoreAds", ""},
    {"MissingKeysAreControl", R"({"ABTutorial": 4, "AB3DMap": 1})", std::nullopt, {0, 4, 0, 0, 0, 0, 1, 0, 0},
     "ControlNoTouch", ""},
    // The enumeration's type names are the keys, not the static fields' names.
    {"FieldNamesAreNotKeys", R"({"ABTutorialType": 2, "AB3DMapType": 1})", std::nullopt, {0, 0, 0, 0, 0, 0, 0, 0, 0},
     "ControlNoTouch", ""},
    {"OutOfRangeIsControl",
     R"({"ABHigherExtraCashRV": 7, "ABTutorial": -1, "ABMisc": 6, "ABDailySpin": 3, "ABCheaperMart": 2,
         "ABInters_2_Min": 99, "AB3DMap": 3, "AB3DMapNew": -5, "ABNoTouch": 3})",
     std::nullopt, {0, 0, 0, 0, 0, 0, 0, 0, 0}, "ControlNoTouch", ""},
    {"LastVariantOfEachIsKept",
     R"({"ABHigherExtraCashRV": 6, "ABTutorial": 6, "ABMisc": 5, "ABDailySpin": 2, "ABCheaperMart": 1,
         "ABInters_2_Min": 1, "AB3DMap": 2, "AB3DMapNew": 2, "ABNoTouch": 2})",
     std::nullopt, {6, 6, 5, 2, 1, 1, 2, 2, 2}, "NoTouchAndroid", ""},
    {"TestModeWithoutPreferencesIsControl", R"({"ABTutorial": 2, "ABNoTouch": 2, "AB3DMap": 1})",
     std::vector<int>{-1, -1, -1, -1, -1, -1, -1, -1, -1}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, "NoTouchAndroid", "ABMode"},
    {"TestModeTakesPreferences", R"({"ABTutorial": 2, "ABNoTouch": 2})", std::vector<int>{1, 3, 1, 2, 0, 1, 1, 2, 1},
     {1, 3, 1, 2, 0, 1, 1, 2, 1}, "NoTouchAndroid", "ABMode"},
    {"TestModeOutOfRangeIsControl", nullptr, std::vector<int>{9, 7, -2, 3, 2, 2, 3, 3, 5}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
     "ControlNoTouch", "ABMode"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ABValuesRead, testing::ValuesIn(kABCases),
                         [](const testing::TestParamInfo<ABCase>& info) { return info.param.name; });

// The test mode is read from the preferences when the SDK becomes ready, so switching it on takes effect at
// the next start, not in the running one.
TEST(ABTestMode, TakesEffectAtTheNextStart) {
    AppTestEnv env;
    WriteRemoteConfig(env, R"({"ABTutorial": 2})");
    {
        Engine engine;
        StartVantor(engine);
        EXPECT_EQ(MyVantor::ABTutorialType, ABTutorial::TutorialWithNoArrow);
        Prefs::Instance().SetFlag("ABMode", true);
        Prefs::Instance().SetInt("ABTutorial", 4);
        engine.StepSeconds(5);
        EXPECT_EQ(MyVantor::ABTutorialType, ABTutorial::TutorialWithNoArrow);
    }
    env.Relaunch();
    Engine engine;
    StartVantor(engine);
    EXPECT_EQ(MyVantor::ABTutorialType, ABTutorial::TutorialTBA);
}

// Until the SDK is ready every value is the control group, the loading screen is held, and nothing has been
// reported; at ready, the game-started notice goes out and the loading screen is released.
TEST(MyVantorReady, ReleasesTheLoadingScreenOnlyWhenReady) {
    AppTestEnv env;
    WriteRemoteConfig(env, R"({"ABTutorial": 1})");
    PublisherSdk::Instance().SetReadyHeld(true);
    Engine engine;
    GameObject* screenObject = engine.CreateObject("LoadingScreen");
    LoadingScreenController* screen = screenObject->AddComponent<LoadingScreenController>();
    GameObject* vantorObject = engine.CreateObject("MyVantor");
    vantorObject->SetActive(false);
    MyVantor* vantor = vantorObject->AddComponent<MyVantor>();
    vantor->loadingInstance = screen;
    vantorObject->SetActive(true);

    engine.StepSeconds(10);
    EXPECT_FALSE(vantor->IsVantorReady());
    EXPECT_FALSE(screen->vantorReady);
    EXPECT_EQ(MyVantor::ABTutorialType, ABTutorial::ControlTutorial);
    EXPECT_TRUE(PublisherSdk::Instance().Records().empty());

    PublisherSdk::Instance().SetReadyHeld(false);
    engine.Step();
    EXPECT_TRUE(vantor->IsVantorReady());
    EXPECT_TRUE(screen->vantorReady);
    EXPECT_EQ(MyVantor::ABTutorialType, ABTutorial::TutorialWithArrow);
    ASSERT_EQ(PublisherSdk::Instance().Records().size(), 1u);
    EXPECT_EQ(PublisherSdk::Instance().Records()[0]["event"], "gameStarted");
}

// The SDK is driven on unscaled time: a game paused at time scale 0 (an ad, a pop-up) must still hear its
// ready and its callbacks.
TEST(MyVantorReady, SdkRunsWhileTheGameIsPaused) {
    AppTestEnv env;
    Engine engine;
    engine.SetTimeScale(0);
    engine.CreateObject("MyVantor")->AddComponent<MyVantor>();
    EXPECT_TRUE(engine.StepUntil([] { return MyVantor::IsReady(); }, 60));
    bool completed = false;
    PublisherSdk::Instance().LevelStarted(1, [&completed] { completed = true; });
    engine.Step();
    EXPECT_TRUE(completed);
}

// A second MyVantor (the loading scene loaded again) must remove itself without initialising the SDK again
// or replacing the instance; the first keeps its loading screen reference and its values.
TEST(MyVantorSingleton, DuplicateRemovesItsObject) {
    AppTestEnv env;
    Engine engine;
    MyVantor* first = StartVantor(engine);
    auto again = std::make_unique<Scene>("LoadingScene", 0);
    GameObject* second = again->AddRoot(std::make_unique<GameObject>("MyVantor"));
    second->AddComponent<MyVantor>();
    engine.QueueSceneActivation(std::move(again));
    engine.Step();
    EXPECT_EQ(MyVantor::Instance(), first);
    EXPECT_EQ(engine.FindObjectsOfType<MyVantor>().size(), 1u);
    EXPECT_TRUE(Log::KeptLines().empty()) << Log::KeptLines().front();
    EXPECT_EQ(first->gameObject().GetScene(), &engine.PersistentScene());
}

}  // namespace
