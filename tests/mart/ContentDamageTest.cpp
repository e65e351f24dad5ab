// Damaged or missing content files must not crash the start: each is an error naming the file, and the
// offline check fails on the same tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/mart/ContentCheck.h"
#include "game/mart/StartOrder.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ContentDir.h"
#include "platform/scenes/Scenes.h"
#include "tests/mart/AppTestEnv.h"

namespace {
namespace fs = std::filesystem;

struct ContentDamage {
    const char* name;
    const char* file;  // inside content/
    const char* text;  // nullptr: the file is removed
};

class ContentDamageTest : public testing::TestWithParam<ContentDamage> {
protected:
    void SetUp() override {
        content_ = env_.Data().parent_path() / "content";
        fs::copy(ContentDir::Get(), content_, fs::copy_options::recursive);
        const ContentDamage& d = GetParam();
        if (d.text) std::ofstream(content_ / d.file, std::ios::binary | std::ios::trunc) << d.text;
        else fs::remove(content_ / d.file);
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

TEST_P(ContentDamageTest, StartsWithAnErrorNamingTheFile) {
    const ContentDamage& d = GetParam();
    {
        Engine engine;
        ApplyStartOrder(engine);
        Scenes::LoadScene(0);
        engine.StepSeconds(20);
    }
    const std::string file = fs::path(d.file).filename().string();
    EXPECT_TRUE(Names(Log::ErrorLines(), file)) << d.name;
    EXPECT_FALSE(ContentDir::Faults().empty());
    const std::vector<ContentCheck::MartReport> reports = ContentCheck::CheckAll();
    EXPECT_NE(ContentCheck::ExitCode(reports), 0) << ContentCheck::Describe(reports);
    EXPECT_NE(ContentCheck::Describe(reports).find(file), std::string::npos) << ContentCheck::Describe(reports);
}

const ContentDamage kDamage[] = {
    {"AssetsMissing", "assets.json", nullptr},
    {"AssetsTruncated", "assets.json", "{\"audio\": {"},
    {"AssetsHugeNumber", "assets.json", "{\"audio\": {\"x\": 1e999}}"},
    {"CatalogueMissing", "goods/catalogue.json", nullptr},
    {"CatalogueDamaged", "goods/catalogue.json", "[[[["},
    {"BuildListDamaged", "build.json", "{\"scenes\": ["},
    {"BuildListWrongType", "build.json", "{\"scenes\": [{\"name\": \"LoadingScene\", \"file\": 7}]}"},
    {"LoadingSceneDamaged", "scenes/LoadingScene.json", "{\"objects\": [1e999]}"},
    {"MartSceneMissing", "scenes/Store1.json", nullptr},
    {"TemplateDamaged", "templates/Goods.json", "{"},
};
INSTANTIATE_TEST_SUITE_P(Files, ContentDamageTest, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
