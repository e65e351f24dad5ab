#pragma once
// A mart for the HUD tests: the shipped HUD template in a mart scene built from content, on a fresh
// installation, with a portrait phone screen. Menus that later features ship can be given content for one
// test: the fixture then reads a copy of content/ whose catalogue maps those addresses to a test menu (or
// to a template that does not exist, for a failed load). Presses go through real pointer events.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/hud/CanvasManager.h"
#include "game/hud/MenuController.h"
#include "game/people/Joystick.h"
#include "game/stations/CounterController.h"
#include "game/mart/GameManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"
#include "tests/mart/AppTestEnv.h"

// A menu made by the router: counts how often it was told it is shown.
class TestMenu : public MenuController {
    PLUMBURY_COMPONENT(TestMenu, MenuController)
public:
    int shown = 0;
    void ShowMenu() override { ++shown; }
};

class HudMart {
public:
    static constexpr int kScreenWidth = 1080;
    static constexpr int kScreenHeight = 1920;

    struct Menu {
        std::string address;
        std::string templateName;  // "TestMenu", or a name with no template file
    };

    // The scene's own file when `fromSceneFile`, else a bare mart (its managers and the HUD).
    HudMart(Engine& engine, std::string sceneName = "Store1", int buildIndex = 1, std::vector<Menu> menus = {},
            bool fromSceneFile = false);
    ~HudMart();
    HudMart(const HudMart&) = delete;
    HudMart& operator=(const HudMart&) = delete;

    // Builds the scene, lets `wire` add pieces to the hub before anything awakes, activates it (creation
    // steps), then runs one frame for the start steps.
    void Open(const std::function<void(CanvasManager&)>& wire = {});

    // A tap at the centre of the object's rectangle, and the frame that dispatches it.
    void Tap(GameObject& widget, int taps = 1);
    void StepSeconds(double seconds);
    // The object at a slash path under the HUD's canvas ("MasterButtons/UpgradeHolder").
    GameObject& Hud(const std::string& path) const;
    // Active children of a layer.
    std::vector<GameObject*> ShownUnder(const Handle<GameObject>& layer) const;
    // Warning lines kept since the fixture opened that contain `piece`.
    static int WarningsWith(const std::string& piece);

    // Set before Open: the bare mart gets the shipped player (for screens that pay into the wallet).
    bool withPlayer = false;

    Engine& engine;
    std::string sceneName;
    int buildIndex;
    bool fromSceneFile;
    GameManager* gm = nullptr;
    CanvasManager* hub = nullptr;

private:
    std::unique_ptr<SaveTestDir> contentCopy_;
};

// The first mart from its scene file with the shipped player, quiet logs and its own data folder: the
// set-up the HUD screens' tests share.
class FirstMartHudTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override {
        mart.reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }
    void OpenFirstMart() {
        SaveStore::Open(env.Data());
        mart = std::make_unique<HudMart>(engine, "Store1", 1, std::vector<HudMart::Menu>{}, true);
        mart->Open();
        player = mart->gm->playerHumanInstance.Get();
        ASSERT_NE(player, nullptr);
    }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<HudMart> mart;
    PlayerHumanController* player = nullptr;
};
