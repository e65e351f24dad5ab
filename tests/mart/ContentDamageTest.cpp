// A missing or damaged content file used to crash the start or pass the offline check: each kind of file,
// damaged each way, must give an error naming it, a fault that fails a headless run, and a failing check.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <tuple>

#include "game/mart/ContentCheck.h"
#include "game/mart/StartOrder.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ContentDir.h"
#include "platform/scenes/Scenes.h"
#include "tests/mart/AppTestEnv.h"

namespace {
namespace fs = std::filesystem;

enum class Kind { Text, Directory, Fifo, Missing };

struct Damage {
    const char* name;
    Kind kind;
    std::function<std::string(const std::string&)> make;
};

const Damage kDamages[] = {
    {"Truncated", Kind::Text, [](const std::string& t) { return t.substr(0, t.size() / 2); }},
    {"Empty", Kind::Text, [](const std::string&) { return std::string(); }},
    {"NulBytes", Kind::Text, [](const std::string& t) { return std::string(t.size(), '\0'); }},
    {"RandomBytes", Kind::Text,
     [](const std::string& t) {
         std::mt19937 random(5);
         std::string out(t.size(), ' ');
         for (char& c : out) c = static_cast<char>(random() & 0xff);
         return out;
     }},
    // Whole JSON of the wrong shape: every reader expects an object at the top.
    {"WrongTypes", Kind::Text, [](const std::string& t) { return "[" + t + "]"; }},
    {"HugeNumber", Kind::Text, [](const std::string& t) { return "{\"huge\": 1e999, " + t.substr(t.find('{') + 1); }},
    {"DeepNesting", Kind::Text,
     [](const std::string& t) {
         return "{\"junk\": " + std::string(100000, '[') + std::string(100000, ']') + ", " + t.substr(t.find('{') + 1);
     }},
    {"FiftyMegabytes", Kind::Text, [](const std::string& t) { return t + std::string(50u << 20, ' '); }},
    {"Directory", Kind::Directory, nullptr},
    {"Fifo", Kind::Fifo, nullptr},
    {"Missing", Kind::Missing, nullptr},
};

// Every kind of content file the start reads: the build list, the asset list, the goods catalogue, the
// loading scene, a mart's scene and a template.
const char* const kFiles[] = {"build.json",           "assets.json",     "goods/catalogue.json",
                              "scenes/LoadingScene.json", "scenes/Store1.json", "templates/Goods.json",
                              "marts.json"};

class ContentDamageTest : public testing::TestWithParam<std::tuple<const char*, Damage>> {
protected:
    void SetUp() override {
        content_ = env_.Data().parent_path() / "content";
        fs::copy(ContentDir::Get(), content_, fs::copy_options::recursive);
        const fs::path target = content_ / std::get<0>(GetParam());
        const Damage& d = std::get<1>(GetParam());
        switch (d.kind) {
            case Kind::Text: SaveTestDir::WriteText(target, d.make(SaveTestDir::ReadText(target))); break;
            case Kind::Directory:
                fs::remove(target);
                SaveTestDir::WriteText(target / "inside", "x");
                break;
            case Kind::Fifo:
                fs::remove(target);
                ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
                break;
            case Kind::Missing: fs::remove(target); break;
        }
        ContentDir::Set(content_);
    }
    AppTestEnv env_;
    fs::path content_;
};

bool Names(const std::vector<std::string>& lines, const std::string& file) {
    for (const std::string& l : lines)
        if (l.find(file) != std::string::npos) return true;
    return false;
}

TEST_P(ContentDamageTest, StartsWithAnErrorNamingTheFileAndTheCheckFails) {
    const std::string file = fs::path(std::get<0>(GetParam())).filename().string();
    {
        Engine engine;
        ApplyStartOrder(engine);
        Scenes::LoadScene(0);
        engine.StepSeconds(20);
    }
    EXPECT_TRUE(Names(Log::ErrorLines(), file)) << testing::PrintToString(Log::ErrorLines());
    // What makes a headless run exit non-zero.
    EXPECT_FALSE(ContentDir::Faults().empty());
    const std::vector<ContentCheck::MartReport> reports = ContentCheck::CheckAll();
    const std::string described = ContentCheck::Describe(reports);
    EXPECT_NE(ContentCheck::ExitCode(reports), 0) << described;
    EXPECT_NE(described.find(file), std::string::npos) << described;
}

INSTANTIATE_TEST_SUITE_P(FilesAndDamage, ContentDamageTest,
                         testing::Combine(testing::ValuesIn(kFiles), testing::ValuesIn(kDamages)), [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                             for (char& c : name)
                                 if (c == '.' || c == '/') c = '_';
                             return name;
                         });

// Wrong types inside a whole file: a build-list entry whose file is a number used to abort the check.
TEST(ContentDamage, ABuildListEntryOfTheWrongTypeFailsTheCheck) {
    AppTestEnv env;
    const fs::path content = env.Data().parent_path() / "content";
    fs::copy(ContentDir::Get(), content, fs::copy_options::recursive);
    SaveTestDir::WriteText(content / "build.json", R"({"scenes": [{"name": "LoadingScene", "file": 7}]})");
    ContentDir::Set(content);
    const std::vector<ContentCheck::MartReport> reports = ContentCheck::CheckAll();
    EXPECT_NE(ContentCheck::ExitCode(reports), 0);
    EXPECT_NE(ContentCheck::Describe(reports).find("build.json"), std::string::npos);
}
}  // namespace
