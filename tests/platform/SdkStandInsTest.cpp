#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <sys/utsname.h>

#include <nlohmann/json.hpp>

#include "platform/services/Analytics.h"
#include "platform/storage/DataDir.h"
#include "platform/services/Device.h"
#include "platform/services/Haptics.h"
#include "platform/services/Localization.h"
#include "platform/core/Log.h"
#include "platform/services/Notifications.h"
#include "platform/services/PublisherSdk.h"
#include "tests/platform/SaveTestDir.h"

namespace {
using Json = nlohmann::ordered_json;

// Every stand-in starts clean on a fresh data directory and leaves no state to the next test.
class SdkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.Made());
        DataDir::Set(dir_.Data());
        ResetAll();
        Log::ClearKept();
        Log::SetQuiet(true);
    }
    void TearDown() override {
        ResetAll();
        DataDir::Set({});
        Log::SetQuiet(false);
        Log::ClearKept();
    }
    static void ResetAll() {
        PublisherSdk::Instance().Reset();
        Analytics::Instance().Reset();
        Haptics::Instance().Reset();
        Notifications::Instance().Reset();
        Localization::Instance().Reset();
        Device::Instance().Reset();
    }

    std::filesystem::path DataFile(const char* name) const { return dir_.Data() / name; }
    std::vector<std::string> LogLines() const {
        std::istringstream in(SaveTestDir::ReadText(DataFile("analytics.jsonl")));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static bool KeptLineContains(const std::string& part) {
        for (const std::string& line : Log::KeptLines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    SaveTestDir dir_;
};

// ---- Publisher SDK: readiness ----

using PublisherSdkReady = SdkTest;

// The loading screen waits for the ready callback: it must come after the delay in unscaled frame time,
// exactly once, and from Tick (the main thread), never from Initialize itself.
TEST_F(PublisherSdkReady, FiresOnceAfterTheDelayThroughTick) {
    PublisherSdk& sdk = PublisherSdk::Instance();
    int calls = 0;
    sdk.Initialize([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    sdk.Tick(0.1);
    sdk.Tick(0.1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(sdk.IsReady());
    sdk.Tick(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sdk.IsReady());
    for (int i = 0; i < 10; ++i) sdk.Tick(1.0);
    EXPECT_EQ(calls, 1);
}

// A held SDK lets a test watch the loading screen wait with no time-out; releasing it readies at the next Tick.
TEST_F(PublisherSdkReady, HeldBackUntilReleased) {
    PublisherSdk& sdk = PublisherSdk::Instance();
    sdk.SetReadyHeld(true);
    int calls = 0;
    sdk.Initialize([&] { ++calls; });
    for (int i = 0; i < 1000; ++i) sdk.Tick(1.0);
    EXPECT_EQ(calls, 0);
    sdk.SetReadyHeld(false);
    sdk.Tick(0);
    EXPECT_EQ(calls, 1);
}

// Callbacks queued while the ready callback runs must wait for the next frame, and a second Initialize
// must neither reset the countdown nor call a second listener.
TEST_F(PublisherSdkReady, CallbacksRunOnLaterTicksAndInitializeOnce) {
    PublisherSdk& sdk = PublisherSdk::Instance();
    sdk.SetReadyDelay(0);
    std::vector<std::string> order;
    sdk.Initialize([&] {
        order.push_back("ready");
        sdk.GameStartedTimeBased([&] { order.push_back("gameStarted"); });
    });
    sdk.Initialize([&] { order.push_back("second listener"); });
    EXPECT_TRUE(KeptLineContains("Initialize called again"));
    sdk.Tick(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"ready"}));
    sdk.Tick(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"ready", "gameStarted"}));
}

// A broken delay setting must not hold the loading screen forever.
TEST_F(PublisherSdkReady, InvalidDelayMeansNoDelay) {
    PublisherSdk& sdk = PublisherSdk::Instance();
    sdk.SetReadyDelay(std::numeric_limits<double>::quiet_NaN());
    bool ready = false;
    sdk.Initialize([&] { ready = true; });
    sdk.Tick(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(ready);
}

// ---- Publisher SDK: remote configuration ----

struct RemoteConfigCase {
    const char* name;
    const char* file;  // nullptr: no file
    std::vector<std::pair<std::string, int>> expected;
    const char* warning;  // part of a logged warning, or nullptr for none
};

void PrintTo(const RemoteConfigCase& c, std::ostream* os) { *os << c.name; }

class PublisherSdkRemoteConfig : public SdkTest, public testing::WithParamInterface<RemoteConfigCase> {};

// The A/B values steer whole features: a missing file or key must give the control group (0), and a
// malformed file or value must say so and fall back to 0, never to a half-read or wrapped number.
TEST_P(PublisherSdkRemoteConfig, ReadsIntegersWithZeroDefaults) {
    const RemoteConfigCase& c = GetParam();
    if (c.file) SaveTestDir::WriteText(DataFile("remote_config.json"), c.file);
    PublisherSdk& sdk = PublisherSdk::Instance();
    sdk.Initialize(nullptr);
    for (const auto& [name, value] : c.expected) EXPECT_EQ(sdk.GetRemoteConfigInt(name), value) << name;
    EXPECT_EQ(sdk.GetRemoteConfigInt("ABNotInTheFile", 7), 7);
    if (c.warning) {
        EXPECT_TRUE(KeptLineContains(c.warning)) << c.warning;
    } else {
        EXPECT_TRUE(Log::KeptLines().empty());
    }
}

const RemoteConfigCase kRemoteConfigCases[] = {
    {"AbsentFile", nullptr, {{"ABTutorial", 0}, {"ABNoTouch", 0}, {"AB3DMapNew", 0}}, nullptr},
    {"AllNine",
     R"({"ABHigherExtraCashRV":1,"ABTutorial":2,"ABMisc":3,"ABDailySpin":1,"ABCheaperMart":1,
         "ABInters_2_Min":1,"AB3DMap":2,"AB3DMapNew":1,"ABNoTouch":2})",
     {{"ABHigherExtraCashRV", 1}, {"ABTutorial", 2}, {"ABMisc", 3}, {"ABDailySpin", 1}, {"ABCheaperMart", 1},
      {"ABInters_2_Min", 1}, {"AB3DMap", 2}, {"AB3DMapNew", 1}, {"ABNoTouch", 2}},
     nullptr},
    {"Partial", R"({"ABTutorial": 2})", {{"ABTutorial", 2}, {"ABMisc", 0}, {"ABNoTouch", 0}}, nullptr},
    {"NegativeIsKept", R"({"ABMisc": -1})", {{"ABMisc", -1}}, nullptr},
    {"Malformed", R"({"ABTutorial": 2,)", {{"ABTutorial", 0}}, "not a JSON object"},
    {"NotAnObject", R"([1, 2, 3])", {{"ABTutorial", 0}}, "not a JSON object"},
    {"TextValue", R"({"ABTutorial": "2", "ABNoTouch": 1})", {{"ABTutorial", 0}, {"ABNoTouch", 1}},
     "\"ABTutorial\" is not a 32-bit integer"},
    {"FractionValue", R"({"ABMisc": 1.5})", {{"ABMisc", 0}}, "\"ABMisc\" is not a 32-bit integer"},
    {"BoolValue", R"({"ABDailySpin": true})", {{"ABDailySpin", 0}}, "\"ABDailySpin\" is not a 32-bit integer"},
    {"BeyondInt32", R"({"AB3DMap": 4294967298})", {{"AB3DMap", 0}}, "\"AB3DMap\" is not a 32-bit integer"},
};

