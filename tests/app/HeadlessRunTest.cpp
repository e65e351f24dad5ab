// The executable end to end: a headless run from a fresh data directory reaches the stored mart, steps
// fixed frames and writes its report; bad options fail with a usage line.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    nlohmann::json report;
};

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("plumbury-run-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult Run(const std::string& args) {
        fs::path report = dir / "report.json";
        std::string cmd = std::string(PLUMBURY_BINARY) + " --headless --data-dir '" + (dir / "data").string() +
                          "' --report '" + report.string() + "' " + args + " >'" + (dir / "out.txt").string() +
                          "' 2>&1";
        int status = std::system(cmd.c_str());
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(report);
        if (in) r.report = nlohmann::json::parse(in, nullptr, false);
        return r;
    }

    fs::path dir;
};

TEST_F(HeadlessRunTest, FreshStartReachesTheFirstMartAndReports) {
    RunResult r = Run("--seconds 5 --seed 3");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.report.is_object());
    EXPECT_EQ(r.report["scene"], "Store1");
    EXPECT_EQ(r.report["frames"], 300);
    EXPECT_NEAR(r.report["gameSeconds"].get<double>(), 5.0, 1e-9);
    for (const char* key : {"cash", "lifetimeCash", "coupons", "matsCompleted", "customersServed", "itemsSold",
                            "thievesCaught", "carOrders"})
        EXPECT_TRUE(r.report.contains(key)) << key;
    EXPECT_TRUE(r.report["errors"].empty()) << r.report["errors"].dump();
}

TEST_F(HeadlessRunTest, SceneOptionStartsInThatMartAndIsRemembered) {
    RunResult first = Run("--seconds 5 --scene Store3");
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.report["scene"], "Store3");
    RunResult again = Run("--seconds 5");
    EXPECT_EQ(again.report["scene"], "Store3");
}

TEST_F(HeadlessRunTest, BadOptionsFail) {
    EXPECT_EQ(Run("--seconds").exitCode, 2);
    EXPECT_EQ(Run("--seconds -1").exitCode, 2);
    EXPECT_EQ(Run("--no-such-option").exitCode, 2);
    EXPECT_EQ(Run("--seconds 1 --scene NoSuchMart").exitCode, 2);
}
// Options that cannot be used must stop the run, not run it oddly: "nan" seconds ran 0 frames and passed,
// "inf" ran forever, and an empty data directory quietly used the player's own.
TEST_F(HeadlessRunTest, UnusableOptionsAreRefused) {
    EXPECT_EQ(Run("--seconds nan").exitCode, 2);
    EXPECT_EQ(Run("--seconds inf").exitCode, 2);
    EXPECT_EQ(Run("--seconds 1 --data-dir ''").exitCode, 2);
    EXPECT_EQ(Run("--seconds 1 --report ''").exitCode, 2);
}

// --report replaced whatever stood at its path: a symlink became a plain file, and as root a device node.
TEST_F(HeadlessRunTest, TheReportReplacesOnlyARegularFile) {
    const fs::path target = dir / "elsewhere.txt";
    std::ofstream(target) << "keep";
    const fs::path link = dir / "link.json";
    fs::create_symlink(target, link);
    EXPECT_EQ(Run("--seconds 1 --report '" + link.string() + "'").exitCode, 1);
    EXPECT_TRUE(fs::is_symlink(link));
    std::ifstream in(target);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep");

    const fs::path fifo = dir / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(Run("--seconds 1 --report '" + fifo.string() + "'").exitCode, 1);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// SIGTERM is how a session ends the game: the run stops normally, saves and writes its report.
TEST_F(HeadlessRunTest, SigtermEndsTheRunWithItsSavesAndReport) {
    const fs::path report = dir / "report.json";
    // The signal comes once the mart has started (it notes itself as the last mart in the preferences), so
    // a slow start under a sanitizer cannot end the run in the loading screen.
    const std::string data = (dir / "data").string();
    const std::string cmd = std::string(PLUMBURY_BINARY) + " --headless --seconds 100000 --data-dir '" + data +
                            "' --report '" + report.string() + "' >/dev/null 2>&1 & pid=$!; " +
                            "for i in $(seq 1 1200); do grep -q LastSceneIndex_V15 '" + data +
                            "/prefs.json' 2>/dev/null && break; sleep 0.05; done; kill -TERM $pid; wait $pid";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_GT(r["frames"].get<int64_t>(), 0);
    EXPECT_TRUE(fs::exists(dir / "data" / "PMStore1.es3"));
}

}  // namespace
