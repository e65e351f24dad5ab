// Ten hired workers (four shelf stockers, two chefs, a farmer, three hired cashiers) and forty customers in
// one mart of template stations, beside the engine's empty frame in the same run: the frame cost of a busy
// mart run without the player, and its share of a 60 FPS frame.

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
#include "game/people/PlayerWorkerAgentController.h"
#include "game/people/PlayerWorkerChefController.h"
#include "game/people/PlayerWorkerFarmController.h"
#include "game/people/WorkerCashierController.h"
#include "game/stations/CashierController.h"
#include "game/stations/FactoryController.h"
#include "game/stations/FactoryInputProduceController.h"
#include "game/stations/MatCashOutputController.h"
#include "game/stations/MatTrashController.h"
#include "game/stations/ShelfController.h"
#include "game/stations/ShelfManager.h"
#include "game/stations/SlotController.h"
#include "game/stations/TrashBinController.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/scenes/TemplateStore.h"

namespace {

constexpr int kCustomers = 40;
constexpr int kWarmupFrames = 60 * 60;
// One 60 FPS frame in microseconds, about 16,667.
constexpr double kFrameBudgetUs = 1e6 / 60;

// Builds a whole mart in code and runs it past its start-up. With busy false only the managers,
// the goods pool and the floor exist, which gives the baseline that the busy mart is compared
// with.
struct Mart {
    explicit Mart(bool busy) {
        Log::SetQuiet(true);
        // A fixed seed gives each mart the same random start, so runs can be compared.
        Random::Seed(1);
        ApplyStartOrder(engine);
        engine.ActivateScene(std::make_unique<Scene>("Store1", 1));
        root = engine.CreateObject("Mart");
        // The tree is assembled under an inactive root and switched on in one go, after Populate
        // has set the prefabs, handles and lists that the components refer to. Activating earlier
        // would start them half wired.
        root->SetActive(false);
        engine.CreateObject("EventManager", root)->AddComponent<EventManager>();
        gm = engine.CreateObject("GameManager", root)->AddComponent<GameManager>();
        pmObject = engine.CreateObject("ProgressManager", root);
        pm = pmObject->AddComponent<ProgressManager>();
        pmObject->AddComponent<ShelfManager>();
        auto* goods = engine.CreateObject("ItemPool", root)->AddComponent<MyObjectPool>();
        goods->prefab = Handle<GameObject>(Template("Goods"));
        gm->itemPool = Handle<MyObjectPool>(goods);
        // The positions used in Populate run from -38 to 42 on x and from -46 to 44 on z; moving
        // something further out means looking at this size too.
        engine.CreateObject("Floor", root)->AddComponent<NavMeshSurface>()->size = {100, 0, 100};
        if (busy) Populate();
        root->SetActive(true);
        // A minute of play at 60 frames a second, run here so that start-up is not part of what
        // the callers time.
        Step(kWarmupFrames);
    }
    // Clears the static handle before the engine member goes. One benchmark builds two marts in
    // turn, and the second must not find the first one's manager.
    ~Mart() { GameManager::instance.Reset(); }

    // The name must be one the store can resolve, since Place dereferences the result at once; the
    // error text is not passed on.
    GameObject* Template(const char* name) {
        std::string error;
        return templates.Root(name, error);
    }
    // Puts the copy under the ProgressManager object and returns its T. The template has to carry
    // that component, because callers write to the result without a check.
    template <class T>
    T* Place(const char* tpl, const std::string& name, Vec3 at) {
        GameObject* obj = Instantiate(*Template(tpl), &pmObject->transform);
        obj->SetName(name);
        obj->transform.SetPosition(at);
        return obj->GetComponent<T>();
    }
    void Plot(const std::string& name, MyObjectType good, Vec3 at) {
        auto* plot = Place<FactoryController>("Plot", name, at);
        plot->outputObjectTypeToProduce = good;
        plot->isUnlocked = true;
    }
    template <class W>
    void Worker(const char* tpl, const std::string& name, std::vector<MyObjectType> goods, Vec3 at) {
        auto* w = Place<W>(tpl, name, at);
        w->responsibleObjectTypeList = std::move(goods);
        w->isUnlocked = true;
    }

