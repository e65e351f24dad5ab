#pragma once
// A mart floor built from a scene text the way a shipped mart is: the mart manager, the progress record,
// the event bus and the goods pool, and the stations as instances of the templates in content/templates,
// all under the progress manager. No camera, so every move of a good is unseen and ends on its timer. A
// restart drops the engine and builds the same text again on the same data directory.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/goods/MyObjectController.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/StartOrder.h"
#include "game/stations/FactoryController.h"
#include "game/stations/MatInputController.h"
#include "game/stations/MatOutputController.h"
#include "game/stations/MatShelfController.h"
#include "game/stations/ShelfController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/TemplateStore.h"
#include "tests/mart/AppTestEnv.h"

namespace martfixture {

// A hired worker standing by itself, for stations that ask it for help.
template <class Worker>
Worker* HiredWorker(Engine& engine, const std::string& name) {
    GameObject* obj = engine.CreateObject(name);
    obj->SetActive(false);
    obj->AddComponent<NavMeshAgent>();
    auto* worker = obj->AddComponent<Worker>();
    worker->isUnlocked = true;
    obj->SetActive(true);
    return worker;
}

// The scene text of a mart whose progress manager holds `stations` (JSON nodes, comma-separated).
inline std::string MartText(const std::string& sceneName, const std::string& stations) {
    return R"({"scene": ")" + sceneName + R"(", "roots": [
      {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
          "itemPool": "@/ItemPool", "factoryUIPrefab": "tpl:FactoryUI"}}]},
      {"name": "ProgressManager", "components": [{"type": "ProgressManager"}], "children": [)" +
           stations + R"(]},
      {"name": "EventManager", "components": [{"type": "EventManager"}]},
      {"name": "ItemPool", "components": [{"type": "MyObjectPool", "fields": {"prefab": "tpl:Goods"}}]}
    ]})";
}

class MartFloor : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override {
        engine.reset();
        GameManager::instance.Reset();
        Log::SetQuiet(false);
    }

    // Builds the mart from `text` in a new engine and runs its creation and start steps; false (with the
    // loader's errors kept in `loadErrors`) when the scene does not load.
    bool Open(const std::string& text, const std::string& sceneName = "Store2", int buildIndex = 2) {
        engine.reset();
        GameManager::instance.Reset();
        engine = std::make_unique<Engine>();
        ApplyStartOrder(*engine);
        Log::ClearKept();
        loadErrors.clear();
        auto scene = SceneLoader::LoadSceneText(sceneName, buildIndex, text, templates, &loadErrors);
        if (!scene) return false;
        engine->ActivateScene(std::move(scene));
        engine->Step();
        return true;
    }
    // The app stops and starts again on the same data directory with the same scene.
    bool Restart(const std::string& text, const std::string& sceneName = "Store2", int buildIndex = 2) {
        engine.reset();
        GameManager::instance.Reset();
        env.Relaunch();
        return Open(text, sceneName, buildIndex);
    }

    ProgressManager& Pm() { return *GameManager::instance->progressManagerInstance; }
    GameObject* Station(const std::string& name) {
        Transform* t = Pm().transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    }
    template <class T>
    T* Get(const std::string& name) {
        GameObject* obj = Station(name);
        return obj ? obj->GetComponent<T>() : nullptr;
    }

    // What an unlock mat does when paid.
    void Unlock(MasterController& station, int price = 100) {
        GameObject* mat = engine->CreateObject("PaidMat");
        MasterController::ActivateTarget(station.gameObject(), *mat, price, 0);
    }
    // `count` pooled goods of `type` dropped on `mat` as a carrier would (only while it takes them); the
    // number taken.
    int Deliver(MatController& mat, MyObjectType type, int count) {
        int taken = 0;
        for (int i = 0; i < count && mat.CheckSlot(type); ++i) {
            MyObjectController* good = GameManager::instance->GetPooledObject(type);
            mat.ReceiveInput(*good, false);
            ++taken;
        }
        return taken;
    }
    // A carrier takes the top good of an output mat.
    MyObjectController* Take(MatOutputController& mat) {
        MyObjectController* good = mat.GetObject();
        if (!good) return nullptr;
        mat.RemoveLastObject();
        good->GetPickedUpByPlayer();
        good->transform().SetParent(nullptr, true);
        return good;
    }
    void StepSeconds(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine->Step();
    }
    bool StepUntil(const std::function<bool()>& pred, double maxSeconds) {
        return engine->StepUntil(pred, static_cast<int>(maxSeconds * 60 + 0.5));
    }
    double Now() const { return Time::TimeSinceStart(); }

    AppTestEnv env;
    TemplateStore templates;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> loadErrors;
};

}  // namespace martfixture
