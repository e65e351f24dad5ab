#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/mart/GameSingleton.h"
#include "game/mart/GameManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/mart/SceneTypes.h"
#include "platform/core/Engine.h"
#include "tests/mart/AppTestEnv.h"

namespace {

using nlohmann::ordered_json;

// One running mart (`scene` at its build index) on a fresh installation.
class WrapperTest : public testing::Test {
protected:
    void EnterScene(MySceneType scene) {
        engine_.ActivateScene(std::make_unique<Scene>(EnumName(scene), static_cast<int>(scene)));
    }
    // The mart's manager and its real player, which registers itself with it.
    PlayerHumanController* MakePlayer() {
        engine_.CreateObject("GameManager")->AddComponent<GameManager>();
        return engine_.CreateObject("Player")->AddComponent<PlayerHumanController>();
    }
    void TearDown() override { GameManager::instance.Reset(); }
    // Arms the app-wide instance as app start does, without the loading scene.
    GameSingleton* MakeGameSingleton() {
        GameObject* obj = engine_.CreateObject("GameSingleton");
        return obj->AddComponent<GameSingleton>();
    }
    const std::deque<ordered_json>& PublisherRecords() { return PublisherSdk::Instance().Records(); }
    const std::deque<ordered_json>& AnalyticsEvents() { return Analytics::Instance().Events(); }

