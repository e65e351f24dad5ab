// The shipped build list and its scene files, as the game's own component types read them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/scenes/ContentDir.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/Scenes.h"
#include "platform/scenes/TemplateStore.h"

namespace {
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}
}  // namespace

TEST(ScenesTest, BuildListMatchesTheSceneTypes) {
    // Guards against the build list drifting from the scene-type numbering the game indexes it by.
    Engine engine;
    ContentDir::Reset();
    const std::vector<std::string> expected = {
        "LoadingScene", "Store1",   "Store2",  "Store3",     "ValScene", "EasScene", "Store4",  "Store5",
        "Store6",       "Store7",   "Store8",  "Store9",     "Store10",  "HalScene", "Store11", "ChristmasScene",
        "Store12",      "CNYScene", "Store13", "AnnivScene", "Store14",  "CityMap"};
    ASSERT_EQ(Scenes::SceneCount(), 22);
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(Scenes::NameOf(i), expected[static_cast<size_t>(i)]);
        EXPECT_EQ(Scenes::IndexOf(expected[static_cast<size_t>(i)]), i);
    }
    EXPECT_EQ(Scenes::NameOf(22), "");
    EXPECT_EQ(Scenes::NameOf(-1), "");
    EXPECT_EQ(Scenes::IndexOf("Store15"), -1);
}

TEST(ScenesTest, EveryBuildSceneBuilds) {
    // Guards against a scene file of the build list that does not build: a component type nobody registers,
    // a reference that names nothing, a malformed file. Built only, not activated, so no game code runs.
    Engine engine;
    ContentDir::Reset();
    for (int i = 0; i < Scenes::SceneCount(); ++i) {
        std::string name = Scenes::NameOf(i);
        std::string text, error;
        ASSERT_TRUE(ContentDir::ReadText("scenes/" + name + ".json", text, error)) << error;
        std::vector<std::string> errors;
        auto scene = SceneLoader::LoadSceneText(name, i, text, Scenes::Templates(), &errors);
        ASSERT_TRUE(scene) << Joined(errors);
        EXPECT_EQ(scene->Name(), name);
        EXPECT_EQ(scene->BuildIndex(), i);
        EXPECT_FALSE(scene->Roots().empty()) << name;
    }
}
