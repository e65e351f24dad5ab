/*
 * Builds a small offer mart from scene text, activates it in the caller's engine and collects raw
 * pointers to its managers for the tests to drive. The constructor reaches the other parts through
 * three static instances, and the destructor resets those same three so that another mart can be
 * built on the same engine. Between the two, tests move time on by engine frames, press widgets
 * through pointer events and read back the design events that were recorded.
 */
#include "tests/offers/OffersMart.h"

#include <gtest/gtest.h>

#include "game/mart/StartOrder.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/Scenes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "platform/visuals/Camera.h"

namespace {

// The bare SPAWNER word after the last root is not valid JSON; the constructor must replace it
// before the text is parsed. The menu and mat templates sit under an inactive root, and the prefab
// fields refer to them by path.
const char* const kMart = R"({"roots": [
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "ProgressManager", "components": [{"type": "ProgressManager"}]},
    {"name": "EventManager", "components": [{"type": "EventManager"}]},
    {"name": "CustomerManager", "components": [{"type": "CustomerManager"}]},
    {"name": "CanvasManager", "template": "Hud"},
    {"name": "Player", "components": [{"type": "PlayerHumanController"}]},
    {"name": "MyAdsManager", "components": [{"type": "MyAdsManager"}]},
    {"name": "Templates", "active": false, "children": [
        {"name": "OfferMenu", "components": [
            {"type": "RectTransform"}, {"type": "CanvasGroup"},
            {"type": "MatRVMenuController", "fields": {"infoTMP": "@./Info#Label", "canvasGroup": "@./#CanvasGroup",
                                                      "iconTransform": "@./Icon", "matRVType": "ExtraCash"}}],
         "children": [
            {"name": "Info", "components": [{"type": "RectTransform"}, {"type": "Label"}]},
            {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "ExtraCashMat", "layer": 19, "components": [
            {"type": "MatRVExtraCash", "fields": {"matRVType": "ExtraCash", "meshTransform": "@./Model",
                                                 "matRVMenuPrefab": "@/Templates/OfferMenu"}}],
         "children": [{"name": "Model"}]},
        {"name": "ExtraCashMatSafe", "layer": 19, "components": [
            {"type": "MatRVExtraCashATM", "fields": {"matRVType": "ExtraCash", "meshTransform": "@./Model",
                                                    "matRVMenuPrefab": "@/Templates/OfferMenu"}}],
         "children": [{"name": "Model"}]}]}
    SPAWNER]})";

// Begins with a comma because it is spliced in straight after the last root. The four Point
// objects are the ones kSpawnPoints counts; CashOnly comes on top of them.
const char* const kSpawner = R"(,
    {"name": "FillUpMat", "layer": 17, "pos": [0, 0, -10], "components": [{"type": "MatAdvertisingExtraCash"}]},
    {"name": "MatRVSpawner", "components": [
        {"type": "MatRVSpawnerController", "fields": {"matExtraCash": "@/FillUpMat#MatAdvertisingExtraCash",
                                                     "matRVExtraCashPrefab": "@/Templates/ExtraCashMat",
                                                     "matRVExtraCashSafePrefab": "@/Templates/ExtraCashMatSafe"}}],
     "children": [
        {"name": "Point0", "pos": [0, 0, 0], "components": [{"type": "MatRVSpawnPoint"}]},
        {"name": "Point1", "pos": [10, 0, 0], "components": [{"type": "MatRVSpawnPoint"}]},
        {"name": "Point2", "pos": [20, 0, 0], "components": [{"type": "MatRVSpawnPoint"}]},
        {"name": "Point3", "pos": [30, 0, 0], "components": [{"type": "MatRVSpawnPoint"}]},
        {"name": "CashOnly", "pos": [1, 0, 0],
         "components": [{"type": "MatRVSpawnPoint", "fields": {"IsExtraCashOnly": true}}]}]})";

}  // namespace

