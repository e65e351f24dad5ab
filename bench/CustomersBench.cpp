// Forty customers shopping at four shelves and queueing at three served desks in one mart, beside the
// engine's empty frame in the same run: the frame cost of the customer side and its share of a 60 FPS frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/goods/MyObjectController.h"
#include "game/mart/CustomerPool.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyObjectPool.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/StartOrder.h"
#include "game/people/CustomerAgentController.h"
#include "game/people/CustomerDemand.h"
#include "game/people/CustomerManager.h"
#include "game/people/CustomerUI.h"
#include "game/people/MatCustomer.h"
#include "game/stations/BoxController.h"
#include "game/stations/CashierController.h"
#include "game/stations/MatCashOutputController.h"
#include "game/stations/MatShelfController.h"
#include "game/stations/ShelfController.h"
#include "game/stations/ShelfManager.h"
#include "game/stations/SlotCashierQueueController.h"
#include "game/stations/SlotShelfQueueController.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"

namespace {

constexpr int kCustomers = 40;
// Mart's constructor runs these 1,800 steps itself, so the timed loops start on a mart already in
// motion and leave its start-up out of their figures.
constexpr int kWarmupFrames = 60 * 30;
// About 16,667 microseconds, in the same unit as the measured frame times, so that budget_share is
// a plain quotient.
constexpr double kFrameBudgetUs = 1e6 / 60;
constexpr int kStock = 8;

// Holds one engine and raw pointers to objects living in it, so none of them may be used after the
// Mart is gone. The constructor does all the building and warming up; afterwards callers only need
// Step.
struct Mart {
    explicit Mart(bool customers) {
        Log::SetQuiet(true);
        // Seeded anew for each mart, so that the random draws of a mart built earlier don't carry
        // over into this one.
        Random::Seed(1);
        ApplyStartOrder(engine);
        engine.ActivateScene(std::make_unique<Scene>("Store1", 1));
        root = engine.CreateObject("Mart");
        // The tree is put together under an inactive root and switched on at the end, so that the
        // handles and fields set after AddComponent are in place before play begins.
        root->SetActive(false);
        engine.CreateObject("EventManager", root)->AddComponent<EventManager>();
        gm = engine.CreateObject("GameManager", root)->AddComponent<GameManager>();
        pmObject = engine.CreateObject("ProgressManager", root);
        pmObject->AddComponent<ProgressManager>();
        pmObject->AddComponent<ShelfManager>();
        GameObject* goodTemplate = engine.CreateObject("GoodTemplate", root);
        // Inactive in its own right, so the template stays out of play when the root is switched
        // on.
        goodTemplate->SetActive(false);
        goodTemplate->AddComponent<MyObjectController>();
        auto* goods = engine.CreateObject("ItemPool", root)->AddComponent<MyObjectPool>();
        goods->prefab = Handle<GameObject>(goodTemplate);
        gm->itemPool = Handle<MyObjectPool>(goods);
        // Centred on the origin, 90 reaches 45 each way, which takes in the spawn point at z 40
        // and the exit at z -42.
        engine.CreateObject("Floor", root)->AddComponent<NavMeshSurface>()->size = {90, 0, 90};
        // Without customers the managers, goods pool and floor are still there, so the difference
        // between the two marts is what Populate adds and its upkeep.
        if (customers) Populate();
        root->SetActive(true);
        Step(kWarmupFrames);
    }
    // The instance is static and outlives the mart. This body runs before the engine member is
    // destroyed, so the handle is cleared while its object still exists, and the next mart starts
    // with it empty.
    ~Mart() { GameManager::instance.Reset(); }

