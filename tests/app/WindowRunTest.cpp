// The window run under a virtual display: it opens, steps the loading screen into the first mart and
// saves a screenshot that is not blank.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

bool HaveVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(WindowRunTest, OpensDrawsAndSavesAScreenshot) {
    if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path dir = fs::temp_directory_path() / ("plumbury-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "shot.png";
    // The display libraries keep a few allocations until exit, which a sanitizer build would report as
    // leaks of ours; every other test checks our own code for leaks.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 600x1000x24' " + std::string(PLUMBURY_BINARY) +
                      " --seconds 2 --data-dir '" + (dir / "data").string() + "' --report '" +
                      (dir / "report.json").string() + "' --screenshot '" + shot.string() + "' >'" +
                      (dir / "out.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << (dir / "out.txt");
    ASSERT_TRUE(fs::exists(shot));
    std::ifstream in(shot, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    // The loading screen's title and percentage make a picture with more than one colour, which
    // compresses to more than a flat fill would.
    EXPECT_GT(bytes.size(), 4000u);
    fs::remove_all(dir);
}
}  // namespace
