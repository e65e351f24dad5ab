// The executable end to end: a headless run from a fresh data directory reaches the stored mart, steps
// fixed frames and writes its report; bad options fail with a usage line.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    for (const char* key : {"cash", "lifetimeCash", "coupons", "matsCompleted", "customersServed", "itemsSold"})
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
}  // namespace
