/*
 * Builds a small mart from the shipped templates in an engine of its own, and can close it and
 * bring it up again as an app restart would. Open writes the scene as JSON, activates it and then
 * picks up the managers through their static instances. Those pointers are good only until the
 * next Close, so a test must read them again after Restart.
 */
#include "tests/hud/RewardsMart.h"

#include <cmath>

#include <gtest/gtest.h>

#include "game/goods/MyObjectManager.h"
#include "game/mart/StartOrder.h"
#include "game/offers/MyAdsManager.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/Scenes.h"
#include "platform/visuals/Camera.h"

RewardsMart::RewardsMart(std::string extraRoots) : extraRoots_(std::move(extraRoots)) {}

RewardsMart::~RewardsMart() { Close(); }

// The static instances outlive the engine, so they are cleared after it. A second call is
// harmless, which lets the destructor follow an explicit Close.
void RewardsMart::Close() {
    engine_.reset();
    GameManager::instance.Reset();
    HatManager::instance.Reset();
    SkinManager::instance.Reset();
    MyObjectManager::instance.Reset();
    MyAdsManager::instance.Reset();
}

void RewardsMart::Open() {
    engine_ = std::make_unique<Engine>();
    Camera::SetScreenSize(1080, 1920);
    ApplyStartOrder(*engine_);
    std::string text = R"({"roots": [
        {"name": "MyObjectManager", "template": "GoodsCatalogue"},
        {"name": "HatManager", "template": "HatCatalogue"},
        {"name": "SkinManager", "template": "SkinCatalogue"},
        {"name": "MyAdsManager", "components": [{"type": "MyAdsManager"}]},
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "ProgressManager", "components": [{"type": "ProgressManager"}]},
        {"name": "EventManager", "components": [{"type": "EventManager"}]},
        {"name": "CanvasManager", "template": "Hud"},
        {"name": "Player", "template": "Player"})";
    // The extra roots are JSON objects without a leading comma; the comma is added only when there
    // are some, as a trailing one would break the list.
    if (!extraRoots_.empty()) text += "," + extraRoots_;
    text += "]}";
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadSceneText("Store1", 1, text, Scenes::Templates(), &errors);
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
    engine_->ActivateScene(std::move(scene));
    gm = GameManager::instance.Get();
    ASSERT_NE(gm, nullptr);
    hub = gm->canvasManagerInstance.Get();
    player = gm->playerHumanInstance.Get();
    hats = HatManager::instance.Get();
    skins = SkinManager::instance.Get();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(hats, nullptr);
    engine_->Step();
}

void RewardsMart::Restart() {
    Close();
    env.Relaunch();
    Open();
}

void RewardsMart::StepSeconds(double seconds) {
    // Counts 60 steps a second, rounded to the nearest: 0.5 s is 30 steps, and 0.008 s is none.
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine_->Step();
}