INSTANTIATE_TEST_SUITE_P(Files, PublisherSdkRemoteConfig, testing::ValuesIn(kRemoteConfigCases),
                         [](const testing::TestParamInfo<RemoteConfigCase>& info) { return info.param.name; });

// ---- Publisher SDK: events ----

using PublisherSdkEvents = SdkTest;

// Every call the game makes must reach the log with every field it passed, in order, and the same
// records must be readable in memory; the completion callbacks must run once, at the next Tick.
TEST_F(PublisherSdkEvents, RecordedInMemoryAndInTheLog) {
    PublisherSdk& sdk = PublisherSdk::Instance();
    const std::vector<std::string> fields = {"CashierDesk", "", "", "", "120", "Store1", "3", "500", "0"};
    sdk.SubmitDesignEvent("Earn", fields);
    int completions = 0;
    sdk.LevelStarted(4, [&] { ++completions; });
    sdk.LevelFailed(4, "Store1 Thief", [&] { ++completions; });
    sdk.GameStartedTimeBased(nullptr);
    sdk.ShowPrivacySettings();
    sdk.RequestRatingPrompt();

    const std::vector<std::string> expected = {
        R"({"sdk":"publisher","event":"design","name":"Earn","fields":["CashierDesk","","","","120","Store1","3","500","0"]})",
        R"({"sdk":"publisher","event":"levelStarted","level":4})",
        R"({"sdk":"publisher","event":"levelFailed","level":4,"name":"Store1 Thief"})",
        R"({"sdk":"publisher","event":"gameStarted","mode":"timeBased"})",
        R"({"sdk":"publisher","event":"privacySettingsShown"})",
        R"({"sdk":"publisher","event":"ratingPromptShown"})",
    };
    EXPECT_EQ(LogLines(), expected);
    ASSERT_EQ(sdk.Records().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sdk.Records()[i].dump(), expected[i]);

    EXPECT_EQ(completions, 0);
    sdk.Tick(0);
    EXPECT_EQ(completions, 2);
    sdk.Tick(0);
    EXPECT_EQ(completions, 2);
}

