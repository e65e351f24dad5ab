// Per-frame cost of 250 running tweens (moves on 250 objects), measured beside a baseline in the same run:
// the same 250 objects moved by plain Vec3 lerps, the least any animation of them can cost. The goal is
// under 5% of a 60 FPS frame (0.83 ms).
//
// Counters: tween_us and baseline_us per frame, ratio (tween / baseline), budget_pct (tween cost as a
// percentage of the 16.7 ms frame), goal_met (1 when budget_pct < 5).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"

namespace {
constexpr int kTweens = 250;
constexpr double kFrame = 1.0 / 60;
constexpr double kPeriod = 2.0;  // seconds per move, back and forth forever
constexpr double kGoalPct = 5.0;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Floor {
    Engine engine;
    std::vector<GameObject*> goods;
    std::vector<Vec3> from, to;

    Floor() {
        Tween::SetCapacity(250, 125);
        for (int i = 0; i < kTweens; ++i) {
            GameObject* g = engine.CreateObject("good");
            Vec3 a{static_cast<float>(i % 25), 0, static_cast<float>(i / 25)};
            Vec3 b = a + Vec3{0.5f, 2.0f, 1.0f};
            g->transform.SetLocalPosition(a);
            goods.push_back(g);
            from.push_back(a);
            to.push_back(b);
            Tween::LocalMove(g->transform, b, kPeriod)->SetEase(Ease::InOutQuad)->SetLoops(-1, LoopType::Yoyo);
        }
    }

    // The same motion by hand: one eased lerp per object.
    void Baseline(double time) {
        double phase = std::fmod(time, 2 * kPeriod) / kPeriod;
        double t = phase <= 1 ? phase : 2 - phase;
        float e = static_cast<float>(EaseValue(Ease::InOutQuad, t));
        for (size_t i = 0; i < goods.size(); ++i) goods[i]->transform.SetLocalPosition(Vec3::Lerp(from[i], to[i], e));
    }
};

void Report(benchmark::State& state, double tweenSeconds, double baseSeconds) {
    double frames = static_cast<double>(state.iterations());
    double tweenPerFrame = tweenSeconds / frames;
    double pct = tweenPerFrame / kFrame * 100;
    state.counters["tween_us"] = benchmark::Counter(tweenPerFrame * 1e6);
    state.counters["baseline_us"] = benchmark::Counter(baseSeconds / frames * 1e6);
    state.counters["ratio"] = benchmark::Counter(baseSeconds > 0 ? tweenSeconds / baseSeconds : 0);
    state.counters["budget_pct"] = benchmark::Counter(pct);
    state.counters["goal_met"] = benchmark::Counter(pct < kGoalPct ? 1 : 0);
}

// The tween phase alone: what the runner costs per frame.
void BM_Tweens250_Runner(benchmark::State& state) {
    Floor floor;
    TweenRunner& runner = floor.engine.GetSystem<TweenRunner>();
    double time = 0, tweenSeconds = 0, baseSeconds = 0;
    for (auto _ : state) {
        Clock::time_point a = Clock::now();
        runner.Step(EngineSystem::Phase::Tweens, kFrame, kFrame);
        Clock::time_point b = Clock::now();
        time += kFrame;
        floor.Baseline(time);
        Clock::time_point c = Clock::now();
        tweenSeconds += Seconds(b - a);
        baseSeconds += Seconds(c - b);
        state.SetIterationTime(Seconds(b - a));
    }
    Report(state, tweenSeconds, baseSeconds);
}
BENCHMARK(BM_Tweens250_Runner)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole engine frame with the 250 tweens running (nothing else in the scene), against the same baseline.
void BM_Tweens250_EngineFrame(benchmark::State& state) {
    Floor floor;
    double time = 0, tweenSeconds = 0, baseSeconds = 0;
    for (auto _ : state) {
        Clock::time_point a = Clock::now();
        floor.engine.Step(kFrame);
        Clock::time_point b = Clock::now();
        time += kFrame;
        floor.Baseline(time);
        Clock::time_point c = Clock::now();
        tweenSeconds += Seconds(b - a);
        baseSeconds += Seconds(c - b);
        state.SetIterationTime(Seconds(b - a));
    }
    Report(state, tweenSeconds, baseSeconds);
}
BENCHMARK(BM_Tweens250_EngineFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
