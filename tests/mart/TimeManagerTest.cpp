#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "game/mart/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/NetClock.h"
#include "tests/platform/FakeDaytimeServer.h"

namespace {
using std::chrono::milliseconds;

// ---- DateTime ----

struct CivilCase {
    const char* name;
    int year, month, day, hour, minute, second;
    int dayOfYear;
};

void PrintTo(const CivilCase& c, std::ostream* os) { *os << c.name; }

class DateTimeCivil : public testing::TestWithParam<CivilCase> {};

// A calendar field read wrongly moves daily resets and stamps to another day; checked across leap days, year
// ends and dates before the epoch.
TEST_P(DateTimeCivil, FieldsRoundTrip) {
    const CivilCase& c = GetParam();
    const DateTime t = DateTime::FromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(t.Year(), c.year);
    EXPECT_EQ(t.Month(), c.month);
    EXPECT_EQ(t.Day(), c.day);
    EXPECT_EQ(t.Hour(), c.hour);
    EXPECT_EQ(t.Minute(), c.minute);
    EXPECT_EQ(t.Second(), c.second);
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
}

const CivilCase kCivilCases[] = {
    {"Epoch", 1970, 1, 1, 0, 0, 0, 1},
    {"NewYearsEveOfLeapYear", 2028, 12, 31, 23, 59, 59, 366},
    {"LeapDay", 2028, 2, 29, 12, 30, 0, 60},
    {"DayAfterFebruaryInCommonYear", 2027, 3, 1, 0, 0, 1, 60},
    {"CenturyNotLeap", 2100, 3, 1, 6, 0, 0, 60},
    {"BeforeTheEpoch", 1969, 12, 31, 23, 0, 0, 365},
    {"FarFuture", 2199, 7, 4, 8, 9, 10, 185},
};

INSTANTIATE_TEST_SUITE_P(Dates, DateTimeCivil, testing::ValuesIn(kCivilCases),
                         [](const testing::TestParamInfo<CivilCase>& info) { return info.param.name; });

struct TextCase {
    const char* name;
    const char* pattern;
    const char* text;
    std::optional<DateTime> value;  // nothing: the text must be refused
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class DateTimeText : public testing::TestWithParam<TextCase> {};

// Stamps are written in one form and read back in a later run: a stamp that reads back differently (or a
// damaged one that reads at all) gives wrong idle income or a wrong daily reset.
TEST_P(DateTimeText, ParsesAndFormatsExactly) {
    const TextCase& c = GetParam();
    std::optional<DateTime> parsed = DateTime::Parse(c.text, c.pattern);
    EXPECT_EQ(parsed, c.value);
    if (c.value) {
        EXPECT_EQ(c.value->ToText(c.pattern), c.text);
    }
}

const TextCase kTextCases[] = {
    {"StampForm", "dd MM yyyy HH:mm:ss", "30 12 2026 05:06:03", DateTime::FromCivil(2026, 12, 30, 5, 6, 3)},
    {"EventDate", "yyyy/MM/dd", "2027/02/14", DateTime::FromCivil(2027, 2, 14)},
    {"TwoDigitYearIsThisCentury", "yy-MM-dd HH:mm:ss", "50-01-01 00:00:00", DateTime::FromCivil(2050, 1, 1)},
    {"LeapDay", "dd MM yyyy HH:mm:ss", "29 02 2028 23:59:59", DateTime::FromCivil(2028, 2, 29, 23, 59, 59)},
    {"NotALeapYear", "dd MM yyyy HH:mm:ss", "29 02 2027 10:00:00", std::nullopt},
    {"Month13", "dd MM yyyy HH:mm:ss", "01 13 2026 10:00:00", std::nullopt},
    {"Hour24", "dd MM yyyy HH:mm:ss", "01 12 2026 24:00:00", std::nullopt},
    {"Truncated", "dd MM yyyy HH:mm:ss", "30 12 2026 05:06", std::nullopt},
    {"TrailingText", "dd MM yyyy HH:mm:ss", "30 12 2026 05:06:03x", std::nullopt},
    {"WrongSeparator", "yyyy/MM/dd", "2027-02-14", std::nullopt},
    {"SignedNumber", "dd MM yyyy HH:mm:ss", "+1 12 2026 05:06:03", std::nullopt},
    {"Empty", "yyyy/MM/dd", "", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Texts, DateTimeText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

struct DayCase {
    const char* name;
    DateTime earlier, later;
    bool another;
};

void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }

class DailyReset : public testing::TestWithParam<DayCase> {};

// A daily reward must come back on every new calendar day, and only then; the same day of the next year is
// a new day too (a player away for exactly a year still gets the reset).
TEST_P(DailyReset, ComparesTheCalendarDay) {
    const DayCase& c = GetParam();
    EXPECT_EQ(TimeManager::IsAnotherDay(c.earlier, c.later), c.another);
}

const DayCase kDayCases[] = {
    {"SameDayMorningAndNight", DateTime::FromCivil(2026, 5, 3, 0, 0, 1), DateTime::FromCivil(2026, 5, 3, 23, 59, 59),
     false},
    {"OneSecondPastMidnight", DateTime::FromCivil(2026, 5, 3, 23, 59, 59), DateTime::FromCivil(2026, 5, 4, 0, 0, 0),
     true},
    {"AcrossNewYear", DateTime::FromCivil(2026, 12, 31, 22, 0, 0), DateTime::FromCivil(2027, 1, 1, 1, 0, 0), true},
    {"SameDayOfTheNextYear", DateTime::FromCivil(2026, 5, 3, 9, 0, 0), DateTime::FromCivil(2027, 5, 3, 9, 0, 0), true},
};

INSTANTIATE_TEST_SUITE_P(Days, DailyReset, testing::ValuesIn(kDayCases),
                         [](const testing::TestParamInfo<DayCase>& info) { return info.param.name; });

// ---- The network time over loopback ----

using DaytimeTest::ClosedPort;

// A one-connection daytime server on 127.0.0.1 sending one reply (or nothing, when silent).
class DaytimeFixture : public DaytimeTest::FakeDaytimeServer {
public:
    DaytimeFixture(std::string reply, bool silent)
        : FakeDaytimeServer(silent ? std::vector<std::string>{} : std::vector<std::string>{std::move(reply)}, silent) {}
};

constexpr int64_t kOneHour = 3600;

// The device: 2026-12-26 08:00:00 UTC in a zone one hour east of UTC.
constexpr int64_t kDeviceUtcMillis = 1798272000000;

class TimeManagerFetch : public testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        TimeManager::Reset();
        TimeManager::SetDeviceClock([] { return kDeviceUtcMillis; }, [](int64_t) { return kOneHour; });
    }
    void TearDown() override {
        TimeManager::Reset();
        TimeManager::SetDeviceClock({}, {});
        NetClock::Instance().Configure({});
        Log::SetQuiet(false);
    }
    static void UseServer(uint16_t port, milliseconds timeout = milliseconds(3000)) {
        NetClockSettings s;
        s.host = "127.0.0.1";
        s.port = port;
        s.timeout = timeout;
        NetClock::Instance().Configure(s);
    }
    static void WaitForFetch() { ASSERT_TRUE(NetClock::Instance().WaitForResult(milliseconds(10000))); }
};

struct ReplyCase {
    const char* name;
    const char* reply;
    bool silent;
    bool refused;
    std::optional<DateTime> localTime;  // the fetched time in the device's zone; nothing: unusable
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class TimeManagerReplies : public TimeManagerFetch, public testing::WithParamInterface<ReplyCase> {};

// Every kind of server reply must either set the clock to the server's time in the device's zone, or leave
// it unusable so that callers keep to the device's clock; a bad reply must never set a time.
TEST_P(TimeManagerReplies, SetsTheClockOrLeavesItUnusable) {
    const ReplyCase& c = GetParam();
    std::optional<DaytimeFixture> server;
    if (c.refused) {
        UseServer(ClosedPort());
    } else {
        server.emplace(c.reply, c.silent);
        UseServer(server->Port(), c.silent ? milliseconds(300) : milliseconds(3000));
    }
    Engine engine;
    TimeManager::InitializeTime();
    WaitForFetch();
    engine.Step();
    ASSERT_EQ(TimeManager::CanTimeBeUsed(), c.localTime.has_value());
    if (c.localTime) {
        EXPECT_EQ(TimeManager::UtcNow().Seconds(), c.localTime->Seconds());
        EXPECT_EQ(TimeManager::Now().Seconds(), c.localTime->Seconds());
    } else {
        // Callers fall back to the device's local time.
        EXPECT_EQ(TimeManager::Now(), TimeManager::DeviceNow());
        EXPECT_EQ(TimeManager::Now().Hour(), 9);
    }
}

const ReplyCase kReplyCases[] = {
    // "26-12-26 10:00:00" in UTC+1 reads 11:00 local time.
    {"StandardLine", "\n61400 26-12-26 10:00:00 00 0 0 123.4 UTC(NIST) * \n", false, false,
     DateTime::FromCivil(2026, 12, 26, 11, 0, 0)},
    {"FreeFormLine", "26 DEC 2026 10:00:00 UTC\r\n", false, false, DateTime::FromCivil(2026, 12, 26, 11, 0, 0)},
    {"ShortLine", "\n61400 26-12-26", false, false, std::nullopt},
    {"Garbage", "SSH-2.0-OpenSSH_9.2\r\n", false, false, std::nullopt},
    {"ClosedWithoutReply", "", false, false, std::nullopt},
    {"SilentServer", "", true, false, std::nullopt},
    {"ConnectionRefused", "", false, true, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Replies, TimeManagerReplies, testing::ValuesIn(kReplyCases),
                         [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

// "Now" on the network clock is the fetched time plus the real time since the app started, whether the game
// runs, is paused (time scale 0) or the device's clock is moved by the player.
TEST_F(TimeManagerFetch, UtcNowAddsRealSecondsSinceStart) {
    DaytimeFixture server("26 DEC 2026 10:00:00 UTC\r\n", false);
    UseServer(server.Port());
    Engine engine;
    engine.StepSeconds(2);  // the app ran two seconds before the clock was first asked
    TimeManager::InitializeTime();
    WaitForFetch();
    const DateTime fetched = DateTime::FromCivil(2026, 12, 26, 11, 0, 0);
    EXPECT_EQ(TimeManager::UtcNow().millis, fetched.AddSeconds(engine.RealtimeSinceStartup()).millis);

    engine.SetTimeScale(0);
    engine.StepSeconds(30);
    TimeManager::SetDeviceClock([] { return kDeviceUtcMillis - 86400000; }, [](int64_t) { return kOneHour; });
    EXPECT_TRUE(TimeManager::CanTimeBeUsed());
    EXPECT_EQ(TimeManager::UtcNow().millis, fetched.AddSeconds(engine.RealtimeSinceStartup()).millis);
    EXPECT_NEAR(TimeManager::UtcNow().SecondsSince(fetched), 32.0, 0.001);
}

// Offline start: without a time server the clock stays unusable for the whole run, and asking again (the
// loading scene started twice) does not start another fetch.
TEST_F(TimeManagerFetch, OfflineStartStaysUnusable) {
    Engine engine;
    TimeManager::InitializeTime();
    for (int i = 0; i < 120; ++i) {
        engine.Step();
        ASSERT_FALSE(TimeManager::CanTimeBeUsed());
    }
    TimeManager::InitializeTime();
    EXPECT_FALSE(TimeManager::CanTimeBeUsed());
    EXPECT_EQ(NetClock::Instance().GetState(), NetClock::State::Failed);
    // Before and without a fetch, UtcNow keeps to the device's zone: no jump of the zone's offset when a
    // caller reads it unchecked.
    EXPECT_EQ(TimeManager::UtcNow().Hour(), 9);
}

// The device's zone comes from the system when no test clock is set: UTC+1 given as a POSIX zone turns a UTC
// time into local time one hour later.
TEST(TimeManagerZone, DeviceZoneConvertsUtcToLocal) {
    const char* saved = std::getenv("TZ");
    const std::string savedTz = saved ? saved : "";
    ::setenv("TZ", "PLB-1", 1);
    ::tzset();
    TimeManager::SetDeviceClock({}, {});
    const DateTime local = TimeManager::ToLocal(1798279200);  // 2026-12-26 10:00:00 UTC
    if (saved) ::setenv("TZ", savedTz.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    EXPECT_EQ(local, DateTime::FromCivil(2026, 12, 26, 11, 0, 0));
}

}  // namespace