    void Populate() {
        const MyObjectType kinds[] = {MyObjectType::Tomato, MyObjectType::Bread, MyObjectType::Corn, MyObjectType::Egg};
        // Four shelves in a row at x = -30, -10, 10 and 30. The index s also picks the kind, and
        // the stockers further down rely on the same pairing.
        for (int s = 0; s < 4; ++s) {
            auto* shelf = Place<ShelfController>("Shelf", "Shelf" + std::to_string(s), {-30.0f + 20.0f * static_cast<float>(s), 0, 18});
            shelf->shelfObjectType = kinds[s];
            shelf->isUnlocked = true;
        }
        // Bread is the one shelf kind without a plot here, and FlourBag has a plot but no shelf.
        Plot("PlotTomato", MyObjectType::Tomato, {-36, 0, -24});
        Plot("PlotCorn", MyObjectType::Corn, {-24, 0, -24});
        Plot("PlotEgg", MyObjectType::Egg, {-12, 0, -24});
        Plot("PlotFlour", MyObjectType::FlourBag, {4, 0, -30});
        for (int m = 0; m < 2; ++m) {
            auto* oven = Place<FactoryController>("Machine2", "Oven" + std::to_string(m), {18.0f + 14.0f * static_cast<float>(m), 0, -36});
            oven->isUnlocked = true;
        }
        auto* pen = Place<FactoryController>("Pen", "Pen", {42, 0, -18});
        pen->isUnlocked = true;

        GameObject* bin = engine.CreateObject("TrashBin", pmObject);
        bin->transform.SetPosition({40, 0, 30});
        GameObject* slot = engine.CreateObject("WorkerSlot", bin);
        // A local offset: the slot sits 2.5 in front of the bin, at z = 27.5 in the mart.
        slot->transform.SetLocalPosition({0, 0, -2.5f});
        auto* binController = bin->AddComponent<TrashBinController>();
        binController->workerSlot = Handle<GameObject>(slot);
        GameObject* binMat = engine.CreateObject("Mat", bin);
        engine.CreateObject("Place", binMat)->AddComponent<SlotInputController>();
        binMat->AddComponent<MatTrashController>()->trashBinInstance = Handle<TrashBinController>(binController);

        // Desks stand at x = -38, 0 and 38. Each cashier starts 4 units away on both x and z, so
        // it has to walk to its desk before it can serve.
        for (int d = 0; d < 3; ++d) {
            auto* desk = Place<CashierController>("CashierDesk", "Desk" + std::to_string(d), {-38.0f + 38.0f * static_cast<float>(d), 0, 2});
            desk->isUnlocked = true;
            // Kept for Keep, which trims the cash piles. The engine owns the desks, so these
            // pointers are valid only as long as it is.
            desks.push_back(desk);
            auto* cashier = Place<WorkerCashierController>("WorkerCashier", "HiredCashier" + std::to_string(d),
                                                           {-34.0f + 38.0f * static_cast<float>(d), 0, 6});
            cashier->cashierInstance = Handle<CashierController>(desk);
            cashier->isUnlocked = true;
        }
        // Stocker s gets the kind of shelf s and starts 8 units from it, at the same x.
        for (int s = 0; s < 4; ++s)
            Worker<PlayerWorkerAgentController>("WorkerShelver", "Shelver" + std::to_string(s), {kinds[s]}, {-30.0f + 20.0f * static_cast<float>(s), 0, 10});
        // Both chefs are given the same single kind, so they share the bread work.
        Worker<PlayerWorkerChefController>("WorkerChef", "Chef0", {MyObjectType::Bread}, {10, 0, -20});
        Worker<PlayerWorkerChefController>("WorkerChef", "Chef1", {MyObjectType::Bread}, {20, 0, -20});
        Worker<PlayerWorkerFarmController>("WorkerFarmer", "Farmer", {MyObjectType::Egg}, {30, 0, -20});

        GameObject* directorObj = engine.CreateObject("CustomerManager", root);
        auto* pool = directorObj->AddComponent<CustomerPool>();
        director = directorObj->AddComponent<CustomerManager>();
        for (int i = 0; i < 4; ++i) {
            auto* demand = engine.CreateObject("Demand", directorObj)->AddComponent<CustomerDemand>();
            // Neighbouring kinds are paired and the last wraps round: i = 3 asks for Egg and
            // Tomato. Each kind is therefore in exactly two demands. The request list below needs
            // one number per kind listed here.
            demand->objectTypeList = {kinds[i], kinds[(i + 1) % 4]};
            demand->objectTypeReqList = {1, 1};
        }
        GameObject* spawn = engine.CreateObject("Spawn", root);
        spawn->transform.SetPosition({0, 0, 44});
        director->customerSpawnPointList.emplace_back(spawn);
        GameObject* exit = engine.CreateObject("Exit", root);
        exit->transform.SetPosition({0, 0, -46});
        director->exitPointList.emplace_back(exit);
        GameObject* customer = Template("Customer");
        pool->prefab = Handle<GameObject>(customer);
        // All customers exist before the mart starts, parked inactive in a line from x = -20 to
        // 19, so the timed frames need not create them.
        for (int i = 0; i < kCustomers; ++i) {
            GameObject* c = Instantiate(*customer, &directorObj->transform);
            c->SetActive(false);
            c->transform.SetPosition({-20.0f + static_cast<float>(i), 0, 42});
        }
        director->currentNumberOfCustomers = kCustomers;
    }

