// The first mart from a fresh data directory, headless at the fixed step, as the executable runs it: twenty
// game minutes played by the scripted player, beside the same mart left alone, each as game seconds per wall
// second. The report of each run says it ran the whole time, and the autoplayed one that it played.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

constexpr double kGameSeconds = 20 * 60;

void RunFirstMart(benchmark::State& state, bool autoplay) {
    const fs::path dir = fs::temp_directory_path() / ("plumbury-bench-" + std::to_string(::getpid()));
    double rate = 0;
    nlohmann::json report;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string cmd = std::string(PLUMBURY_BINARY) + " --headless --scene Store1 --seed 1 --seconds " +
                                std::to_string(static_cast<int>(kGameSeconds)) + (autoplay ? " --autoplay" : "") +
                                " --data-dir '" + (dir / "data").string() + "' --report '" +
                                (dir / "report.json").string() + "' >/dev/null 2>&1";
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(cmd.c_str());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the run failed");
            break;
        }
        std::ifstream in(dir / "report.json");
        report = nlohmann::json::parse(in, nullptr, false);
        rate = report.value("gameSeconds", 0.0) / took.count();
    }
    fs::remove_all(dir);
    if (autoplay && report.value("matsCompleted", 0) == 0) state.SkipWithError("the scripted player unlocked nothing");
    state.counters["game_s_per_wall_s"] = rate;
    state.counters["mats"] = report.value("matsCompleted", 0);
    state.counters["customers"] = report.value("customersServed", 0);
}

void BM_FirstMartLeftAlone(benchmark::State& state) { RunFirstMart(state, false); }
BENCHMARK(BM_FirstMartLeftAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstMartAutoplayed(benchmark::State& state) { RunFirstMart(state, true); }
BENCHMARK(BM_FirstMartAutoplayed)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
