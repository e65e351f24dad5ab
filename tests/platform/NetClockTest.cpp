#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/services/NetClock.h"
#include "tests/platform/FakeDaytimeServer.h"
#include "tests/platform/SaveTestDir.h"

extern char** environ;

namespace {
using std::chrono::milliseconds;

constexpr int64_t k20261230At050603 = 1798607163;  // 2026-12-30 05:06:03 UTC

// ---- Parser ----

struct ParseCase {
    const char* name;
    const char* reply;
    std::optional<int64_t> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class DaytimeParse : public testing::TestWithParam<ParseCase> {};

// A reply read wrongly sets the game clock wrong for the whole run (daily resets, idle income); anything
// that is not plainly a daytime line must be refused so the game keeps the device clock.
TEST_P(DaytimeParse, GivesUtcSecondsOrRefuses) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(NetClock::ParseDaytimeReply(c.reply), c.expected) << "reply: \"" << c.reply << "\"";
}

const ParseCase kParseCases[] = {
    // The public servers' line: a line break, the day number, then yy-MM-dd HH:mm:ss and health fields.
    {"StandardLine", "\n61404 26-12-30 05:06:03 00 0 0 123.4 UTC(NIST) * \n", k20261230At050603},
    {"StandardLineWithoutLeadingBreak", "61404 26-12-30 05:06:03 00 0 0 123.4 UTC(NIST) *", k20261230At050603},
    {"StandardLineCrLf", "\r\n61404 26-12-30 05:06:03 00 0 0 50.0 UTC(NIST) *\r\n", k20261230At050603},
    {"StandardLineDateAndTimeOnly", "61404 26-12-30 05:06:03", k20261230At050603},
    // Two-digit years belong to this century: 50 is 2050, not 1950.
    {"StandardLineYear50Is2050", "69807 50-01-01 00:00:00 00 0 0 0.0 UTC(NIST) *", 2524608000},
    {"StandardLineLeapDay", "61830 28-02-29 23:59:59 00 0 0 0.0 UTC(NIST) *", 1835481599},
    // The free form of Unix daytime services.
    {"FreeFormUpperCase", "30 DEC 2026 05:06:03 UTC\r\n", k20261230At050603},
    {"FreeFormLowerCase", "30 dec 2026 05:06:03 utc\r\n", k20261230At050603},
    {"FreeFormMixedCase", "30 Dec 2026 05:06:03 UTC", k20261230At050603},
    {"FreeFormFullMonthName", "30 December 2026 05:06:03 GMT", k20261230At050603},
    {"FreeFormWithoutZoneIsUtc", "30 DEC 2026 05:06:03", k20261230At050603},
    {"FreeFormOneDigitDay", "1 JAN 2027 00:00:00 UTC", 1798761600},
    {"FreeFormPositiveOffset", "30 DEC 2026 06:36:03 +0130", k20261230At050603},
    {"FreeFormNegativeOffsetWithColon", "30 DEC 2026 00:06:03 -05:00", k20261230At050603},
    {"FreeFormHourOffset", "30 DEC 2026 06:06:03 +01", k20261230At050603},
    {"FreeFormExtraSpaces", "  30  DEC   2026 05:06:03  UTC \n", k20261230At050603},
    // Refused.
    {"Empty", "", std::nullopt},
    {"OnlyLineBreaks", "\r\n\r\n", std::nullopt},
    {"Short", "\n61404 26-12-30", std::nullopt},
    {"ShortTime", "61404 26-12-30 05:06", std::nullopt},
    {"Garbage", "hello there, this is not a clock", std::nullopt},
    {"HttpPage", "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n", std::nullopt},
    {"BadMonthName", "30 XYZ 2026 05:06:03 UTC", std::nullopt},
    {"Hour25Standard", "61404 26-12-30 25:06:03 00 0 0 0.0 UTC(NIST) *", std::nullopt},
    {"Hour25FreeForm", "30 DEC 2026 25:06:03 UTC", std::nullopt},
    {"Minute60", "30 DEC 2026 05:60:03 UTC", std::nullopt},
    {"Second60", "61404 26-12-30 05:06:60 00 0 0 0.0 UTC(NIST) *", std::nullopt},
    {"Month13", "61404 26-13-01 05:06:03 00 0 0 0.0 UTC(NIST) *", std::nullopt},
    {"Month00", "61404 26-00-10 05:06:03 00 0 0 0.0 UTC(NIST) *", std::nullopt},
    {"Day32", "32 DEC 2026 05:06:03 UTC", std::nullopt},
    {"Feb29NotLeapYear", "29 FEB 2027 05:06:03 UTC", std::nullopt},
    {"YearBeforeTheGame", "30 DEC 2019 05:06:03 UTC", std::nullopt},
    {"StandardLineBeforeTheGame", "58848 19-12-30 05:06:03 00 0 0 0.0 UTC(NIST) *", std::nullopt},
    {"TwoDigitYearFreeForm", "30 DEC 26 05:06:03 UTC", std::nullopt},
    {"AmbiguousZoneName", "30 DEC 2026 06:06:03 CET", std::nullopt},
    {"OffsetTooLarge", "30 DEC 2026 06:06:03 +1500", std::nullopt},
    {"FourDigitDayNumber", "6140 26-12-30 05:06:03 00 0 0 0.0 UTC(NIST) *", std::nullopt},
    {"WrongDateSeparator", "61404 26/12/30 05:06:03 00 0 0 0.0 UTC(NIST) *", std::nullopt},
    {"DigitsRunOnAfterSeconds", "61404 26-12-30 05:06:039", std::nullopt},
    {"LocalCtimeForm", "Wed Dec 30 05:06:03 2026\r\n", std::nullopt},
    {"TwoLines", "30 DEC 2026 05:06:03 UTC\r\n30 DEC 2026 05:06:04 UTC\r\n", std::nullopt},
    {"ControlCharacter", "30 DEC 2026 05:06:03\x01UTC", std::nullopt},
    {"NonAscii", "30 D\xc3\x89" "C 2026 05:06:03 UTC", std::nullopt},
    {"TrailingWord", "30 DEC 2026 05:06:03 UTC extra", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Replies, DaytimeParse, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// A wrong day count shifts every date; checked at the epoch, across a century leap day and in the future.
TEST(DaytimeParse, UtcSecondsOfKnownDates) {
    EXPECT_EQ(NetClock::UtcSecondsOf(1970, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(NetClock::UtcSecondsOf(2000, 3, 1, 0, 0, 0), 951868800);
    EXPECT_EQ(NetClock::UtcSecondsOf(2026, 12, 30, 5, 6, 3), k20261230At050603);
    EXPECT_EQ(NetClock::UtcSecondsOf(2028, 2, 29, 23, 59, 59), 1835481599);
}

// ---- Loopback servers ----

using DaytimeTest::ClosedPort;
using DaytimeTest::FakeDaytimeServer;

NetClockSettings LoopbackSettings(uint16_t port, milliseconds timeout = milliseconds(2000)) {
    NetClockSettings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.timeout = timeout;
    return s;
}

struct ServerCase {
    const char* name;
    std::vector<std::string> chunks;
    bool silent;
    bool refused;
    std::optional<int64_t> expected;  // nothing: the fetch must fail
    const char* errorPart;            // part of the failure's text
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class NetClockFetch : public testing::TestWithParam<ServerCase> {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
};

// The fetch must set the clock from a real reply and, for every way a server can fail, end in a failure
// within its time-out instead of hanging or leaving a wrong time.
TEST_P(NetClockFetch, EndsWithTheRightOutcome) {
    const ServerCase& c = GetParam();
    std::optional<FakeDaytimeServer> server;
    uint16_t port = 0;
    if (c.refused) {
        port = ClosedPort();
    } else {
        server.emplace(c.chunks, c.silent);
        port = server->Port();
    }
    ASSERT_NE(port, 0);

    NetClock clock;
    clock.Configure(LoopbackSettings(port, c.silent ? milliseconds(300) : milliseconds(3000)));
    EXPECT_EQ(clock.GetState(), NetClock::State::Idle);
    ASSERT_TRUE(clock.Start());
    ASSERT_TRUE(clock.WaitForResult(milliseconds(10000)));
    std::optional<NetClockResult> result = clock.TryGetResult();
    ASSERT_TRUE(result.has_value());
    if (c.expected) {
        EXPECT_TRUE(result->success) << result->error;
        EXPECT_EQ(result->utcSeconds, *c.expected);
        EXPECT_EQ(clock.GetState(), NetClock::State::Succeeded);
    } else {
        EXPECT_FALSE(result->success);
        EXPECT_NE(result->error.find(c.errorPart), std::string::npos) << result->error;
        EXPECT_EQ(clock.GetState(), NetClock::State::Failed);
    }
    if (server) {
        EXPECT_TRUE(server->Accepted());
    }
}

const ServerCase kServerCases[] = {
    {"StandardReply", {"\n61404 26-12-30 05:06:03 00 0 0 123.4 UTC(NIST) * \n"}, false, false, k20261230At050603, ""},
    {"FreeFormReply", {"30 DEC 2026 05:06:03 UTC\r\n"}, false, false, k20261230At050603, ""},
    {"ReplyInTwoWrites", {"\n61404 26-12-30 05:0", "6:03 00 0 0 123.4 UTC(NIST) * \n"}, false, false,
     k20261230At050603, ""},
    {"GarbageReply", {"SSH-2.0-OpenSSH_9.2\r\n"}, false, false, std::nullopt, "not a daytime reply"},
    {"ReplyTooLong", {std::string(600, '7')}, false, false, std::nullopt, "longer than"},
    {"ClosedWithoutData", {}, false, false, std::nullopt, "closed without a reply"},
    {"SilentServer", {}, true, false, std::nullopt, "no reply before the time-out"},
    {"ConnectionRefused", {}, false, true, std::nullopt, "refused"},
};

INSTANTIATE_TEST_SUITE_P(Servers, NetClockFetch, testing::ValuesIn(kServerCases),
                         [](const testing::TestParamInfo<ServerCase>& info) { return info.param.name; });

// The clock fetches once per run: a second Start must not start a second thread or replace the outcome.
TEST(NetClockFetchOnce, SecondStartIsRefusedAndOutcomeStays) {
    FakeDaytimeServer server({"30 DEC 2026 05:06:03 UTC\r\n"}, false);
    NetClock clock;
    clock.Configure(LoopbackSettings(server.Port()));
    ASSERT_TRUE(clock.Start());
    EXPECT_FALSE(clock.Start());
    ASSERT_TRUE(clock.WaitForResult(milliseconds(10000)));
    EXPECT_FALSE(clock.Start());
    EXPECT_EQ(clock.TryGetResult()->utcSeconds, k20261230At050603);
    EXPECT_EQ(clock.TryGetResult()->utcSeconds, k20261230At050603);
}

// The host has no built-in default: without one the fetch fails at once rather than reaching out anywhere.
TEST(NetClockFetchOnce, NoHostFailsAtOnce) {
    NetClock clock;
    EXPECT_FALSE(clock.TryGetResult().has_value());
    ASSERT_TRUE(clock.Start());
    EXPECT_EQ(clock.GetState(), NetClock::State::Failed);
    EXPECT_NE(clock.TryGetResult()->error.find("no time server host"), std::string::npos);
}

// Quitting while a server keeps the connection silent must not wait for the server, nor for a long time-out.
TEST(NetClockFetchOnce, StopDuringSilentFetchReturnsPromptly) {
    Log::SetQuiet(true);
    FakeDaytimeServer server({}, true);
    auto clock = std::make_unique<NetClock>();
    clock->Configure(LoopbackSettings(server.Port(), milliseconds(60000)));
    ASSERT_TRUE(clock->Start());
    ASSERT_TRUE(server.WaitAccepted(milliseconds(10000)));
    EXPECT_EQ(clock->GetState(), NetClock::State::Fetching);
    const auto before = std::chrono::steady_clock::now();
    clock.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    Log::SetQuiet(false);
}

// After Reset the same clock object can fetch again (tests reuse the game's instance).
TEST(NetClockFetchOnce, ResetAllowsAnotherFetch) {
    NetClock clock;
    clock.Configure(LoopbackSettings(ClosedPort()));
    Log::SetQuiet(true);
    ASSERT_TRUE(clock.Start());
    ASSERT_TRUE(clock.WaitForResult(milliseconds(10000)));
    EXPECT_EQ(clock.GetState(), NetClock::State::Failed);
    clock.Reset();
    EXPECT_EQ(clock.GetState(), NetClock::State::Idle);
    FakeDaytimeServer server({"30 DEC 2026 05:06:03 UTC\r\n"}, false);
    clock.Configure(LoopbackSettings(server.Port()));
    ASSERT_TRUE(clock.Start());
    ASSERT_TRUE(clock.WaitForResult(milliseconds(10000)));
    EXPECT_EQ(clock.GetState(), NetClock::State::Succeeded);
    Log::SetQuiet(false);
}

// ---- A real daytime service ----

std::string FindXinetd() {
    for (const char* candidate : {"/usr/sbin/xinetd", "/usr/bin/xinetd", "/usr/local/sbin/xinetd"}) {
        if (::access(candidate, X_OK) == 0) return candidate;
    }
    return {};
}

// xinetd's built-in daytime service on a loopback port of its own, with a config file of this test's.
// Started and stopped by process id; its clock zone comes from TZ.
class XinetdDaytime {
public:
    XinetdDaytime(const std::string& binary, const std::filesystem::path& dir, const std::string& tz) {
        port_ = ClosedPort();
        const std::filesystem::path config = dir / "xinetd.conf";
        std::string text = "defaults\n{\n}\nservice daytime\n{\n    type = INTERNAL UNLISTED\n"
                           "    id = daytime-stream\n    socket_type = stream\n    protocol = tcp\n"
                           "    wait = no\n    bind = 127.0.0.1\n    port = " + std::to_string(port_) + "\n";
        if (::geteuid() == 0) text += "    user = root\n";
        text += "}\n";
        SaveTestDir::WriteText(config, text);
        const std::string log = (dir / "xinetd.log").string();
        const std::string pidFile = (dir / "xinetd.pid").string();
        std::vector<std::string> args = {binary, "-dontfork", "-f", config.string(), "-filelog", log,
                                         "-pidfile", pidFile};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string tzVar = "TZ=" + tz;
        std::string pathVar = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
        char* envp[] = {tzVar.data(), pathVar.data(), nullptr};
        if (::posix_spawn(&pid_, binary.c_str(), nullptr, nullptr, argv.data(), envp) != 0) pid_ = -1;
    }
    ~XinetdDaytime() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    // Waits until the service accepts connections. xinetd gives no other sign that it is up, so this
    // probes the port for a few seconds.
    bool WaitUntilListening() const {
        if (pid_ <= 0) return false;
        for (int attempt = 0; attempt < 250; ++attempt) {
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(port_);
            bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            ::close(fd);
            if (up) return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) return false;
            ::poll(nullptr, 0, 20);
        }
        return false;
    }

    uint16_t Port() const { return port_; }

private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

class NetClockXinetd : public testing::TestWithParam<const char*> {};

// The reply of a real Unix daytime service, in UTC and in a zone given as an offset, must set the clock to
// the true time: a parser tuned only to fixtures would pass every other test and fail in the field.
TEST_P(NetClockXinetd, RealServiceSetsTheTrueTime) {
    const std::string binary = FindXinetd();
    if (binary.empty()) GTEST_SKIP() << "xinetd is not installed (Debian package xinetd)";
    SaveTestDir dir;
    ASSERT_TRUE(dir.Made());
    XinetdDaytime service(binary, dir.Root(), GetParam());
    ASSERT_TRUE(service.WaitUntilListening()) << SaveTestDir::ReadText(dir.Root() / "xinetd.log");

    NetClock clock;
    clock.Configure(LoopbackSettings(service.Port()));
    ASSERT_TRUE(clock.Start());
    ASSERT_TRUE(clock.WaitForResult(milliseconds(10000)));
    std::optional<NetClockResult> result = clock.TryGetResult();
    ASSERT_TRUE(result && result->success) << (result ? result->error : "no result");
    // The service reads the same system clock as this test does.
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_LE(std::llabs(result->utcSeconds - now), 5);
}

INSTANTIATE_TEST_SUITE_P(Zones, NetClockXinetd, testing::Values("UTC", "<+0130>-1:30"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "Utc" : "OffsetZone");
                         });
}  // namespace