    // Notes collected as they pile up, so the piles stay at their usual size; nothing else is done for the
    // workers.
    void Keep() {
        // Runs before each step, also inside the timed loops, so its small cost is part of the
        // frame. A pile of 43 notes gives up three. An empty mart has no desks, and the loop does
        // nothing.
        for (CashierController* desk : desks)
            if (MatCashOutputController* pile = desk->matCashOutputInstance.Get())
                while (pile->myObjectList.size() > 40)
                    if (MyObjectController* note = pile->GetObject()) {
                        pile->RemoveCash(*note);
                        note->gameObject().SetActive(false);
                    }
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Keep();
            engine.Step();
        }
    }

    TemplateStore templates;
    Engine engine;
    GameObject* root = nullptr;
    GameObject* pmObject = nullptr;
    GameManager* gm = nullptr;
    ProgressManager* pm = nullptr;
    CustomerManager* director = nullptr;
    std::vector<CashierController*> desks;
};

// A mean over all frames, unlike a median, so rare slow frames count in full. frames must be above
// zero.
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

void BM_TenWorkersFortyCustomersFrame(benchmark::State& state) {
    double emptyUs = 0;
    {
        // Measured within the same benchmark, so the subtraction below compares like with like.
        // The inner block destroys this mart before the busy one is built, as both use the static
        // GameManager handle.
        Mart empty(false);
        emptyUs = MicrosecondsPerFrame(empty, 600);
    }
    Mart mart(true);
    // Taken after the warm-up, so the served counter covers only the timed frames.
    const int servedBefore = mart.director->numberOfCustomerServed;
    // The library's own timing is not available as a number here, so the loop is clocked
    // separately to subtract the empty frame from it.
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) mart.Step(1);
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    const double frameUs = took.count() / static_cast<double>(state.iterations());
    // A snapshot of the moment the loop ends, not an average over the run.
    int working = 0;
    for (PlayerWorkerAgentController* w : mart.engine.FindObjectsOfType<PlayerWorkerAgentController>(false))
        working += w->myCurrentState != WorkerState::GoingToRest;
    int atDesks = 0;
    for (WorkerCashierController* c : mart.engine.FindObjectsOfType<WorkerCashierController>(false)) atDesks += c->IsAtCashier();
    // Checks the running total, warm-up included, so a short timing pass in which nobody happens
    // to pay does not fail.
    if (mart.director->numberOfCustomerServed == 0) state.SkipWithError("nobody was served");
    // The 3 matches the number of desks made in Populate; change both together.
    if (atDesks != 3) state.SkipWithError("a hired cashier never reached its desk");
    state.counters["empty_us"] = emptyUs;
    state.counters["frame_us"] = frameUs;
    state.counters["mart_us"] = frameUs - emptyUs;
    // The share of a frame the mart adds on top of the engine: 500 us extra is about 0.03.
    state.counters["budget_share"] = (frameUs - emptyUs) / kFrameBudgetUs;
    state.counters["workers_busy"] = working;
    state.counters["served"] = mart.director->numberOfCustomerServed - servedBefore;
}
// The library may call the function several times with growing iteration counts until three
// seconds are reached, and each call builds and warms up both marts again.
BENCHMARK(BM_TenWorkersFortyCustomersFrame)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