// A design event has at most ten text fields; more is a caller's fault that must be loud, not truncated.
TEST_F(PublisherSdkEvents, TooManyDesignFieldsAreRefused) {
    PublisherSdk::Instance().SubmitDesignEvent("Earn", std::vector<std::string>(10, "x"));
    EXPECT_TRUE(PublisherSdk::Instance().Records().empty());
    EXPECT_EQ(Log::ErrorLines().size(), 1u);
}

// ---- Analytics ----

using AnalyticsLog = SdkTest;

// Each event kind must be written as one JSON line holding every field given, in the order given, and
// be readable (and clearable) in memory.
TEST_F(AnalyticsLog, EveryKindWrittenWithEveryField) {
    Analytics& a = Analytics::Instance();
    a.AddProgressionEvent(ProgressionStatus::Complete, {"Store1", "MatUnlock", "3"});
    a.AddProgressionEvent(ProgressionStatus::Start, {"Store2"});
    a.AddProgressionEvent(ProgressionStatus::Fail, {"Store1", "Thief"}, 12);
    a.SetCustomDimension(1, "ControlNoTouch");
    a.SetCustomDimension(3, "ABMode");
    a.AddDesignEvent("AbModeUser");
    a.TrackAttributionEvent("af_level_achieved15", {{"af_level", "15"}});

    const std::vector<std::string> expected = {
        R"({"sdk":"gameanalytics","event":"progression","status":"complete","levels":["Store1","MatUnlock","3"]})",
        R"({"sdk":"gameanalytics","event":"progression","status":"start","levels":["Store2"]})",
        R"({"sdk":"gameanalytics","event":"progression","status":"fail","levels":["Store1","Thief"],"score":12})",
        R"({"sdk":"gameanalytics","event":"customDimension","slot":"01","value":"ControlNoTouch"})",
        R"({"sdk":"gameanalytics","event":"customDimension","slot":"03","value":"ABMode"})",
        R"({"sdk":"gameanalytics","event":"design","id":"AbModeUser"})",
        R"({"sdk":"attribution","event":"af_level_achieved15","params":{"af_level":"15"}})",
    };
    EXPECT_EQ(LogLines(), expected);
    ASSERT_EQ(a.Events().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(a.Events()[i].dump(), expected[i]);
    EXPECT_EQ(a.CustomDimension(1), "ControlNoTouch");
    EXPECT_EQ(a.CustomDimension(2), "");
    EXPECT_EQ(a.CustomDimension(3), "ABMode");

    a.ClearEvents();
    EXPECT_TRUE(a.Events().empty());
    EXPECT_EQ(LogLines().size(), expected.size());
}

// Calls that the analytics service would reject must be reported, not written as broken events.
TEST_F(AnalyticsLog, InvalidCallsAreLoggedAndDropped) {
    Analytics& a = Analytics::Instance();
    a.AddProgressionEvent(ProgressionStatus::Start, {});
    a.AddProgressionEvent(ProgressionStatus::Start, {"a", "b", "c", "d"});
    a.SetCustomDimension(0, "x");
    a.SetCustomDimension(4, "x");
    EXPECT_TRUE(a.Events().empty());
    EXPECT_EQ(Log::ErrorLines().size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(DataFile("analytics.jsonl")));
}

// Texts from the game may hold any bytes; a bad UTF-8 sequence must not throw out of the logger.
TEST_F(AnalyticsLog, InvalidUtf8IsWrittenNotThrown) {
    Analytics::Instance().AddDesignEvent("Hat:\xff\xfe");
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_TRUE(Json::accept(LogLines()[0]));
}

// Without a data directory (other layers' tests) nothing is written, but events are still kept; the
// kept list is bounded so that a long run does not grow without end.
TEST_F(AnalyticsLog, MemoryOnlyWithoutDataDirectoryAndBounded) {
    DataDir::Set({});
    Analytics& a = Analytics::Instance();
    for (size_t i = 0; i < Analytics::kMaxKept + 5; ++i) a.AddDesignEvent("E" + std::to_string(i));
    EXPECT_EQ(a.Events().size(), Analytics::kMaxKept);
    EXPECT_EQ(a.Events().front()["id"], "E5");
    EXPECT_FALSE(std::filesystem::exists(DataFile("analytics.jsonl")));
}

// The data directory must not be left through a file name.
TEST(DataDirNames, OnlyNamesInsideTheFolder) {
    for (const char* good : {"analytics.jsonl", "saves/Player.es3", "a.b.c"}) {
        EXPECT_TRUE(DataDir::IsSafeName(good)) << good;
    }
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../b", "a//b", "a/", ".", "..", "a\\b"}) {
        EXPECT_FALSE(DataDir::IsSafeName(bad)) << bad;
    }
}

