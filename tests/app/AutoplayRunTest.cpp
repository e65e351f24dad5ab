// The first mart played end to end by the scripted player from a fresh data directory, through the
// executable: the core loop runs (steps unlocked, customers served, cash collected and spent) with no error,
// the mart can be finished, one seed plays the same way twice, and a run killed at any moment and started
// again keeps every completed step and every paid coin, and pays nothing twice.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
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

    std::string Output() const {
        std::ifstream in(dir / "out.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path dir;
};

TEST_F(AutoplayRunTest, TwentyMinutesOfTheFirstMartUnlockSellAndServe) {
    int code = -1;
    const nlohmann::json r = Run({"--scene", "Store1", "--autoplay", "--seed", "1", "--seconds", "1200"}, code);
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

// Killed at random moments and started again, many times. What the wallet and the mats hold on disk must
// always add up: cash in the wallet plus cash paid into mats, less all the cash ever earned, never changes.
TEST_F(AutoplayRunTest, KilledAtRandomMomentsAndResumedNothingIsLostOrPaidTwice) {
    std::mt19937 rng(20261230);
    std::uniform_int_distribution<int> killAfterMs(150 * kSlower, 1500 * kSlower);
    const std::vector<std::string> play{"--scene", "Store1", "--autoplay", "--seed", "2", "--seconds", "3600"};
    // Long enough for the loading screen to open the first mart (a round may have taken its van already).
    const std::vector<std::string> look{"--scene", "Store1", "--seconds", "5"};

    int code = -1;
    nlohmann::json first = Run(look, code);
    ASSERT_EQ(code, 0) << Output();
    const long long balance = first["cash"].get<long long>() + first["paidIntoMats"].get<long long>() -
                              first["lifetimeCash"].get<long long>();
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
        const long long now = r["cash"].get<long long>() + r["paidIntoMats"].get<long long>() -
                              r["lifetimeCash"].get<long long>();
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
