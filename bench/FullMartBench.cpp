// One frame of a full mart (500 goods two levels deep under 30 stations, 50 walking agents with trigger
// spheres, 5 canvases of 40 elements, 250 tweens, a camera following the player), and each of those kinds
// alone, at N and 10N. Every case times the engine frame and, alternating in the same run so the machine's
// noise hits both alike, a plain loop over the same items: the least any engine could spend touching them.
//
// Goals: the full-mart frame under 1% of a 60 FPS frame (167 us), and each case growing linearly from N
// to 10N (per_item_ns about the same at both sizes). Counters: frame_us, plain_us, ratio (frame over
// plain), per_item_ns, and budget_pct (frame over 16.7 ms) on the full mart. A last case toggles a pooled
// object among N and 10N live renderers, whose cost should not depend on their number.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/FullMart.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kFrameBudgetUs = 1e6 / 60.0;

double Micro(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Does the same small work whether called by the frame loop or straight from the plain loop.
class Ticker : public Component {
    PLUMBURY_COMPONENT(Ticker, Component)
public:
    float value = 0;
    virtual void Run() { value = value * 0.999f + 0.016f; }

protected:
    void Update() override { value = value * 0.999f + 0.016f; }
};

// The least work per item: read where it is.
float PlainLoop(const std::vector<GameObject*>& items) {
    float sum = 0;
    for (GameObject* o : items) sum += o->transform.LocalPosition().x;
    return sum;
}

// Times `frame` and `plain` alternately and reports both for `items` things.
template <class Frame, class Plain>
void Measure(benchmark::State& state, size_t items, Frame&& frame, Plain&& plain) {
    Clock::duration frameTime{}, plainTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        frame();
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(plain());
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        frameTime += t1 - t0;
        plainTime += t2 - t1;
    }
    double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    double frameUs = Micro(frameTime) / n, plainUs = Micro(plainTime) / n;
    state.counters["frame_us"] = frameUs;
    state.counters["plain_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0 ? frameUs / plainUs : 0;
    state.counters["items"] = static_cast<double>(items);
    state.counters["per_item_ns"] = frameUs * 1000 / static_cast<double>(std::max<size_t>(1, items));
}

// The whole mart; items are every object in it.
void BM_FullMart(benchmark::State& state) {
    fullmart::Mart mart(fullmart::Size::Scaled(static_cast<int>(state.range(0))));
    mart.WarmUp();
    std::vector<GameObject*> all;
    for (auto* list : {&mart.stations, &mart.goods, &mart.walkers, &mart.buttons})
        all.insert(all.end(), list->begin(), list->end());
    Measure(state, all.size(), [&] { mart.engine.Step(); }, [&] { return PlainLoop(all); });
    state.counters["budget_pct"] = state.counters["frame_us"] / kFrameBudgetUs * 100.0;
}
BENCHMARK(BM_FullMart)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
// Fixed frame counts, for counting instructions under a profiler: the two runs differ by exactly 600 frames.
BENCHMARK(BM_FullMart)->Arg(1)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullMart)->Arg(1)->Iterations(700)->Unit(benchmark::kMicrosecond);

