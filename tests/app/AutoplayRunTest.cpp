// The first mart played end to end by the scripted player from a fresh data directory, through the
// executable: the core loop runs (steps unlocked, customers served, cash collected and spent, offers taken)
// with no error, the mart can be finished, one seed plays the same way twice, and a run killed at any moment
// and started again keeps every completed step and every paid coin, and pays nothing twice. The hired staff
// keep selling once nobody plays, and the tutorial shows its tasks in order only to its groups, and goes on
// after a restart where it stopped.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

// The sanitized build runs the game several times slower: kills come later so that the mart still moves.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlower = 6;
#else
constexpr int kSlower = 1;
#endif

class AutoplayRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("plumbury-autoplay-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> Args(const std::string& data, const std::string& report, const std::vector<std::string>& extra) {
        std::vector<std::string> args{PLUMBURY_BINARY, "--headless", "--data-dir", (dir / data).string(),
                                      "--report", (dir / report).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // Starts the executable with its output in the test folder; returns its process id.
    pid_t Start(const std::vector<std::string>& args) {
        const std::string out = (dir / "out.txt").string();
        pid_t pid = ::fork();
        if (pid == 0) {
            std::FILE* f = std::freopen(out.c_str(), "a", stdout);
            (void)f;
            ::dup2(STDOUT_FILENO, STDERR_FILENO);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }
    static int Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A run to its end; its exit code and report.
    nlohmann::json Run(const std::vector<std::string>& extra, int& exitCode, const std::string& data = "data") {
        fs::remove(dir / "report.json");
        exitCode = Wait(Start(Args(data, "report.json", extra)));
        std::ifstream in(dir / "report.json");
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }

    // Puts the A/B tutorial group into the data directory's remote configuration.
    void TutorialGroup(const std::string& data, int group) {
        fs::create_directories(dir / data);
        std::ofstream(dir / data / "remote_config.json") << "{\"ABTutorial\": " << group << "}\n";
    }

    // The task banner texts the scripted player read, in order.
    std::vector<std::string> BannersRead() const {
        std::vector<std::string> texts;
        std::istringstream out(Output());
        const std::string mark = "s: reads the task banner: ";
        for (std::string line; std::getline(out, line);)
            if (const size_t at = line.find(mark); at != std::string::npos) texts.push_back(line.substr(at + mark.size()));
        return texts;
    }

    std::string Output() const {
        std::ifstream in(dir / "out.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path dir;
};

// Short of the van, which this seed takes after about thirteen minutes.
TEST_F(AutoplayRunTest, TwelveMinutesOfTheFirstMartUnlockSellAndServe) {
    int code = -1;
    const nlohmann::json r = Run({"--scene", "Store1", "--autoplay", "--seed", "1", "--seconds", "720"}, code);
    ASSERT_EQ(code, 0) << Output();
    ASSERT_TRUE(r.is_object()) << Output();
    EXPECT_EQ(r["scene"], "Store1");
    EXPECT_GE(r["matsCompleted"].get<int>(), 8) << r.dump(1);
    EXPECT_GT(r["customersServed"].get<int>(), 0) << r.dump(1);
    EXPECT_GT(r["itemsSold"].get<int>(), 0) << r.dump(1);
    EXPECT_GT(r["cashCollected"].get<long long>(), 0) << r.dump(1);
    EXPECT_GT(r["cashSpent"].get<long long>(), 0) << r.dump(1);
    EXPECT_GT(r["completion"].get<double>(), 0) << r.dump(1);
    EXPECT_FALSE(r["stations"].empty()) << r.dump(1);
    EXPECT_GT(r["paidIntoMats"].get<long long>(), 0) << r.dump(1);
    EXPECT_GT(r["offersTaken"].get<int>(), 0) << r.dump(1);
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump(1);
}

// Every step of the chain up to the van, then the van to the next mart. (The mart's completion also counts
// the machines' and pens' upgrade levels, bought in the upgrade menu, so the steps alone make only part of it.)
TEST_F(AutoplayRunTest, AnotherSeedCompletesTheFirstMartAndTakesTheVanToTheSecond) {
    int code = -1;
    const nlohmann::json r = Run({"--scene", "Store1", "--autoplay", "--seed", "8", "--seconds", "5400"}, code);
    ASSERT_EQ(code, 0) << Output();
    ASSERT_TRUE(r.is_object()) << Output();
    // The run ends in the next mart, before its time is up.
    EXPECT_EQ(r["scene"], "Store2") << r.dump(1);
    EXPECT_LT(r["gameSeconds"].get<double>(), 5400.0) << r.dump(1);
    EXPECT_GT(r["offersTaken"].get<int>(), 0) << r.dump(1);
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump(1);
    // A later start opens the mart the van went to, with the first mart's van and progress kept.
    const nlohmann::json again = Run({"--seconds", "10"}, code);
    ASSERT_EQ(code, 0) << Output();
    EXPECT_EQ(again["scene"], "Store2") << again.dump(1);
    EXPECT_EQ(again["lifetimeCash"], r["lifetimeCash"]) << again.dump(1);
    const nlohmann::json first = Run({"--scene", "Store1", "--seconds", "10"}, code);
    ASSERT_EQ(code, 0) << Output();
    EXPECT_EQ(first["matsCompleted"], first["mats"]) << first.dump(1);
    bool van = false;
    for (const auto& s : first["stations"]) van = van || s.get<std::string>().find("Van") != std::string::npos;
    EXPECT_TRUE(van) << first.dump(1);
    EXPECT_TRUE(first["errors"].empty()) << first["errors"].dump(1);
}

// Staff that stop working the moment the player does would leave a finished mart dead: once everyone is
// hired, a run with nobody playing still serves customers and sells goods.
TEST_F(AutoplayRunTest, TheHiredStaffKeepSellingWithNobodyPlaying) {
    int code = -1;
    const nlohmann::json played = Run({"--scene", "Store1", "--autoplay", "--seed", "6", "--seconds", "5400"}, code);
    ASSERT_EQ(code, 0) << Output();
    // It took the van: the first mart is done.
    ASSERT_EQ(played["scene"], "Store2") << played.dump(1);
    const nlohmann::json idle = Run({"--scene", "Store1", "--seed", "6", "--seconds", "300"}, code);
    ASSERT_EQ(code, 0) << Output();
    EXPECT_GT(idle["customersServed"].get<int>(), played["customersServed"].get<int>()) << idle.dump(1);
    EXPECT_GT(idle["itemsSold"].get<int>(), played["itemsSold"].get<int>()) << idle.dump(1);
    // Nobody walked: the wallet did not move.
    EXPECT_EQ(idle["cashCollected"], 0) << idle.dump(1);
    EXPECT_TRUE(idle["errors"].empty()) << idle["errors"].dump(1);
}

// The banner texts of the first mart's tasks that show the banner, in the order the description gives.
std::vector<std::string> ShownTaskTexts() {
    std::ifstream in(fs::path(PLUMBURY_CONTENT_DIR) / "marts" / "Store1.mart");
    const std::regex task(R"re(^task (\w+) .*text="([^"]*)")re");
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, task)) continue;
        const std::string action = m[1];
        if (action.rfind("Waiting", 0) != 0) texts.push_back(m[2]);
    }
    return texts;
}

struct GroupCase {
    const char* name;
    int group;
    bool tutorial;
    const char* seconds;  // long enough for every task, or for the first one to have shown
};

class AutoplayTutorialTest : public AutoplayRunTest, public ::testing::WithParamInterface<GroupCase> {};

// A tutorial shown to the wrong group, out of order, twice, or stuck on a task the mart never lets the
// player finish.
TEST_P(AutoplayTutorialTest, BannerTextsAreReadOnceEachInOrderOnlyByTheTutorialGroups) {
    const GroupCase& c = GetParam();
    TutorialGroup("data", c.group);
    int code = -1;
    const nlohmann::json r = Run({"--scene", "Store1", "--autoplay", "--seed", "1", "--seconds", c.seconds, "--verbose"}, code);
    ASSERT_EQ(code, 0) << Output();
    const std::vector<std::string> expected = ShownTaskTexts();
    ASSERT_GE(expected.size(), 5u);
    if (c.tutorial) EXPECT_EQ(BannersRead(), expected);
    else EXPECT_TRUE(BannersRead().empty());
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump(1);
}

INSTANTIATE_TEST_SUITE_P(Groups, AutoplayTutorialTest,
                         ::testing::Values(GroupCase{"TutorialWithArrow", 1, true, "600"}, GroupCase{"TutorialTBA", 4, true, "600"},
                                           GroupCase{"ControlTutorial", 0, false, "120"},
                                           GroupCase{"CheaperMart1", 3, false, "120"}),
                         [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

// A tutorial that starts over after a restart makes the player redo what they did.
TEST_F(AutoplayRunTest, TheTutorialGoesOnAfterARestartWhereItStopped) {
    TutorialGroup("data", 1);
    int code = -1;
    Run({"--scene", "Store1", "--autoplay", "--seed", "1", "--seconds", "120", "--verbose"}, code);
    ASSERT_EQ(code, 0) << Output();
    const std::vector<std::string> before = BannersRead();
    ASSERT_GE(before.size(), 2u) << Output();
    std::ifstream prefsIn(dir / "data" / "prefs.json");
    const nlohmann::json prefs = nlohmann::json::parse(prefsIn, nullptr, false);
    ASSERT_TRUE(prefs.is_object());
    const std::string text = prefs.dump();
    ASSERT_NE(text.find("TutorialTasks"), std::string::npos) << text;

    fs::remove(dir / "out.txt");
    Run({"--scene", "Store1", "--autoplay", "--seed", "1", "--seconds", "300", "--verbose"}, code);
    ASSERT_EQ(code, 0) << Output();
    const std::vector<std::string> after = BannersRead();
    ASSERT_FALSE(after.empty()) << Output();
    // The first banner after the restart is not a task finished before it, and the walk goes on in order.
    const std::vector<std::string> all = ShownTaskTexts();
    const auto firstAfter = std::find(all.begin(), all.end(), after.front());
    ASSERT_NE(firstAfter, all.end()) << after.front();
    for (size_t i = 0; i + 1 < before.size(); ++i) EXPECT_NE(after.front(), before[i]) << "shown again: " << before[i];
    EXPECT_TRUE(std::equal(after.begin(), after.end(), firstAfter)) << "out of order";
}

TEST_F(AutoplayRunTest, OneSeedPlaysTheSameWayTwice) {
    int code = -1;
    const std::vector<std::string> args{"--scene", "Store1", "--autoplay", "--seed", "3", "--seconds", "240"};
    nlohmann::json a = Run(args, code, "first");
    ASSERT_EQ(code, 0) << Output();
    nlohmann::json b = Run(args, code, "second");
    ASSERT_EQ(code, 0) << Output();
    for (const char* key : {"cash", "lifetimeCash", "matsCompleted", "paidIntoMats", "customersServed", "itemsSold",
                            "cashCollected", "cashSpent", "stations"})
        EXPECT_EQ(a[key], b[key]) << key;
    EXPECT_GT(a["cashSpent"].get<long long>(), 0) << a.dump(1);
}

// Killed at random moments and started again, many times. What the wallet, the mats and the upgrades hold
// on disk must always add up: cash in the wallet plus cash paid into mats and for upgrades, less all the
// cash ever earned, never changes.
TEST_F(AutoplayRunTest, KilledAtRandomMomentsAndResumedNothingIsLostOrPaidTwice) {
    std::mt19937 rng(20261230);
    std::uniform_int_distribution<int> killAfterMs(150 * kSlower, 1500 * kSlower);
    const std::vector<std::string> play{"--scene", "Store1", "--autoplay", "--seed", "2", "--seconds", "3600"};
    // Long enough for the loading screen to open the first mart (a round may have taken its van already).
    const std::vector<std::string> look{"--scene", "Store1", "--seconds", "5"};

    int code = -1;
    nlohmann::json first = Run(look, code);
    ASSERT_EQ(code, 0) << Output();
    auto balanceOf = [](const nlohmann::json& r) {
        return r["cash"].get<long long>() + r["paidIntoMats"].get<long long>() +
               r["paidForUpgrades"].get<long long>() - r["lifetimeCash"].get<long long>();
    };
    const long long balance = balanceOf(first);
    int completed = first["matsCompleted"].get<int>();
    long long paid = first["paidIntoMats"].get<long long>();
    std::set<std::string> stations;
    int kills = 0;
    for (int round = 0; round < 12; ++round) {
        pid_t pid = Start(Args("data", "killed.json", play));
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(rng)));
        ::kill(pid, SIGKILL);
        kills += Wait(pid) == -1;

        const nlohmann::json r = Run(look, code);
        ASSERT_EQ(code, 0) << "round " << round << "\n" << Output();
        ASSERT_TRUE(r.is_object());
        const long long now = balanceOf(r);
        EXPECT_EQ(now, balance) << "round " << round << ": " << r.dump(1);
        EXPECT_GE(r["matsCompleted"].get<int>(), completed) << "round " << round;
        EXPECT_GE(r["paidIntoMats"].get<long long>(), paid) << "round " << round;
        completed = r["matsCompleted"].get<int>();
        paid = r["paidIntoMats"].get<long long>();
        // A station unlocked once stays unlocked, and is listed once.
        std::set<std::string> seen;
        for (const auto& s : r["stations"]) EXPECT_TRUE(seen.insert(s.get<std::string>()).second) << s;
        for (const std::string& s : stations) EXPECT_TRUE(seen.count(s)) << "round " << round << ": " << s << " locked again";
        stations = seen;
        EXPECT_TRUE(r["errors"].empty()) << "round " << round << ": " << r["errors"].dump(1);
    }
    EXPECT_GT(kills, 0);
    // The kills came while the mart moved on.
    EXPECT_GT(completed, first["matsCompleted"].get<int>());
}

}  // namespace