// ---- Haptics ----

using HapticsRecord = SdkTest;

// Each request must be recorded as made, with amplitude and frequency in the motor's 0..1 range, and a
// disabled device must play nothing at all.
TEST_F(HapticsRecord, RequestsRecordedClampedAndGated) {
    Haptics& h = Haptics::Instance();
    for (HapticPreset p : {HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact,
                           HapticPreset::Selection, HapticPreset::Success, HapticPreset::Failure}) {
        h.PlayPreset(p);
    }
    h.PlayEmphasis(1.5f, -0.2f);
    h.PlayConstant(0.5f, std::nanf(""), -3.0f);
    h.PlayConstant(0.25f, 0.75f, 2.0f);
    h.Stop();

    const auto& played = h.Played();
    ASSERT_EQ(played.size(), 10u);
    EXPECT_STREQ(Haptics::PresetName(played[0].preset), "LightImpact");
    EXPECT_STREQ(Haptics::PresetName(played[5].preset), "Failure");
    EXPECT_EQ(played[6].kind, HapticRecord::Kind::Emphasis);
    EXPECT_EQ(played[6].amplitude, 1.0f);
    EXPECT_EQ(played[6].frequency, 0.0f);
    EXPECT_EQ(played[7].frequency, 0.0f);
    EXPECT_EQ(played[7].duration, 0.0f);
    EXPECT_EQ(played[8].kind, HapticRecord::Kind::Constant);
    EXPECT_EQ(played[8].amplitude, 0.25f);
    EXPECT_EQ(played[8].frequency, 0.75f);
    EXPECT_EQ(played[8].duration, 2.0f);
    EXPECT_EQ(played[9].kind, HapticRecord::Kind::Stop);

    h.ClearPlayed();
    h.SetEnabled(false);
    h.PlayPreset(HapticPreset::Success);
    h.PlayEmphasis(1, 1);
    h.PlayConstant(1, 1, 1);
    h.Stop();
    EXPECT_TRUE(h.Played().empty());
}

