#pragma once
// Small scenes for the store floor's tests: an engine with a main camera, a save store and preferences
// on a fresh directory, the goods catalogue, a mart manager with a goods pool, the real player as the
// carrier, the real factory base with its goods hooks recorded, and stand-ins for the classes not built yet
// (a basket, a desk) that record what the store asks of them.
//
// The camera sits at the origin looking along +z: goods placed around kSeen are drawn, goods around
// kUnseen are not.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyObjectPool.h"
#include "game/people/PlayerHumanController.h"
#include "platform/visuals/Camera.h"
#include "platform/core/Log.h"
#include "platform/visuals/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "game/people/CustomerDemand.h"
#include "game/people/MatCustomer.h"
#include "game/stations/CashierController.h"
#include "game/stations/FactoryController.h"
#include "game/stations/SlotCashierQueueController.h"
#include "game/stations/MatController.h"
#include "game/stations/MatShelfController.h"
#include "game/stations/ShelfController.h"
#include "game/stations/MatOutputController.h"
#include "game/goods/MyObjectController.h"
#include "game/goods/MyObjectManager.h"
#include "tests/mart/AppTestEnv.h"

namespace storetest {

constexpr Vec3 kSeen{0, 0, 20};
constexpr Vec3 kUnseen{0, 0, -20};
constexpr double kStep = 1.0 / 60.0;

// ---------------------------------------------------------------- The carrier and stand-ins for classes not built yet

// The real player, with a drop-off and pick-up loop run directly on given mats instead of by contacts: one
// good per step, top first, onto the first mat that takes it; the top good of an output mat onto its stack.
// Everything the mats and goods call on it (a landing, desk cash, a thief's note) is the player's own code.
class TestCarrier : public PlayerHumanController {
    PLUMBURY_COMPONENT(TestCarrier, PlayerHumanController)
public:
    using PlayerController::DropOff;
    using PlayerController::PickUp;

    // Onto the stack, landed at once.
    void Carry(MyObjectController& good) {
        PickUp(good);
        Tween::KillTweensOf(good.transform(), true);
    }
    // One drop step onto `mats` as if standing on them; true when a good was dropped.
    bool DropOff(const std::vector<MatController*>& mats) {
        matInputControllerList.clear();
        for (MatController* mat : mats) matInputControllerList.emplace_back(mat);
        const int before = carryingCount;
        DropOff();
        matInputControllerList.clear();
        return carryingCount < before;
    }
    // One pick-up from an output mat; the good taken, or null.
    MyObjectController* PickUp(MatOutputController& mat) {
        MyObjectController* good = mat.GetObject();
        if (!good) return nullptr;
        mat.RemoveLastObject();
        PickUp(*good);
        return good;
    }
    int Count() const { return carryingCount; }

    // The store tests carry more than any carry level allows.
    static constexpr int kTestCarryLimit = 1000;
    void CheckPlayerUpgrade() override {
        PlayerHumanController::CheckPlayerUpgrade();
        carryingLimit = kTestCarryLimit;
    }

protected:
    void OnExtraAwake() override {
        PlayerHumanController::OnExtraAwake();
        carryingLimit = kTestCarryLimit;
    }
};

// The real factory base with its goods hooks recorded; it passes its set-up check without an output mat.
class TestFactory : public FactoryController {
    PLUMBURY_COMPONENT(TestFactory, FactoryController)
public:
    std::vector<std::string> calls;
    std::vector<int> inputNotifications;  // mat index of each
    std::vector<double> cycleEnds;        // game time of each AfterProductionCycleFinishAnim
    int pickedUp = 0;

    void GetPickedUp() override { ++pickedUp; }
    void PlayFishPickUpParticle(Vec3) override { calls.push_back("PlayFishPickUpParticle"); }
    void AfterProductionCycleFinishAnim(MyObjectController&) override { cycleEnds.push_back(Time::TimeSinceStart()); }
    void NewInputNotification(int index) override { inputNotifications.push_back(index); }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

protected:
    bool ValidateSetUp() override { return true; }
};

// A real customer basket shopping four kinds, many of each so that it never completes, with what landed
// in it: the entry and the game time, read after every frame.
class BasketProbe : public Component {
    PLUMBURY_COMPONENT(BasketProbe, Component)
public:
    Handle<MatCustomer> basket;
    std::vector<int> landed;
    std::vector<double> landedAt;