    void Populate() {
        const MyObjectType kinds[] = {MyObjectType::Tomato, MyObjectType::Egg, MyObjectType::Corn, MyObjectType::Milk};
        for (int s = 0; s < 4; ++s) {
            GameObject* obj = engine.CreateObject("Shelf" + std::to_string(s), pmObject);
            // The four shelves stand at x -24, -8, 8 and 24.
            obj->transform.SetPosition({-24.0f + 16.0f * static_cast<float>(s), 0, 20});
            GameObject* stock = engine.CreateObject("Stock", obj);
            stock->AddComponent<MatShelfController>();
            for (int i = 0; i < kStock; ++i) engine.CreateObject("Place", stock)->AddComponent<SlotInputShelfController>();
            for (int i = 0; i < 4; ++i) {
                GameObject* q = engine.CreateObject("Queue", obj);
                // Local x runs -3, -1, 1, 3, a row of four waiting places on the side of the shelf
                // that faces the desks.
                q->transform.SetLocalPosition({static_cast<float>(i) * 2 - 3, 0, -3});
                q->AddComponent<SlotShelfQueueController>();
            }
            auto* shelf = obj->AddComponent<ShelfController>();
            shelf->shelfObjectType = kinds[s];
            shelf->isUnlocked = true;
            shelves.push_back(shelf);
        }
        for (int d = 0; d < 3; ++d) {
            GameObject* obj = engine.CreateObject("Desk" + std::to_string(d), pmObject);
            obj->transform.SetPosition({-20.0f + 20.0f * static_cast<float>(d), 0, -10});
            for (int i = 0; i < 8; ++i) {
                GameObject* q = engine.CreateObject("Queue", obj);
                // One line leading away from the desk: local z goes from -4 to -18, which for a
                // desk at z -10 is -14 to -28 on the floor.
                q->transform.SetLocalPosition({0, 0, -4.0f - 2.0f * static_cast<float>(i)});
                q->AddComponent<SlotCashierQueueController>();
            }
            GameObject* pileObj = engine.CreateObject("Cash", obj);
            pileObj->transform.SetLocalPosition({5, 0, 0});
            for (int i = 0; i < 10; ++i) engine.CreateObject("Place", pileObj)->AddComponent<SlotOutputController>();
            auto* pile = pileObj->AddComponent<MatCashOutputController>();
            auto* desk = obj->AddComponent<CashierController>();
            desk->isUnlocked = true;
            desk->matCashOutputInstance = Handle<MatCashOutputController>(pile);
            // Desk and pile each hold a handle to the other, so both must exist before either link
            // is made.
            pile->cashierInstance = Handle<CashierController>(desk);
            desks.push_back(desk);
        }

        GameObject* directorObj = engine.CreateObject("CustomerManager", root);
        auto* pool = directorObj->AddComponent<CustomerPool>();
        director = directorObj->AddComponent<CustomerManager>();
        for (int i = 0; i < 4; ++i) {
            auto* demand = engine.CreateObject("Demand", directorObj)->AddComponent<CustomerDemand>();
            // Each demand pairs a kind with the next one, wrapping at the end: i = 3 gives Milk
            // and Tomato, with counts 2 and 2, while i = 0 gives Tomato and Egg with 1 and 2.
            demand->objectTypeList = {kinds[i], kinds[(i + 1) % 4]};
            demand->objectTypeReqList = {1 + i % 2, 2};
        }
        GameObject* spawn = engine.CreateObject("Spawn", root);
        spawn->transform.SetPosition({0, 0, 40});
        director->customerSpawnPointList.emplace_back(spawn);
        GameObject* exit = engine.CreateObject("Exit", root);
        exit->transform.SetPosition({0, 0, -42});
        director->exitPointList.emplace_back(exit);

        GameObject* templates = engine.CreateObject("Templates", root);
        // The parts below stay active themselves and are held back only by this parent, so a copy
        // placed under another parent has to be switched off by hand, as the customers are below.
        templates->SetActive(false);
        GameObject* cell = engine.CreateObject("Cell", templates);
        cell->AddComponent<DemandHolder>();
        GameObject* bubbleObj = engine.CreateObject("Bubble", templates);
        bubbleObj->AddComponent<CustomerUI>()->demandHolderPrefab = Handle<GameObject>(cell);
        GameObject* boxObj = engine.CreateObject("Box", templates);
        for (int i = 0; i < 4; ++i) engine.CreateObject("Place", boxObj)->AddComponent<SlotInputController>();
        boxObj->AddComponent<BoxController>();
        GameObject* customer = engine.CreateObject("Customer", templates);
        customer->AddComponent<NavMeshAgent>()->speed = 8;
        GameObject* basketObj = engine.CreateObject("Basket", customer);
        auto* hand = engine.CreateObject("Hand", basketObj)->AddComponent<SlotCustomerHandController>();
        auto* basket = basketObj->AddComponent<MatCustomer>();
        basket->slotCustomerHandList.emplace_back(hand);
        for (int i = 0; i < 4; ++i) basket->slotTrolleyList.emplace_back(engine.CreateObject("Trolley", basketObj)->AddComponent<SlotController>());
        basket->customerUIPrefab = Handle<GameObject>(bubbleObj);
        basket->boxPrefab = Handle<GameObject>(boxObj);
        customer->AddComponent<CustomerAgentController>()->pickupRate = 0.1f;
        pool->prefab = Handle<GameObject>(customer);
        // All forty are made up front, so the timed frames don't carry the cost of building them.
        // They wait inactive in a row from x -20 to 19, just short of the spawn point.
        for (int i = 0; i < kCustomers; ++i) {
            GameObject* c = Instantiate(*customer, &directorObj->transform);
            c->SetActive(false);
            c->transform.SetPosition({-20.0f + static_cast<float>(i), 0, 38});
        }
        // Must match the number of copies made above.
        director->currentNumberOfCustomers = kCustomers;
    }