OffersMart::OffersMart(Engine& e, bool withSpawner) : engine(e) {
    Camera::SetScreenSize(kScreenWidth, kScreenHeight);
    ApplyStartOrder(engine);
    std::string text = kMart;
    // The 7 is the length of the placeholder. Replacing it with empty text leaves a complete roots
    // array, since the comma belongs to the spawner text.
    text.replace(text.find("SPAWNER"), 7, withSpawner ? kSpawner : "");
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadSceneText("Store1", 1, text, Scenes::Templates(), &errors);
    if (!scene) {
        // A constructor cannot use the fatal ASSERT macros, so this records a failure and returns
        // with every pointer still null.
        ADD_FAILURE() << (errors.empty() ? "the offer mart did not load" : errors.front());
        return;
    }
    engine.ActivateScene(std::move(scene));
    // Each lookup passes null along instead of dereferencing it, so a missing piece is reported by
    // the one check below. A null spawner counts as missing only when one was asked for.
    gm = GameManager::instance.Get();
    hub = gm ? gm->canvasManagerInstance.Get() : nullptr;
    pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    player = gm ? gm->playerHumanInstance.Get() : nullptr;
    ads = MyAdsManager::instance.Get();
    spawner = MatRVSpawnerController::instance.Get();
    fillUp = spawner ? spawner->matExtraCash.Get() : nullptr;
    GameObject* offers = hub ? hub->boosterAdsIntance.Get() : nullptr;
    boosters = offers ? offers->GetComponent<BoosterAdsController>() : nullptr;
    if (!hub || !pm || !player || !ads || !boosters || (withSpawner && !spawner))
        ADD_FAILURE() << "a piece of the offer mart is missing";
    engine.Step();
}

OffersMart::~OffersMart() {
    // The scene belongs to the engine, which can outlive this object, so the static instances are
    // cleared here by hand.
    GameManager::instance.Reset();
    MyAdsManager::instance.Reset();
    MatRVSpawnerController::instance.Reset();
}

void OffersMart::Tap(GameObject& widget) {
    auto* rect = widget.GetComponent<RectTransform>();
    // A failed assertion leaves only this function; the calling test carries on.
    ASSERT_NE(rect, nullptr) << widget.Name();
    UiEvents::Current().Tap(rect->ScreenRect().Center());
    engine.Step();
}

void OffersMart::StepSeconds(double seconds) {
    // Counts 60 frames to a second and rounds to the nearest: 14.9 s gives 894 frames. Without the
    // added half, a product just below a whole number would lose a frame.
    const auto frames = static_cast<long long>(seconds * 60 + 0.5);
    for (long long i = 0; i < frames; ++i) engine.Step();
}

GameObject& OffersMart::Hud(const std::string& path) const {
    Transform* t = hub->transform().Find(path);
    // Returns a reference, so a wrong path has to throw.
    if (!t) throw std::runtime_error("no HUD object at " + path);
    return t->gameObject();
}

void OffersMart::SetExtraCashBase(int amount) {
    // With a ratio of 1 and no unlock chain in this mart, the extra cash equals the amount. A
    // fill-up mat already showing keeps its earlier amount.
    pm->ratioForExtraCash = 1;
    pm->currentMartDoubleMaxIdleIncome = amount;
}

std::vector<MatRVSpawnPoint*> OffersMart::SpawnPoints() const {
    std::vector<MatRVSpawnPoint*> points;
    // Needs a mart built with the spawner; the pointers keep the order of its list.
    for (const auto& h : spawner->matRVSpawnPointList) points.push_back(h.Get());
    return points;
}

std::vector<std::vector<std::string>> OffersMart::DesignEvents(const std::string& name) {
    std::vector<std::vector<std::string>> found;
    for (const auto& r : PublisherSdk::Instance().Records()) {
        // The empty defaults let a record lacking either key be skipped instead of throwing.
        if (r.value("event", "") != "design" || r.value("name", "") != name) continue;
        std::vector<std::string> fields;
        for (const auto& f : r["fields"]) fields.push_back(f.get<std::string>());
        found.push_back(fields);
    }
    return found;
}
