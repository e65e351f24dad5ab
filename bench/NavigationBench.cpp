// Per-frame cost of navigation: 60 crowd agents walking a mart-sized floor (60 x 60 units, shelves and
// counters in the way) to random points, beside a baseline frame of the same scene whose walkers move
// themselves in straight lines. The difference is what the crowd, its paths and the obstacle cache cost; the
// goal is under 5% of a 60 FPS frame (0.83 ms). Counters: baseline_us, frame_us, nav_us, budget_share (nav
// time over 16.7 ms) and trips (destinations reached while timed, to show the crowd really walks). A second
// case re-cuts one shelf every frame, the worst the game's obstacle switching can ask for.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/Navigation.h"

namespace {

constexpr int kWalkers = 60;
constexpr float kHalfFloor = 30.0f;
constexpr double kFrameBudgetUs = 1e6 / 60.0;
constexpr int kWarmupFrames = 180;
constexpr int kBaselineFrames = 1200;

Vec3 RandomPoint() {
    return {Random::Range(-kHalfFloor + 1, kHalfFloor - 1), 0, Random::Range(-kHalfFloor + 1, kHalfFloor - 1)};
}

// Walks to a random point, then to another: through the crowd when it has an agent, straight otherwise.
class Wanderer : public Component {
    PLUMBURY_COMPONENT(Wanderer, Component)
public:
    NavMeshAgent* agent = nullptr;
    static inline int trips = 0;

protected:
    void Update() override {
        if (agent) {
            if (!agent->pathPending() && !agent->hasPath()) {
                if (agent->SetDestination(RandomPoint())) ++trips;
            }
            return;
        }
        Vec3 p = transform().Position();
        if ((target_ - p).SqrLength() < 0.01f) target_ = RandomPoint();
        transform().SetPosition(Vec3::MoveTowards(p, target_, 3.5f * Time::DeltaTime()));
    }

private:
    Vec3 target_{};
};
PLUMBURY_REGISTER_COMPONENT(Wanderer)

// The mart: floor, two counters (static), six shelves (carved obstacles), and the walkers.
struct Mart {
    explicit Mart(bool navigation) : engine(EngineOptions{7, 1.0 / 60.0}) {
        auto add = [&](const char* name, Vec3 p) {
            GameObject* o = engine.CreateObject(name);
            o->SetActive(false);
            o->transform.SetPosition(p);
            return o;
        };
        GameObject* floor = add("Floor", {0, 0, 0});
        floor->AddComponent<NavMeshSurface>()->size = {2 * kHalfFloor, 0, 2 * kHalfFloor};
        floor->SetActive(true);
        for (float x : {-18.0f, 18.0f}) {
            GameObject* counter = add("Counter", {x, 0.5f, -22});
            auto* s = counter->AddComponent<NavMeshSurface>();
            s->size = {8, 1, 2};
            s->walkable = false;
            counter->SetActive(true);
        }
        for (int i = 0; i < 6; ++i) {
            GameObject* shelf = add("Shelf", {-20.0f + 8.0f * static_cast<float>(i), 1, 6});
            auto* o = shelf->AddComponent<NavMeshObstacle>();
            o->size = {1.5f, 2, 12};
            shelves.push_back(o);
            shelf->SetActive(true);
        }
        for (int i = 0; i < kWalkers; ++i) {
            float x = -27.0f + 4.5f * static_cast<float>(i % 12);
            float z = -16.0f + 3.0f * static_cast<float>(i / 12);
            GameObject* o = add("Walker", {x, 0, z});
            auto* w = o->AddComponent<Wanderer>();
            if (navigation) w->agent = o->AddComponent<NavMeshAgent>();
            o->SetActive(true);
        }
        for (int i = 0; i < kWarmupFrames; ++i) engine.Step();
    }

    Engine engine;
    std::vector<NavMeshObstacle*> shelves;
};

double MicrosecondsPerFrame(Mart& mart, int frames) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) mart.engine.Step();
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / frames;
}

// Times the benchmark loop (one frame per iteration, `each` before it) and reports it against the baseline.
template <class F>
void RunCrowd(benchmark::State& state, F each) {
    double baselineUs = 0;
    {
        Mart baseline(false);
        baselineUs = MicrosecondsPerFrame(baseline, kBaselineFrames);
    }
    Mart mart(true);
    int onMesh = mart.engine.GetSystem<NavigationWorld>().AgentsOnMesh();
    if (onMesh != kWalkers) state.SkipWithError("not every walker is on the mesh");
    Wanderer::trips = 0;
    int frame = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        each(mart, frame++);
        mart.engine.Step();
    }
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    double frameUs = took.count() / static_cast<double>(state.iterations());
    double navUs = frameUs - baselineUs;
    state.counters["baseline_us"] = baselineUs;
    state.counters["frame_us"] = frameUs;
    state.counters["nav_us"] = navUs;
    state.counters["budget_share"] = navUs / kFrameBudgetUs;
    state.counters["agents"] = onMesh;
    state.counters["trips"] = Wanderer::trips;
}

void BM_BaselineFrame(benchmark::State& state) {
    Mart mart(false);
    for (auto _ : state) mart.engine.Step();
}
BENCHMARK(BM_BaselineFrame);

void BM_CrowdFrame(benchmark::State& state) {
    RunCrowd(state, [](Mart&, int) {});
}
BENCHMARK(BM_CrowdFrame)->MinTime(3.0);

void BM_CrowdFrameRecuttingAShelf(benchmark::State& state) {
    RunCrowd(state, [](Mart& mart, int frame) {
        NavMeshObstacle* shelf = mart.shelves[static_cast<size_t>(frame) % mart.shelves.size()];
        shelf->SetEnabled(false);
        shelf->SetEnabled(true);
    });
}
BENCHMARK(BM_CrowdFrameRecuttingAShelf)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