// ---- Notifications ----

using NotificationsSchedule = SdkTest;

constexpr int64_t kNow = 1798607163;  // 2026-12-30 05:06:03 UTC

Json ReadJson(const std::filesystem::path& path) { return Json::parse(SaveTestDir::ReadText(path)); }

// The schedule file is how a run's reminders are inspected: it must show the channels and the pending
// notifications with their fire times after each change, and cancelling must empty it but keep channels.
TEST_F(NotificationsSchedule, FileFollowsScheduleAndCancel) {
    Notifications& n = Notifications::Instance();
    n.SetUtcClock([] { return kNow; });
    n.CreateChannel({"channel_main", "channel_main_name", NotificationImportance::Default, "Generic notifications"});
    EXPECT_EQ(n.ScheduleIn("My Plumbury", "5 customers need your salad and burger", 24 * 3600, "channel_main"), 1);
    n.CreateChannel({"channel_managemenu", "channel_managemenu_name", NotificationImportance::Default,
                     "Generic notifications"});
    EXPECT_EQ(n.ScheduleAt("My Plumbury", "Your Mart income is ready. Collect it now", kNow + 3 * 3600,
                           "channel_managemenu"),
              2);

    const Json expected = Json::parse(R"({
      "channels": [
        {"id": "channel_main", "name": "channel_main_name", "importance": "default",
         "description": "Generic notifications"},
        {"id": "channel_managemenu", "name": "channel_managemenu_name", "importance": "default",
         "description": "Generic notifications"}
      ],
      "scheduled": [
        {"id": 1, "title": "My Plumbury", "text": "5 customers need your salad and burger",
         "channel": "channel_main", "fireTimeUtc": 1798693563, "fireTime": "2026-12-31T05:06:03Z"},
        {"id": 2, "title": "My Plumbury", "text": "Your Mart income is ready. Collect it now",
         "channel": "channel_managemenu", "fireTimeUtc": 1798617963, "fireTime": "2026-12-30T08:06:03Z"}
      ]
    })");
    EXPECT_EQ(ReadJson(DataFile("notifications.json")), expected);
    EXPECT_FALSE(std::filesystem::exists(DataFile("notifications.json.tmp")));

    n.CancelAll();
    EXPECT_TRUE(n.Scheduled().empty());
    Json afterCancel = expected;
    afterCancel["scheduled"] = Json::array();
    EXPECT_EQ(ReadJson(DataFile("notifications.json")), afterCancel);
}

// A notification on a channel that was never created would never show on a device: refuse it loudly.
TEST_F(NotificationsSchedule, UnknownChannelIsRefused) {
    Notifications& n = Notifications::Instance();
    EXPECT_EQ(n.ScheduleAt("My Plumbury", "text", kNow, "channel_main"), 0);
    EXPECT_TRUE(n.Scheduled().empty());
    EXPECT_TRUE(KeptLineContains("channel \"channel_main\" was not created"));
}

// Scheduled notifications outlive the app: the next run must see them (so that its cancel-all works) and
// must not reuse their ids.
TEST_F(NotificationsSchedule, ScheduleIsReadBackOnTheNextRun) {
    Notifications& n = Notifications::Instance();
    n.CreateChannel({"channel_main", "channel_main_name", NotificationImportance::High, "Generic notifications"});
    n.ScheduleAt("My Plumbury", "first", kNow + 60, "channel_main");
    n.Reset();
    ASSERT_EQ(n.Scheduled().size(), 1u);
    EXPECT_EQ(n.Scheduled()[0].text, "first");
    EXPECT_EQ(n.Scheduled()[0].fireTimeUtc, kNow + 60);
    ASSERT_EQ(n.Channels().size(), 1u);
    EXPECT_EQ(n.Channels()[0].importance, NotificationImportance::High);
    EXPECT_EQ(n.ScheduleAt("My Plumbury", "second", kNow + 120, "channel_main"), 2);
}

