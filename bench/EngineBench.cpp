// One frame of a scene with 2,000 objects and 4,000 updating components, beside a plain loop of virtual
// calls over the same number of components. The engine's own overhead per update should stay within 3x.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace {
constexpr int kObjects = 2000;
constexpr int kComponentsPerObject = 2;

struct Work {
    float value = 0;
    void Do(float dt) { value = value * 0.999f + dt; }
};

class Spinner : public Component {
    PLUMBURY_COMPONENT(Spinner, Component)
public:
    Work work;
    // The same work behind a public virtual call, for the baseline loop.
    virtual void Run() { work.Do(0.016f); }

protected:
    void Update() override { work.Do(0.016f); }
};
PLUMBURY_REGISTER_COMPONENT(Spinner)

void Populate(Engine& engine) {
    for (int i = 0; i < kObjects; ++i) {
        GameObject* o = engine.CreateObject("o" + std::to_string(i));
        for (int c = 0; c < kComponentsPerObject; ++c) o->AddComponent<Spinner>();
    }
    engine.Step();
}


void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    Populate(engine);
    for (auto _ : state) engine.Step();
    state.counters["updates"] = kObjects * kComponentsPerObject;
}
BENCHMARK(BM_EngineFrame);

void BM_PlainVirtualLoop(benchmark::State& state) {
    // The very same components, called straight through a virtual function.
    Engine engine;
    Populate(engine);
    std::vector<Spinner*> items = engine.FindObjectsOfType<Spinner>();
    for (auto _ : state) {
        for (Spinner* it : items) it->Run();
        benchmark::ClobberMemory();
    }
    state.counters["updates"] = kObjects * kComponentsPerObject;
}
BENCHMARK(BM_PlainVirtualLoop);
// Both loops in one run, alternating, so the machine's noise hits them alike; the ratio is the figure.
void BM_EngineOverheadRatio(benchmark::State& state) {
    Engine engine;
    Populate(engine);
    std::vector<Spinner*> items = engine.FindObjectsOfType<Spinner>();
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, plainTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        engine.Step();
        auto t1 = Clock::now();
        for (Spinner* it : items) it->Run();
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        engineTime += t1 - t0;
        plainTime += t2 - t1;
    }
    double ratio = static_cast<double>(engineTime.count()) / static_cast<double>(std::max<int64_t>(1, plainTime.count()));
    state.counters["engine_over_plain"] = ratio;
    state.counters["limit"] = 3.0;
}
BENCHMARK(BM_EngineOverheadRatio);
}  // namespace

BENCHMARK_MAIN();