    // The shelves kept stocked (the stock-filling workers' part) and the desks served.
    void Keep() {
        for (CashierController* desk : desks)
            if (!desk->isCashierExisted) desk->SteppedOn();
        for (ShelfController* shelf : shelves) {
            // Populate never sets this handle, so a shelf whose handle is still empty is passed
            // over for this frame.
            MatShelfController* mat = shelf->matShelfInstance.Get();
            // Ends when the shelf is full or the pool has no good to give; it counts on
            // ReceiveInputOnStart raising currentProgress.
            while (mat && mat->currentProgress < mat->objectTypeReq) {
                MyObjectController* good = gm->GetPooledObject(shelf->shelfObjectType);
                if (!good) break;
                mat->ReceiveInputOnStart(*good);
                shelf->UpdateShelfAmountWith(mat->currentProgress);
            }
        }
        // Notes collected as they pile up, so the piles stay at their usual size.
        for (CashierController* desk : desks)
            if (MatCashOutputController* pile = desk->matCashOutputInstance.Get())
                while (pile->myObjectList.size() > 40)
                    if (MyObjectController* note = pile->GetObject()) {
                        // Released from the pile before it is switched off, so that the pile isn't
                        // left holding an inactive note.
                        pile->RemoveCash(*note);
                        note->gameObject().SetActive(false);
                    }
    }
    // Upkeep comes before each engine step and is timed with it, so customers_us includes the
    // restocking. In the empty mart both lists are empty and Keep has nothing to do.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Keep();
            engine.Step();
        }
    }

    // Declared ahead of the pointers into it, and already built when the constructor body starts
    // creating objects.
    Engine engine;
    GameObject* root = nullptr;
    GameObject* pmObject = nullptr;
    GameManager* gm = nullptr;
    CustomerManager* director = nullptr;
    std::vector<ShelfController*> shelves;
    std::vector<CashierController*> desks;
};

// Average wall time over a run of steps; frames must be above zero.
double MicrosecondsPerFrame(Mart& mart, int frames) {
    auto start = std::chrono::steady_clock::now();
    mart.Step(frames);
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / frames;
}

void BM_EmptyMartFrame(benchmark::State& state) {
    Mart mart(false);
    for (auto _ : state) mart.Step(1);
}
BENCHMARK(BM_EmptyMartFrame);

void BM_FortyCustomersFrame(benchmark::State& state) {
    double emptyUs = 0;
    {
        // The inner scope matters: this mart must be destroyed, clearing GameManager's instance,
        // before the full one is built, or its destructor would clear the instance the full mart
        // is using.
        Mart empty(false);
        emptyUs = MicrosecondsPerFrame(empty, 600);
    }
    Mart mart(true);
    // Customers served during the warm-up are taken off the reported count.
    const int servedBefore = mart.director->numberOfCustomerServed;
    // Timed by hand besides the library's own clock, because the empty frame must be subtracted in
    // the same unit.
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) mart.Step(1);
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    const double frameUs = took.count() / static_cast<double>(state.iterations());
    int shopping = 0;
    for (CustomerAgentController* c : mart.engine.FindObjectsOfType<CustomerAgentController>(false)) shopping += !c->IsGoingHome();
    // Looks at the total with the warm-up included, so a short trial run in which nobody happens
    // to finish doesn't count as a failure.
    if (mart.director->numberOfCustomerServed == 0) state.SkipWithError("nobody was served");
    state.counters["empty_us"] = emptyUs;
    state.counters["frame_us"] = frameUs;
    state.counters["customers_us"] = frameUs - emptyUs;
    // A fraction, not a percentage: a 500 us frame beside a 100 us empty one leaves 400 us, a
    // share of 0.024.
    state.counters["budget_share"] = (frameUs - emptyUs) / kFrameBudgetUs;
    state.counters["shoppers"] = shopping;
    state.counters["served"] = mart.director->numberOfCustomerServed - servedBefore;
}
// The library may call the function several times while it settles on an iteration count for three
// seconds, and every call builds both marts again.
BENCHMARK(BM_FortyCustomersFrame)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
