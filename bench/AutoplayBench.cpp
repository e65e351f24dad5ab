// The first mart from a fresh start, headless at the fixed step: twenty game minutes played by the scripted
// player, beside the same mart left alone, each as game seconds per wall second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/autoplay/Autoplayer.h"
#include "game/mart/StartOrder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/Scenes.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"

namespace {
namespace fs = std::filesystem;

constexpr double kGameSeconds = 20 * 60;

// Game seconds per wall second of one run of the first mart from a fresh data directory.
double RunFirstMart(bool autoplay, int run) {
    const fs::path dir = fs::temp_directory_path() / ("plumbury-bench-" + std::to_string(::getpid()) + "-" + std::to_string(run));
    fs::remove_all(dir);
    fs::create_directories(dir);
    DataDir::Set(dir);
    SaveStore::Open(dir);
    Prefs::Open(dir);
    double rate = 0;
    {
        Engine engine(EngineOptions{.seed = 1});
        Prefs::Instance().SetInt("LastSceneIndex_V15", Scenes::IndexOf("Store1"));
        ApplyStartOrder(engine);
        Scenes::LoadScene(0);
        std::unique_ptr<Autoplayer> bot = autoplay ? std::make_unique<Autoplayer>(1) : nullptr;
        const double step = engine.FixedStep();
        const auto frames = static_cast<int64_t>(kGameSeconds / step);
        const auto start = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < frames; ++i) {
            if (bot) bot->BeforeFrame(engine);
            engine.Step(step);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        rate = kGameSeconds / took.count();
    }
    SaveStore::Open({});
    fs::remove_all(dir);
    return rate;
}

void BM_FirstMartLeftAlone(benchmark::State& state) {
    Log::SetQuiet(true);
    int run = 0;
    double rate = 0;
    for (auto _ : state) rate = RunFirstMart(false, run++);
    state.counters["game_s_per_wall_s"] = rate;
}
BENCHMARK(BM_FirstMartLeftAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstMartAutoplayed(benchmark::State& state) {
    Log::SetQuiet(true);
    int run = 100;
    double rate = 0;
    for (auto _ : state) rate = RunFirstMart(true, run++);
    state.counters["game_s_per_wall_s"] = rate;
}
BENCHMARK(BM_FirstMartAutoplayed)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