// A damaged schedule file must not stop the game: it is reported and the schedule starts empty.
TEST_F(NotificationsSchedule, MalformedFileStartsEmpty) {
    SaveTestDir::WriteText(DataFile("notifications.json"), "{\"scheduled\": [ {\"id\": 1,");
    EXPECT_TRUE(Notifications::Instance().Scheduled().empty());
    EXPECT_TRUE(KeptLineContains("malformed"));
}

// ---- Device and localization ----

struct EncodeCase {
    const char* text;
    const char* encoded;
};

class DeviceFormEncode : public testing::TestWithParam<EncodeCase> {};

// The support mail link is built from encoded texts: a wrong escape breaks the subject or lets a text
// inject further mail headers.
TEST_P(DeviceFormEncode, EncodesAsFormData) { EXPECT_EQ(Device::FormEncode(GetParam().text), GetParam().encoded); }

INSTANTIATE_TEST_SUITE_P(Texts, DeviceFormEncode,
                         testing::Values(EncodeCase{"", ""}, EncodeCase{"abcXYZ019", "abcXYZ019"},
                                         EncodeCase{"-._~", "-._~"}, EncodeCase{"Hello World", "Hello+World"},
                                         EncodeCase{"a+b", "a%2Bb"}, EncodeCase{"50%", "50%25"},
                                         EncodeCase{"*'()!", "%2A%27%28%29%21"},
                                         EncodeCase{"/:?&=#@", "%2F%3A%3F%26%3D%23%40"},
                                         EncodeCase{"Dear Developer,\r\n", "Dear+Developer%2C%0D%0A"},
                                         EncodeCase{"caf\xc3\xa9", "caf%C3%A9"},
                                         EncodeCase{"My Plumbury - v1.6.0-0 Linux x86_64",
                                                    "My+Plumbury+-+v1.6.0-0+Linux+x86_64"}));

using DeviceInfo = SdkTest;

// The device model goes into a mail the player sends: it must name the system and machine, never the host.
TEST_F(DeviceInfo, ModelHasNoHostNameAndLinksAreOnlyRecorded) {
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    const std::string model = Device::Model();
    EXPECT_EQ(model.rfind(name.sysname, 0), 0u) << model;
    EXPECT_NE(model.find(name.machine), std::string::npos) << model;
    const std::string host = name.nodename;
    if (!host.empty() && std::string(name.sysname).find(host) == std::string::npos &&
        std::string(name.machine).find(host) == std::string::npos) {
        EXPECT_EQ(model.find(host), std::string::npos) << model;
    }

    Device& d = Device::Instance();
    d.OpenUrl("mailto:support@example.org?subject=My+Plumbury");
    d.OpenUrl("");
    EXPECT_EQ(d.OpenedUrls(), (std::vector<std::string>{"mailto:support@example.org?subject=My+Plumbury"}));
}

using LocalizationTerms = SdkTest;

// Terms without a table are shown as written; a table replaces them only for its own language, and a
// broken table file must leave the loaded tables as they were.
TEST_F(LocalizationTerms, LookupFallsBackToTheTerm) {
    Localization& l = Localization::Instance();
    l.SetLanguage("en");
    EXPECT_EQ(l.Translate("Speed"), "Speed");
    ASSERT_TRUE(l.LoadTables(R"({"en": {"Speed": "Walk speed", "Bad": 3}, "de": {"Speed": "Tempo"}})", "test"));
    EXPECT_EQ(l.Translate("Speed"), "Walk speed");
    EXPECT_EQ(l.Translate("Bad"), "Bad");
    EXPECT_EQ(l.Translate("Capacity"), "Capacity");
    l.SetLanguage("de");
    EXPECT_EQ(l.Translate("Speed"), "Tempo");
    EXPECT_FALSE(l.LoadTables("{\"de\": {", "broken"));
    EXPECT_EQ(l.Translate("Speed"), "Tempo");
    l.SetLanguage("fr");
    EXPECT_EQ(l.Translate("Speed"), "Speed");
}
}  // namespace
