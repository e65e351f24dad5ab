/*
 * Builds a mart from scene text, activates it in the caller's engine and drives its HUD through
 * taps and whole frames. The constructor prepares the screen, start order and, on request, an
 * altered copy of the content, so it has to run before Open loads anything. Open then fills gm and
 * hub, which the tap, lookup and warning checks in the tests build on. The content directory and
 * the GameManager instance are shared globals, which the destructor resets.
 */
#include "tests/hud/HudMart.h"

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/mart/StartOrder.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/Scenes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "platform/visuals/Camera.h"

PLUMBURY_REGISTER_COMPONENT(TestMenu)

namespace {
const char* const kTestMenuTemplate = R"({"name": "TestMenu", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Image", "fields": {"color": [0, 0, 0, 0.6]}},
    {"type": "TestMenu"}]})";

// Open adds the player by inserting before the last ']', so the roots array must stay the last
// array to close.
const char* const kBareMart = R"({"roots": [
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "ProgressManager", "components": [{"type": "ProgressManager"}]},
    {"name": "EventManager", "components": [{"type": "EventManager"}]},
    {"name": "CanvasManager", "template": "Hud"}]})";
}  // namespace

HudMart::HudMart(Engine& e, std::string name, int index, std::vector<Menu> menus, bool sceneFile)
    : engine(e), sceneName(std::move(name)), buildIndex(index), fromSceneFile(sceneFile) {
    Camera::SetScreenSize(kScreenWidth, kScreenHeight);
    ApplyStartOrder(engine);
    if (menus.empty()) return;
    namespace fs = std::filesystem;
    // Destroyed after the destructor's body, so ContentDir has already left this folder when the
    // member goes.
    contentCopy_ = std::make_unique<SaveTestDir>();
    const fs::path root = contentCopy_->Root() / "content";
    fs::copy(ContentDir::Get(), root, fs::copy_options::recursive);
    std::string text, error;
    // Set comes after the copy, which reads the current directory, and before ReadText, which must
    // read the copied catalogue.
    ContentDir::Set(root);
    ContentDir::ReadText("assets.json", text, error);
    nlohmann::json assets = nlohmann::json::parse(text);
    for (const Menu& m : menus) assets["menus"][m.address] = m.templateName;
    SaveTestDir::WriteText(root / "assets.json", assets.dump(1));
    SaveTestDir::WriteText(root / "templates" / "TestMenu.json", kTestMenuTemplate);
}

HudMart::~HudMart() {
    GameManager::instance.Reset();
    ContentDir::Reset();
}

// A failed ASSERT returns from this method only: the caller runs on, with hub still null.
void HudMart::Open(const std::function<void(CanvasManager&)>& wire) {
    std::string text = kBareMart, error;
    if (fromSceneFile) ContentDir::ReadText("scenes/" + sceneName + ".json", text, error);
    else if (withPlayer) text.insert(text.rfind(']'), R"(, {"name": "Player", "template": "Player"})");
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadSceneText(sceneName, buildIndex, text, Scenes::Templates(), &errors);
    ASSERT_TRUE(scene) << (errors.empty() ? error : errors.front());
    if (wire) {
        GameObject* root = scene->Find("CanvasManager");
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->GetComponent<CanvasManager>(), nullptr);
        wire(*root->GetComponent<CanvasManager>());
    }
    engine.ActivateScene(std::move(scene));
    gm = GameManager::instance.Get();
    hub = gm ? gm->canvasManagerInstance.Get() : nullptr;
    ASSERT_NE(hub, nullptr) << "the HUD did not register with the mart";
    engine.Step();
}

// All taps are queued before the single step, so two taps reach the HUD in the same frame.
void HudMart::Tap(GameObject& widget, int taps) {
    auto* rect = widget.GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr) << widget.Name();
    const Vec2 at = rect->ScreenRect().Center();
    for (int i = 0; i < taps; ++i) UiEvents::Current().Tap(at);
    engine.Step();
}

void HudMart::StepSeconds(double seconds) {
    // Rounds to whole frames at 60 a second: 0.1 gives 6, and anything under half a frame gives
    // none.
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine.Step();
}

// A wrong path fails the test without stopping it, and the hub's own object keeps the reference
// valid.
GameObject& HudMart::Hud(const std::string& path) const {
    Transform* t = hub->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject() : hub->gameObject();
}

std::vector<GameObject*> HudMart::ShownUnder(const Handle<GameObject>& layer) const {
    std::vector<GameObject*> out;
    if (GameObject* l = layer.Get())
        for (const auto& child : l->Children())
            if (child->ActiveSelf()) out.push_back(child.get());
    return out;
}

int HudMart::WarningsWith(const std::string& piece) {
    int n = 0;
    // rfind at position 0 is a prefix test; a line counts once however often it holds the piece.
    for (const std::string& line : Log::KeptLines())
        if (line.rfind("warning: ", 0) == 0 && line.find(piece) != std::string::npos) ++n;
    return n;
}