    AppTestEnv env_;
    Engine engine_;
};

// ---- Design events ----

// Every design event must carry the player's state in the five appended fields, in this order, read at the
// moment of sending: a wrong order or a stale value makes every dashboard built on them wrong.
TEST_F(WrapperTest, DesignEventAppendsThePlayersStateInOrder) {
    EnterScene(MySceneType::Store5);
    PlayerHumanController& player = *MakePlayer();
    player.Wallet().cashAmount = 1234;
    player.Wallet().lifeTimeCashAmount = 98765;
    player.Wallet().couponAmount = 7;
    player.Record().numberOfProgressedLevel = 42;

    GameSingleton::SubmitDesignEvent("Earn", "CashierDesk", "", "", "");
    player.Wallet().cashAmount = 1300;
    GameSingleton::SubmitDesignEvent("Spend", "Mat", "Shelf2", "66");

    ASSERT_EQ(PublisherRecords().size(), 2u);
    EXPECT_EQ(PublisherRecords()[0]["name"], "Earn");
    EXPECT_EQ(PublisherRecords()[0]["fields"],
              ordered_json({"CashierDesk", "", "", "", "1234", "Store5", "42", "98765", "7"}));
    EXPECT_EQ(PublisherRecords()[1]["fields"],
              ordered_json({"Mat", "Shelf2", "66", "", "1300", "Store5", "42", "98765", "7"}));
}

// An event sent while no mart's player exists (the loading scene, a scene switch) must not crash and must
// send zeros, with the scene it was sent from.
TEST_F(WrapperTest, DesignEventWithoutAPlayerSendsZeros) {
    EnterScene(MySceneType::LoadingScene);
    GameSingleton::SubmitDesignEvent("ScreenView", "Loading");
    Destroy(&MakePlayer()->gameObject());
    engine_.Step();
    GameSingleton::SubmitDesignEvent("ScreenView", "Loading");
    ASSERT_EQ(PublisherRecords().size(), 2u);
    for (const ordered_json& r : PublisherRecords()) {
        EXPECT_EQ(r["fields"], ordered_json({"Loading", "", "", "", "0", "LoadingScene", "0", "0", "0"}));
    }
}

// The save loader's report names the failure and its reason and nothing else.
TEST_F(WrapperTest, FailSaveProgressHasOnlyTheReason) {
    EnterScene(MySceneType::Store2);
    MakePlayer()->Wallet().cashAmount = 50;
    GameSingleton::SubmitFailSaveProgress("Save Failed", "unexpected end of file");
    ASSERT_EQ(PublisherRecords().size(), 1u);
    EXPECT_EQ(PublisherRecords()[0]["name"], "Save Failed");
    EXPECT_EQ(PublisherRecords()[0]["fields"],
              ordered_json({"unexpected end of file", "", "", "", "", "", "", "", ""}));
}

// ---- Progression and attribution ----

struct LevelCase {
    const char* name;
    int level;
    std::vector<std::string> attributionNames;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class ProgressionCompleted : public WrapperTest, public testing::WithParamInterface<LevelCase> {};

// Each completed progression must report the level to the attribution SDK once, plus once under the
// numbered name for milestones (multiples of 5 up to 100), and then the three-level complete event.
TEST_P(ProgressionCompleted, SendsLevelAchievedThenTheCompleteEvent) {
    const LevelCase& c = GetParam();
    EnterScene(MySceneType::Store3);
    GameSingleton::SubmitGAProgressionCompleted("MatUnlock", c.level);
    const std::string level = std::to_string(c.level);
    ASSERT_EQ(AnalyticsEvents().size(), c.attributionNames.size() + 1);
    for (size_t i = 0; i < c.attributionNames.size(); ++i) {
        EXPECT_EQ(AnalyticsEvents()[i]["sdk"], "attribution");
        EXPECT_EQ(AnalyticsEvents()[i]["event"], c.attributionNames[i]);
        EXPECT_EQ(AnalyticsEvents()[i]["params"], ordered_json({{"af_level", level}}));
    }
    const ordered_json& complete = AnalyticsEvents().back();
    EXPECT_EQ(complete["event"], "progression");
    EXPECT_EQ(complete["status"], "complete");
    EXPECT_EQ(complete["levels"], ordered_json({"Store3", "MatUnlock", level}));
}

const LevelCase kLevelCases[] = {
    {"Milestone15", 15, {"af_level_achieved", "af_level_achieved15"}},
    {"NotAMultipleOf5", 12, {"af_level_achieved"}},
    {"Milestone100", 100, {"af_level_achieved", "af_level_achieved100"}},
    {"PastTheMilestones105", 105, {"af_level_achieved"}},
    {"Level0IsAMultipleOf5", 0, {"af_level_achieved", "af_level_achieved0"}},
    {"Milestone5", 5, {"af_level_achieved", "af_level_achieved5"}},
};

INSTANTIATE_TEST_SUITE_P(Levels, ProgressionCompleted, testing::ValuesIn(kLevelCases),
                         [](const testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

struct ProgressionCase {
    const char* name;
    void (*send)();
    const char* publisherEvent;  // null: none
    const char* status;
    std::vector<std::string> levels;
};

void PrintTo(const ProgressionCase& c, std::ostream* os) { *os << c.name; }

class ProgressionEvents : public WrapperTest, public testing::WithParamInterface<ProgressionCase> {};

// Each wrapper must send its event with its levels in the given order (the dashboards group by the first),
// and the publisher's notice first where there is one.
TEST_P(ProgressionEvents, SendTheirLevelsInOrder) {
    const ProgressionCase& c = GetParam();
    EnterScene(MySceneType::Store4);
    c.send();
    if (c.publisherEvent) {
        ASSERT_EQ(PublisherRecords().size(), 1u);
        EXPECT_EQ(PublisherRecords()[0]["event"], c.publisherEvent);
    } else {
        EXPECT_TRUE(PublisherRecords().empty());
    }
    ASSERT_EQ(AnalyticsEvents().size(), 1u);
    EXPECT_EQ(AnalyticsEvents()[0]["status"], c.status);
    EXPECT_EQ(AnalyticsEvents()[0]["levels"], ordered_json(c.levels));
}

const ProgressionCase kProgressionCases[] = {
    {"Start", [] { GameSingleton::SubmitGAProgressionStart("Thief", 3); }, "levelStarted", "start",
     {"Store4", "Thief", "3"}},
    {"Failed", [] { GameSingleton::SubmitGAProgressionFailed("Thief", 3); }, "levelFailed", "fail",
     {"Store4", "Thief", "3"}},
    {"SaveKeyName", [] { GameSingleton::SubmitSaveKeyNameGAProgressionCompleted("MatShelf_Store4"); }, nullptr,
     "complete", {"_NewSaveKeyName", "Store4", "MatShelf_Store4"}},
    {"RollingOffer", [] { GameSingleton::SubmitRollingOfferCompleted("6"); }, nullptr, "complete",
     {"RollingOffer", "6"}},
    {"DailyVisit", [] { GameSingleton::SubmitDAUStore("Store4"); }, nullptr, "start", {"Store4"}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ProgressionEvents, testing::ValuesIn(kProgressionCases),
                         [](const testing::TestParamInfo<ProgressionCase>& info) { return info.param.name; });

// The publisher's level notices carry the level, and the failed one the scene and category as its name.
TEST_F(WrapperTest, LevelNoticesCarryLevelAndName) {
    EnterScene(MySceneType::Store4);
    GameSingleton::SubmitGAProgressionStart("Thief", 3);
    GameSingleton::SubmitGAProgressionFailed("Thief", 4);
    GameSingleton::SubmitABMode();
    ASSERT_EQ(PublisherRecords().size(), 2u);
    EXPECT_EQ(PublisherRecords()[0]["level"], 3);
    EXPECT_EQ(PublisherRecords()[1]["level"], 4);
    EXPECT_EQ(PublisherRecords()[1]["name"], "Store4 Thief");
    EXPECT_EQ(AnalyticsEvents().back()["event"], "design");
    EXPECT_EQ(AnalyticsEvents().back()["id"], "AbModeUser");
}

// ---- Haptics ----

struct HapticCase {
    const char* name;
    void (*play)();
    HapticRecord::Kind kind;
    HapticPreset preset;
};

void PrintTo(const HapticCase& c, std::ostream* os) { *os << c.name; }

class HapticsGate : public WrapperTest, public testing::WithParamInterface<HapticCase> {};

// With vibration on each wrapper plays its own preset or pattern; with it off, none plays anything at all.
TEST_P(HapticsGate, PlaysOnlyWhileVibrationIsOn) {
    const HapticCase& c = GetParam();
    MakeGameSingleton();
    ASSERT_TRUE(GameSingleton::IsVibrateOn());
    c.play();
    ASSERT_EQ(Haptics::Instance().Played().size(), 1u);
    EXPECT_EQ(Haptics::Instance().Played()[0].kind, c.kind);
    if (c.kind == HapticRecord::Kind::Preset) {
        EXPECT_EQ(Haptics::Instance().Played()[0].preset, c.preset);
    }

    GameSingleton::SetVibrateTo(false);
    Haptics::Instance().ClearPlayed();
    c.play();
    EXPECT_TRUE(Haptics::Instance().Played().empty());
}

const HapticCase kHapticCases[] = {
    {"Light", &GameSingleton::VibrateLight, HapticRecord::Kind::Preset, HapticPreset::LightImpact},
    {"Success", &GameSingleton::VibrateSuccess, HapticRecord::Kind::Preset, HapticPreset::Success},
    {"Medium", &GameSingleton::VibrateMedium, HapticRecord::Kind::Preset, HapticPreset::MediumImpact},
    {"Heavy", &GameSingleton::VibrateHeavy, HapticRecord::Kind::Preset, HapticPreset::HeavyImpact},
    {"SelectionChange", &GameSingleton::VibrateSelectionChange, HapticRecord::Kind::Preset, HapticPreset::Selection},
    {"GameOver", &GameSingleton::VibrateGameOver, HapticRecord::Kind::Preset, HapticPreset::Failure},
    {"Emphasised", [] { GameSingleton::PlayEmphasisedHaptic(0.8f, 0.5f); }, HapticRecord::Kind::Emphasis, {}},
    {"Continuous", [] { GameSingleton::PlayContinuousHaptic(0.5f, 0.5f, 1.5f); }, HapticRecord::Kind::Constant, {}},
    {"StopContinuous", &GameSingleton::StopContinuousHaptic, HapticRecord::Kind::Stop, {}},
};

INSTANTIATE_TEST_SUITE_P(Operations, HapticsGate, testing::ValuesIn(kHapticCases),
                         [](const testing::TestParamInfo<HapticCase>& info) { return info.param.name; });

// The settings button toggles vibration and stores it for the next start; switching it on confirms with one
// light impact, switching it off plays nothing.
TEST_F(WrapperTest, UpdateVibrateTogglesAndStores) {
    Prefs::Instance().SetFlag("VibratePref", false);
    MakeGameSingleton();
    ASSERT_FALSE(GameSingleton::IsVibrateOn());

    GameSingleton::UpdateVibrate();
    EXPECT_TRUE(GameSingleton::IsVibrateOn());
    EXPECT_EQ(Prefs::Instance().GetInt("VibratePref", -1), 1);
    ASSERT_EQ(Haptics::Instance().Played().size(), 1u);
    EXPECT_EQ(Haptics::Instance().Played()[0].preset, HapticPreset::LightImpact);

    GameSingleton::UpdateVibrate();
    EXPECT_FALSE(GameSingleton::IsVibrateOn());
    EXPECT_EQ(Prefs::Instance().GetInt("VibratePref", -1), 0);
    EXPECT_EQ(Haptics::Instance().Played().size(), 1u);

    env_.Relaunch();
    EXPECT_FALSE(Prefs::Instance().GetFlag("VibratePref", true));
}

// ---- Notifications ----

// Reminders are armed for good once a machine or the first van is unlocked; the flag outlives the run and
// is read back at the next start.
TEST(NotificationArming, IsKeptForTheNextStart) {
    AppTestEnv env;
    {
        Engine engine;
        engine.CreateObject("GameSingleton")->AddComponent<GameSingleton>();
        engine.Step();
        EXPECT_FALSE(GameSingleton::ShouldSendNotification());
        GameSingleton::ShouldStartSendingNotification();
        EXPECT_TRUE(GameSingleton::ShouldSendNotification());
    }
    env.Relaunch();
    Engine engine;
    engine.CreateObject("GameSingleton")->AddComponent<GameSingleton>();
    EXPECT_FALSE(GameSingleton::ShouldSendNotification()) << "read in the start step";
    engine.Step();
    EXPECT_TRUE(GameSingleton::ShouldSendNotification());
}

constexpr int64_t kNow = 1798272000;  // 2026-12-26 08:00:00 UTC

// Going to the background refreshes the reminders: everything pending is cancelled, then the 24 h reminder
// with the mart's text and 4 to 6 customers and the 3 h income reminder are scheduled, each on its channel.
// Refreshing twice leaves only the last two.
TEST_F(WrapperTest, ScheduleNotificationsCancelsThenSchedulesBothReminders) {
    DataDir::Set({});  // many refreshes: keep the schedule in memory rather than rewriting its file each time
    EnterScene(MySceneType::Store5);
    Notifications& n = Notifications::Instance();
    n.SetUtcClock([] { return kNow; });
    n.CreateChannel({"old", "old", NotificationImportance::High, "old"});
    n.ScheduleIn("Old", "stale", 60, "old");

    std::set<int> customersSeen;
    for (int round = 0; round < 30; ++round) {
        GameSingleton::ScheduleNotifications();
        const std::vector<ScheduledNotification>& scheduled = n.Scheduled();
        ASSERT_EQ(scheduled.size(), 2u);
        EXPECT_EQ(scheduled[0].title, "My Plumbury");
        EXPECT_EQ(scheduled[0].channelId, "channel_main");
        EXPECT_EQ(scheduled[0].fireTimeUtc, kNow + 24 * 3600);
        bool matched = false;
        for (int customers : {4, 5, 6}) {
            if (scheduled[0].text == std::to_string(customers) + " customers need your salad and burger") {
                customersSeen.insert(customers);
                matched = true;
            }
        }
        EXPECT_TRUE(matched) << scheduled[0].text;
        EXPECT_EQ(scheduled[1].title, "My Plumbury");
        EXPECT_EQ(scheduled[1].text, "Your Mart income is ready. Collect it now");
        EXPECT_EQ(scheduled[1].channelId, "channel_managemenu");
        EXPECT_EQ(scheduled[1].fireTimeUtc, kNow + 3 * 3600);
    }
    EXPECT_EQ(customersSeen, (std::set<int>{4, 5, 6}));

    int found = 0;
    for (const NotificationChannel& channel : n.Channels()) {
        if (channel.id != "channel_main" && channel.id != "channel_managemenu") continue;
        ++found;
        EXPECT_EQ(channel.name, channel.id + "_name");
        EXPECT_EQ(channel.importance, NotificationImportance::Default);
        EXPECT_EQ(channel.description, "Generic notifications");
    }
    EXPECT_EQ(found, 2);
}

// App pause in a mart: once the reminders are armed, going to the background leaves exactly the two fresh
// reminders, whatever was pending; before that, nothing is ever scheduled.
TEST_F(WrapperTest, PausingTheAppRefreshesTheRemindersOnceArmed) {
    Notifications& n = Notifications::Instance();
    n.SetUtcClock([] { return kNow; });
    MakeGameSingleton();
    auto mart = std::make_unique<Scene>("Store5", static_cast<int>(MySceneType::Store5));
    mart->AddRoot(std::make_unique<GameObject>("GameManager"))->AddComponentByName("GameManager");
    engine_.QueueSceneActivation(std::move(mart));
    engine_.Step();
    ASSERT_EQ(engine_.ActiveScene().Name(), "Store5");

    engine_.SendApplicationPause(true);
    engine_.SendApplicationPause(false);
    EXPECT_TRUE(n.Scheduled().empty());

    n.CreateChannel({"old", "old", NotificationImportance::High, "old"});
    n.ScheduleIn("Old", "stale", 60, "old");
    GameSingleton::ShouldStartSendingNotification();
    engine_.SendApplicationPause(true);
    engine_.SendApplicationPause(false);
    engine_.SendApplicationPause(true);
    ASSERT_EQ(n.Scheduled().size(), 2u);
    EXPECT_EQ(n.Scheduled()[0].fireTimeUtc, kNow + 24 * 3600);
    EXPECT_NE(n.Scheduled()[0].text.find("customers need your salad and burger"), std::string::npos);
    EXPECT_EQ(n.Scheduled()[1].fireTimeUtc, kNow + 3 * 3600);
    EXPECT_TRUE(Prefs::Instance().HasKey("QuitTimeStamp"));
}

struct BodyCase {
    MySceneType scene;
    const char* body;
};

class ReminderText : public testing::TestWithParam<BodyCase> {};

// The first reminder names what the player's current mart sells; marts without their own text (the first
// mart, the seasonal ones, the city map) share the first mart's.
TEST_P(ReminderText, NamesTheMartsGoods) {
    EXPECT_EQ(GameSingleton::ReminderBody(GetParam().scene, 5), GetParam().body);
}

const BodyCase kBodyCases[] = {
    {MySceneType::Store1, "5 customers need your tomatoes and eggs"},
    {MySceneType::Store2, "5 customers need your milk and coffee"},
    {MySceneType::Store3, "5 customers need your orange juice and pizza"},
    {MySceneType::Store4, "5 customers need your tea and honey"},
    {MySceneType::Store5, "5 customers need your salad and burger"},
    {MySceneType::Store6, "5 customers need your fish and rice"},
    {MySceneType::Store7, "5 customers need your corn and meat"},
    {MySceneType::Store8, "5 customers need your strawberries and bananas"},
    {MySceneType::Store9, "5 customers need your water and sugar"},
    {MySceneType::Store10, "5 customers need your sausage and tomato"},
    {MySceneType::Store11, "5 customers need your sugar and candy"},
    {MySceneType::Store12, "5 customers need your crab and prawn"},
    {MySceneType::Store13, "5 customers need your cheese and olive"},
    {MySceneType::Store14, "5 customers need your mushroom and bean"},
    {MySceneType::ValScene, "5 customers need your tomatoes and eggs"},
    {MySceneType::HalScene, "5 customers need your tomatoes and eggs"},
    {MySceneType::CityMap, "5 customers need your tomatoes and eggs"},
};

INSTANTIATE_TEST_SUITE_P(Scenes, ReminderText, testing::ValuesIn(kBodyCases),
                         [](const testing::TestParamInfo<BodyCase>& info) { return EnumName(info.param.scene); });

}  // namespace