    // Puts `basket` on this object's own basket with the four-kind demand.
    MatCustomer* Make() {
        MatCustomer* b = gameObject().AddComponent<MatCustomer>();
        if (CustomerDemand* d = b->customerDemand.Get()) {
            d->objectTypeList = {MyObjectType::Tomato, MyObjectType::Egg, MyObjectType::Corn, MyObjectType::Milk};
            d->objectTypeReqList = {100, 100, 100, 100};
        }
        b->InitiateCurrentObjectProgressList();
        seen_ = b->currentObjectProgressForAnimationList;
        basket = Handle<MatCustomer>(b);
        return b;
    }
    // Goods laid in the basket as carried ones, the last on top.
    void Carry(const std::vector<MyObjectController*>& goods) {
        MatCustomer* b = basket.Get();
        for (MyObjectController* g : goods) {
            b->objectInputList.emplace_back(g);
            ++b->NumberOfObjectItCarries;
            ++b->slotIndex;
        }
    }

protected:
    void LateUpdate() override {
        MatCustomer* b = basket.Get();
        if (!b) return;
        const auto& now = b->currentObjectProgressForAnimationList;
        for (size_t i = 0; i < now.size() && i < seen_.size(); ++i)
            for (int n = seen_[i]; n < now[i]; ++n) {
                landed.push_back(static_cast<int>(i));
                landedAt.push_back(Time::TimeSinceStart());
            }
        seen_ = now;
    }

private:
    std::vector<int> seen_;
};

// A real cashier desk with `places` queue places and `listed` customers counted in its queue (a load of
// listed / places), unlocked or not.
inline CashierController* MakeDesk(Engine& engine, const std::string& name, GameObject* parent, Vec3 at, bool unlocked,
                                   int listed = 0, int places = 4) {
    GameObject* obj = engine.CreateObject(name, parent);
    obj->SetActive(false);
    obj->transform.SetPosition(at);
    for (int i = 0; i < places; ++i) engine.CreateObject("Queue" + std::to_string(i), obj)->AddComponent<SlotCashierQueueController>();
    auto* desk = obj->AddComponent<CashierController>();
    desk->isUnlocked = unlocked;
    obj->SetActive(true);
    for (int i = 0; i < listed; ++i) desk->customerAgentList.emplace_back();
    return desk;
}

// ---------------------------------------------------------------- The scene

class StoreScene : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        SaveStore::Open(env.Data());
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        engine.CreateObject("EventManager")->AddComponent<EventManager>();
    }
    void TearDown() override {
        GameManager::instance.Reset();
        MyObjectManager::instance.Reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }

    // The catalogue from the shipped content.
    MyObjectManager* MakeCatalogue(const char* catalogueFile = "text/goodsCatalogue") {
        GameObject* obj = engine.CreateObject("MyObjectManager");
        obj->SetActive(false);
        auto* catalogue = obj->AddComponent<MyObjectManager>();
        catalogue->catalogueFile.address = catalogueFile;
        obj->SetActive(true);
        return catalogue;
    }

    // A goods object drawn by the camera (or not), not in any pool.
    MyObjectController* MakeGood(MyObjectType type, Vec3 position = kSeen, const char* name = "Good") {
        GameObject* obj = engine.CreateObject(name);
        obj->transform.SetPosition(position);
        auto* renderer = obj->AddComponent<MeshRenderer>();
        auto* good = obj->AddComponent<MyObjectController>();
        good->mesh_renderer = Handle<MeshRenderer>(renderer);
        good->myObjectType = type;
        return good;
    }

    // The mart manager with a goods pool whose template is a plain goods object.
    GameManager* MakeMart() {
        goodsTemplate = engine.CreateObject("GoodsTemplate");
        goodsTemplate->AddComponent<MeshRenderer>();
        auto* g = goodsTemplate->AddComponent<MyObjectController>();
        g->mesh_renderer = Handle<MeshRenderer>(goodsTemplate->GetComponent<MeshRenderer>());
        goodsTemplate->SetActive(false);

        GameObject* poolObj = engine.CreateObject("ItemPool");
        auto* pool = poolObj->AddComponent<MyObjectPool>();
        pool->prefab = Handle<GameObject>(goodsTemplate);

        GameObject* gmObj = engine.CreateObject("GameManager");
        gmObj->SetActive(false);
        auto* gm = gmObj->AddComponent<GameManager>();
        gm->itemPool = Handle<MyObjectPool>(pool);
        gmObj->SetActive(true);
        return gm;
    }

    // A child marker of kind S under `parent` at a local position.
    template <class S>
    S* AddPlace(GameObject& parent, Vec3 local, const std::string& name) {
        GameObject* obj = engine.CreateObject(name, &parent);
        obj->transform.SetLocalPosition(local);
        return obj->AddComponent<S>();
    }

    // A real shelf selling `kind` with a stock mat of `places` places, under `parent`.
    ShelfController* MakeShelf(const std::string& name, MyObjectType kind, int places = 2, GameObject* parent = nullptr) {
        GameObject* obj = engine.CreateObject(name, parent);
        const bool wasActive = obj->ActiveSelf();
        obj->SetActive(false);
        GameObject* stock = engine.CreateObject("Stock", obj);
        stock->AddComponent<MatShelfController>();
        for (int i = 0; i < places; ++i) AddPlace<SlotInputShelfController>(*stock, {0, 0, static_cast<float>(i)}, "Place" + std::to_string(i));
        auto* shelf = obj->AddComponent<ShelfController>();
        shelf->shelfObjectType = kind;
        obj->SetActive(wasActive);
        return shelf;
    }

    void StepSeconds(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.Step();
    }

    AppTestEnv env;
    Engine engine;
    GameObject* goodsTemplate = nullptr;
};

}  // namespace storetest