// Objects with one updating component each, beside a plain virtual call on each.
void BM_Objects(benchmark::State& state) {
    Engine engine;
    std::vector<Ticker*> tickers;
    int n = 500 * static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) tickers.push_back(engine.CreateObject("o")->AddComponent<Ticker>());
    engine.Step();
    Measure(state, tickers.size(), [&] { engine.Step(); }, [&] {
        for (Ticker* t : tickers) t->Run();
        return tickers[0]->value;
    });
}
BENCHMARK(BM_Objects)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// Goods renderers that listen for visibility, seen by a camera that moves every frame.
void BM_Renderers(benchmark::State& state) {
    fullmart::Size size{};
    size.stations = 30 * static_cast<int>(state.range(0));
    size.goods = 500 * static_cast<int>(state.range(0));
    size.agents = size.canvases = size.tweens = 0;
    fullmart::Mart mart(size);
    mart.WarmUp(10);
    Measure(state, mart.goods.size(), [&] { mart.engine.Step(); }, [&] { return PlainLoop(mart.goods); });
}
BENCHMARK(BM_Renderers)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// Trigger mats with a tenth of their number of carriers walking through them.
void BM_Colliders(benchmark::State& state) {
    Engine engine;
    int n = 500 * static_cast<int>(state.range(0));
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    std::vector<GameObject*> items;
    for (int i = 0; i < n; ++i) {
        GameObject* o = engine.CreateObject("mat");
        o->SetLayer(10);
        o->transform.SetPosition({static_cast<float>(i % side) * 2.0f, 0, static_cast<float>(i / side) * 2.0f});
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {1.2f, 1, 1.2f};
        o->AddComponent<fullmart::MatSense>();
        items.push_back(o);
    }
    for (int i = 0; i < n / 10; ++i) {
        GameObject* o = engine.CreateObject("carrier");
        o->SetLayer(8);
        o->transform.SetPosition({static_cast<float>(i % side) * 2.0f, 0, static_cast<float>(i / side) * 20.0f});
        o->AddComponent<SphereCollider>()->isTrigger = true;
        o->AddComponent<fullmart::LoopWalker>()->radius = 4;
        items.push_back(o);
    }
    engine.Step();
    Measure(state, items.size(), [&] { engine.Step(); }, [&] { return PlainLoop(items); });
}
BENCHMARK(BM_Colliders)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// Crowd agents walking between random points of the floor.
void BM_Agents(benchmark::State& state) {
    fullmart::Size size{};
    size.stations = size.goods = size.canvases = size.tweens = 0;
    size.agents = 50 * static_cast<int>(state.range(0));
    fullmart::Mart mart(size);
    // The floor grows with the crowd so that its density stays the same, and trips keep their length
    // (tripRange), so that each agent does the same work at both sizes: a path's cost grows with its length.
    mart.WarmUp();
    Measure(state, mart.walkers.size(), [&] { mart.engine.Step(); }, [&] { return PlainLoop(mart.walkers); });
}
BENCHMARK(BM_Agents)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// Looping moves on plain objects.
void BM_Tweens(benchmark::State& state) {
    Engine engine;
    int n = 250 * static_cast<int>(state.range(0));
    Tween::SetCapacity(n, 0);
    std::vector<GameObject*> items;
    for (int i = 0; i < n; ++i) {
        GameObject* o = engine.CreateObject("good");
        o->transform.SetLocalPosition({static_cast<float>(i % 25), 0, static_cast<float>(i / 25)});
        Tween::LocalMove(o->transform, o->transform.LocalPosition() + Vec3{0, 1, 0}, 1.0)
            ->SetEase(Ease::InOutQuad)
            ->SetLoops(-1, LoopType::Yoyo);
        items.push_back(o);
    }
    engine.Step();
    Measure(state, items.size(), [&] { engine.Step(); }, [&] { return PlainLoop(items); });
}
BENCHMARK(BM_Tweens)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// Canvases of panels and buttons, standing still: what layout and tints cost when nothing changes.
void BM_UiElements(benchmark::State& state) {
    fullmart::Size size{};
    size.stations = size.goods = size.agents = size.tweens = 0;
    size.canvases = 5 * static_cast<int>(state.range(0));
    fullmart::Mart mart(size);
    mart.WarmUp(10);
    Measure(state, mart.buttons.size(), [&] { mart.engine.Step(); }, [&] { return PlainLoop(mart.buttons); });
}
BENCHMARK(BM_UiElements)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
// A pooled good handed out and taken back (set active, set inactive) among N and 10N live goods renderers
// that listen for visibility: per_toggle_ns should be the same at both sizes. Frames run between bursts of toggles so the renderer list is walked and
// closed up as in play.
void BM_PooledToggle(benchmark::State& state) {
    fullmart::Size size{};
    size.stations = 30 * static_cast<int>(state.range(0));
    size.goods = 500 * static_cast<int>(state.range(0));
    size.agents = size.canvases = size.tweens = 0;
    fullmart::Mart mart(size);
    mart.WarmUp(10);
    GameObject* pooled = mart.engine.CreateObject("Pooled");
    pooled->AddComponent<MeshRenderer>();
    pooled->AddComponent<fullmart::GoodsLook>();
    mart.engine.Step();
    constexpr int kToggles = 64;
    Clock::duration toggleTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kToggles; ++i) {
            pooled->SetActive(false);
            pooled->SetActive(true);
        }
        toggleTime += Clock::now() - t0;
        state.PauseTiming();
        mart.engine.Step();
        state.ResumeTiming();
    }
    double toggles = static_cast<double>(std::max<int64_t>(1, state.iterations())) * kToggles;
    state.counters["live_renderers"] = static_cast<double>(mart.goods.size() + mart.stations.size());
    state.counters["per_toggle_ns"] = std::chrono::duration<double, std::nano>(toggleTime).count() / toggles;
}
BENCHMARK(BM_PooledToggle)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
