// A mart floor of 30 producing stations (plots, machines of one to three inputs, pens, ponds) and 20 shelves
// and fridges, built from the station templates and stepped for 10 minutes of game time at 60 frames per
// second, beside frames of the same mart without stations in the same run. A driver between frames keeps
// every station busy (fills input mats, carries output to the shelves, lets customers take from them); its
// time is not counted. Reported: game seconds simulated per wall second, and the share of a frame that the
// stations take.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/goods/MyObjectController.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/StartOrder.h"
#include "game/stations/FactoryController.h"
#include "game/stations/FactoryInputProduceController.h"
#include "game/stations/MatInputController.h"
#include "game/stations/MatOutputController.h"
#include "game/stations/MatShelfController.h"
#include "game/stations/ShelfController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/TemplateStore.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"

namespace {

// At kStep this is 600 x 60 = 36000 timed frames. The empty mart runs fewer, which is fine because
// the two are compared per frame.
constexpr double kGameSeconds = 600;
constexpr double kStep = 1.0 / 60.0;
constexpr double kDriverEvery = 0.5;  // seconds of game time between two rounds of the driver
constexpr int kEmptyFrames = 6000;

// One kind of station: `count` copies of template `tpl`. Each pair in `goods` becomes an override
// keyed "#component.field" in the scene text, so both names must match what the template really
// contains.
struct StationSpec {
    const char* tpl;
    const char* component;
    std::vector<std::pair<const char*, const char*>> goods;  // field, good
    int count;
};

// The counts must add up to the 30 stations the benchmark is described by: 5 + 5 + 10 + 4 + 2 + 2
// + 2. Inputs need no producer in this list (nothing here makes Corn or Seaweed), because the
// driver takes them from the pool.
const std::vector<StationSpec>& Stations() {
    static const std::vector<StationSpec> specs = {
        {"Plot", "FactoryAutoProduceController", {{"outputObjectTypeToProduce", "Wheat"}}, 5},
        {"Plot", "FactoryAutoProduceController", {{"outputObjectTypeToProduce", "Tomato"}}, 5},
        {"Machine1", "FactoryInputProduceController", {{"inputObjectType", "Wheat"}, {"outputObjectTypeToProduce", "FlourBag"}}, 10},
        {"Machine2", "FactoryDualInputController",
         {{"inputObjectType", "FlourBag"}, {"inputObjectType_2", "Egg"}, {"outputObjectTypeToProduce", "Bread"}}, 4},
        {"Machine3", "FactoryTripleInputController",
         {{"inputObjectType", "FlourBag"}, {"inputObjectType_2", "Tomato"}, {"inputObjectType_3", "Egg"}, {"outputObjectTypeToProduce", "Pizza"}}, 2},
        {"Pen", "FactoryInputProduceController", {{"inputObjectType", "Corn"}, {"outputObjectTypeToProduce", "Egg"}}, 2},
        {"Pond", "FactoryFishPond", {{"inputObjectType", "Seaweed"}, {"outputObjectTypeToProduce", "Fish"}}, 2},
    };
    return specs;
}

const std::vector<std::pair<const char*, const char*>>& Shelves() {  // template, good; 20 in all
    static const std::vector<std::pair<const char*, const char*>> shelves = {
        {"Shelf", "Wheat"}, {"Shelf", "Wheat"}, {"Shelf", "Wheat"}, {"Shelf", "Wheat"},
        {"Shelf", "Tomato"}, {"Shelf", "Tomato"}, {"Shelf", "Tomato"}, {"Shelf", "Tomato"},
        {"Shelf", "FlourBag"}, {"Shelf", "FlourBag"}, {"Shelf", "FlourBag"}, {"Shelf", "FlourBag"},
        {"Shelf", "Bread"}, {"Shelf", "Bread"}, {"Shelf", "Pizza"}, {"Shelf", "Pizza"},
        {"Fridge", "Egg"}, {"Fridge", "Egg"}, {"Fridge", "Fish"}, {"Fridge", "Fish"},
    };
    return shelves;
}

// Builds the scene as JSON text. Both variants have the same managers and the same preloaded pool
// and differ only in the children of ProgressManager, so the difference in frame time comes from
// stations and shelves. Mart later finds both by searching below ProgressManager, so they have to
// stay its children.
std::string MartText(bool withStations) {
    std::string stations;
    int n = 0;
    // Puts the comma before every node but the first, so the list has no trailing comma and stays
    // a valid empty array without stations.
    auto add = [&](const std::string& node) { stations += (stations.empty() ? "" : ",") + node; };
    if (withStations) {
        for (const StationSpec& s : Stations())
            for (int i = 0; i < s.count; ++i, ++n) {
                std::string set;
                for (const auto& [field, good] : s.goods)
                    set += std::string(set.empty() ? "" : ", ") + "\"#" + s.component + "." + field + "\": \"" + good + "\"";
                // Six stations to a row, 12 units apart: station 7 stands at x = (7 % 6) * 12 =
                // 12, z = (7 / 6) * 12 = 12.
                add("{\"name\": \"Station" + std::to_string(n) + "\", \"template\": \"" + s.tpl + "\", \"pos\": [" +
                    std::to_string((n % 6) * 12) + ", 0, " + std::to_string((n / 6) * 12) + "], \"set\": {" + set + "}}");
            }
        int k = 0;
        for (const auto& [tpl, good] : Shelves()) {
            // The override key names the component, so a fridge needs a different one from a
            // shelf. The std::string makes this a comparison of text rather than of pointers.
            const char* component = std::string(tpl) == "Fridge" ? "ShelfFridgeController" : "ShelfController";
            add("{\"name\": \"Shelf" + std::to_string(k) + "\", \"template\": \"" + tpl + "\", \"pos\": [" +
                std::to_string((k % 10) * 5) + ", 0, -20], \"set\": {\"#" + component + ".shelfObjectType\": \"" + good + "\"}}");
            ++k;
        }
    }
    return R"({"scene": "Store2", "roots": [
      {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
          "itemPool": "@/ItemPool", "factoryUIPrefab": "tpl:FactoryUI"}}]},
      {"name": "ProgressManager", "components": [{"type": "ProgressManager"}], "children": [)" +
           stations + R"(]},
      {"name": "EventManager", "components": [{"type": "EventManager"}]},
      {"name": "ItemPool", "components": [{"type": "MyObjectPool", "fields": {"prefab": "tpl:Goods", "preloadAmount": 400}}]}
    ]})";
}

// A data directory of its own, removed at the end.
class TempData {
public:
    // The process id keeps benchmarks running side by side out of each other's files, and the
    // first removal clears what an earlier process with the same id may have left.
    TempData() {
        path_ = std::filesystem::temp_directory_path() / ("plumbury-production-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        Prefs::Open(path_);
        SaveStore::Open(path_);
    }
    // Both stores are reopened elsewhere before their directory goes. The error_code overload
    // keeps a failed removal from throwing out of a destructor, which would end the program.
    ~TempData() {
        SaveStore::Open({});
        Prefs::Open({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::filesystem::path path_;
};

// A running mart and the lists its driver works on. The pointers are borrowed from the engine's
// objects and are valid only as long as it lives. GameManager::instance is shared by the whole
// process, so only one Mart may exist at a time.
struct Mart {
    TemplateStore templates;
    std::unique_ptr<Engine> engine;
    std::vector<FactoryController*> factories;
    std::vector<ShelfController*> shelves;
    long long goodsMade = 0;  // taken off the output mats
    long long goodsSold = 0;  // taken off the shelves

    explicit Mart(bool withStations) {
        engine = std::make_unique<Engine>();
        ApplyStartOrder(*engine);
        std::vector<std::string> errors;
        auto scene = SceneLoader::LoadSceneText("Store2", 2, MartText(withStations), templates, &errors);
        // A scene that fails to load leaves the lists empty. The log was silenced by the
        // benchmark, so it is turned on again for the reasons to be seen.
        if (!scene) {
            Log::SetQuiet(false);
            for (const std::string& e : errors) Log::Error(e);
            return;
        }
        engine->ActivateScene(std::move(scene));
        engine->Step();
        ProgressManager* pm = GameManager::instance->progressManagerInstance.Get();
        for (FactoryController* f : pm->GetComponentsInChildren<FactoryController>(true)) factories.push_back(f);
        for (ShelfController* s : pm->GetComponentsInChildren<ShelfController>(true)) shelves.push_back(s);
        GameObject* paid = engine->CreateObject("PaidMat");
        for (FactoryController* f : factories) MasterController::ActivateTarget(f->gameObject(), *paid, 100, 0);
        for (ShelfController* s : shelves) MasterController::ActivateTarget(s->gameObject(), *paid, 100, 0);
        // Start-up and activation are stepped through here, in both variants, so that they stay
        // out of the timed frames.
        for (int i = 0; i < 30; ++i) engine->Step();
    }
    ~Mart() {
        // The engine goes first, so components torn down with it can still reach the manager; the
        // instance is then cleared for the next Mart.
        engine.reset();
        GameManager::instance.Reset();
    }

    static void Recycle(MyObjectController& good) {
        good.transform().SetParent(nullptr, true);
        good.gameObject().SetActive(false);
    }

    // One round of the carriers and customers.
    void Drive() {
        GameManager& gm = *GameManager::instance;
        for (FactoryController* f : factories) {
            // Stations of other types skip the filling but still have their output collected
            // below.
            if (auto* machine = dynamic_cast<FactoryInputProduceController*>(f))
                for (int i = 0; i < machine->InputCount(); ++i) {
                    MatInputController* mat = machine->InputMat(i);
                    // Fills the mat until it refuses the type. The loop ends only because each
                    // good received uses up room.
                    const MyObjectType type = *machine->Input(i).type;
                    while (mat && mat->CheckSlot(type)) mat->ReceiveInput(*gm.GetPooledObject(type), false);
                }
            MatOutputController* out = f->GetMatOutput();
            // At most two goods per station and round, so up to 60 from 30 stations, while
            // customers take at most one from each of the 20 shelves.
            for (int taken = 0; taken < 2; ++taken) {
                MyObjectController* good = out ? out->GetObject() : nullptr;
                if (!good) break;
                out->RemoveLastObject();
                good->GetPickedUpByPlayer();
                // Counted before a shelf is sought, so goods that find no room are included.
                ++goodsMade;
                ShelfController* shelf = nullptr;
                for (ShelfController* s : shelves)
                    if (s->matShelfInstance->CheckSlot(good->myObjectType)) {
                        shelf = s;
                        break;
                    }
                // With every matching shelf full the good is recycled, so the output mat keeps
                // emptying and production does not stall behind slow sales.
                if (shelf) shelf->matShelfInstance->ReceiveInput(*good, false);
                else Recycle(*good);
            }
        }
        // Runs after all stations are served, so a good shelved in this round can already be sold
        // in it. An empty shelf yields null and sells nothing.
        for (ShelfController* s : shelves)
            if (MyObjectController* bought = s->matShelfInstance->ReduceInputObject()) {
                Recycle(*bought);
                ++goodsSold;
            }
    }
};

void BM_MartFloorTenMinutes(benchmark::State& state) {
    Log::SetQuiet(true);
    // Declared before any Mart, so the directory outlives the engines that may use it.
    TempData data;
    using Clock = std::chrono::steady_clock;
    double emptyFrame = 0, floorFrame = 0, gamePerWall = 0;
    size_t producers = 0, shelves = 0;
    long long made = 0, sold = 0;
    for (auto _ : state) {
        // The mart without stations: the frame every station adds to.
        {
            // The inner block destroys this mart before the full one is built, as the two would
            // share GameManager::instance.
            Mart empty(false);
            const auto t0 = Clock::now();
            for (int i = 0; i < kEmptyFrames; ++i) empty.engine->Step(kStep);
            emptyFrame = std::chrono::duration<double>(Clock::now() - t0).count() / kEmptyFrames;
        }
        Mart mart(true);
        producers = mart.factories.size();
        shelves = mart.shelves.size();
        // The cast truncates, so 0.5 is added to round: a quotient of 35999.9999 would otherwise
        // lose a frame. The driver interval below comes to 30 frames the same way.
        const int frames = static_cast<int>(kGameSeconds / kStep + 0.5);
        const int driveEvery = static_cast<int>(kDriverEvery / kStep + 0.5);
        Clock::duration stepping{};
        for (int i = 0; i < frames; ++i) {
            // Frame 0 is included, so stations have inputs before the first timed step; 36000 / 30
            // gives 1200 rounds. The clock starts after the driver, which keeps its work out of
            // `stepping`.
            if (i % driveEvery == 0) mart.Drive();
            const auto t0 = Clock::now();
            mart.engine->Step(kStep);
            stepping += Clock::now() - t0;
        }
        const double wall = std::chrono::duration<double>(stepping).count();
        floorFrame = wall / frames;
        made = mart.goodsMade;
        sold = mart.goodsSold;
        gamePerWall = kGameSeconds / wall;
    }
    state.counters["stations"] = static_cast<double>(producers);
    state.counters["shelves"] = static_cast<double>(shelves);
    state.counters["goods_made"] = static_cast<double>(made);
    state.counters["goods_sold"] = static_cast<double>(sold);
    state.counters["game_s_per_wall_s"] = gamePerWall;
    state.counters["empty_frame_us"] = emptyFrame * 1e6;
    state.counters["floor_frame_us"] = floorFrame * 1e6;
    // The stations' part of the full frame, not their cost relative to the empty one: 20 us empty
    // and 80 us full give 75%. Noise can push it below zero when the two are close.
    state.counters["station_share_pct"] = floorFrame > 0 ? 100.0 * (floorFrame - emptyFrame) / floorFrame : 0;
    Log::SetQuiet(false);
}
// One iteration is enough, since it already averages 36000 frames. The library's own time column
// also covers set-up, the empty mart and the driver, so the counters are the figures to read.
BENCHMARK(BM_MartFloorTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
