// The physics cost of one frame of a mart-sized floor: 500 trigger colliders of which 50 move every frame,
// beside the same frame without colliders, alternating in one run so the machine's noise hits both alike.
// The difference is the physics cost; its share of a 60 FPS frame (16.67 ms) should stay under 5%.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"

namespace {
constexpr int kColliders = 500;
constexpr int kMoving = 50;
constexpr double kFrameBudgetUs = 1e6 / 60.0;

// Counts what it hears, so that dispatch to components is part of the cost.
class ContactCounter : public Component {
    PLUMBURY_COMPONENT(ContactCounter, Component)
public:
    static inline int64_t events = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerStay(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

// Mats on a 25 x 20 grid 2 m apart, as a floor of stations would be; each mover is a carrier-sized sphere
// walking its own loop through them.
struct Floor {
    std::unique_ptr<Engine> engine;
    std::vector<GameObject*> movers;

    Floor(bool withColliders) : engine(std::make_unique<Engine>()) {
        for (int i = 0; i < kColliders; ++i) {
            GameObject* o = engine->CreateObject("c" + std::to_string(i));
            o->SetLayer(i < kMoving ? 8 : 10);
            o->transform.SetPosition({static_cast<float>(i % 25) * 2.0f, 0, static_cast<float>(i / 25) * 2.0f});
            if (withColliders) {
                if (i < kMoving) {
                    o->AddComponent<SphereCollider>()->isTrigger = true;
                } else {
                    auto* box = o->AddComponent<BoxCollider>();
                    box->isTrigger = true;
                    box->size = {1.2f, 1, 1.2f};
                }
                o->AddComponent<ContactCounter>();
            }
            if (i < kMoving) movers.push_back(o);
        }
        engine->Step();
    }

    void Frame(int frame) {
        for (size_t m = 0; m < movers.size(); ++m) {
            float t = static_cast<float>(frame) * 0.02f + static_cast<float>(m);
            float cx = static_cast<float>(m % 10) * 5.0f, cz = static_cast<float>(m / 10) * 8.0f;
            movers[m]->transform.SetPosition({cx + 4.0f * std::cos(t), 0, cz + 4.0f * std::sin(t)});
        }
        engine->Step();
    }
};

void BM_PhysicsTriggerFrame(benchmark::State& state) {
    Floor baseline(false);
    Floor physics(true);
    using Clock = std::chrono::steady_clock;
    Clock::duration baseTime{}, physTime{};
    int frame = 0;
    size_t contacts = 0;
    int64_t eventsBefore = ContactCounter::events;
    for (auto _ : state) {
        auto t0 = Clock::now();
        baseline.Frame(frame);
        auto t1 = Clock::now();
        physics.Frame(frame);
        auto t2 = Clock::now();
        baseTime += t1 - t0;
        physTime += t2 - t1;
        contacts += physics.engine->FindSystem<PhysicsWorld>()->ContactCount();
        ++frame;
    }
    double n = static_cast<double>(std::max(1, frame));
    double baseUs = std::chrono::duration<double, std::micro>(baseTime).count() / n;
    double frameUs = std::chrono::duration<double, std::micro>(physTime).count() / n;
    double physicsUs = frameUs - baseUs;
    state.counters["baseline_us"] = baseUs;
    state.counters["frame_us"] = frameUs;
    state.counters["physics_us"] = physicsUs;
    state.counters["budget_pct"] = physicsUs / kFrameBudgetUs * 100.0;
    state.counters["contacts"] = static_cast<double>(contacts) / n;
    state.counters["events"] = static_cast<double>(ContactCounter::events - eventsBefore) / n;
}
BENCHMARK(BM_PhysicsTriggerFrame)->Unit(benchmark::kMicrosecond);

// The same floor with 20 thrown notes bouncing around it: the solver's share on top of the triggers.
void BM_PhysicsTriggersAndBodies(benchmark::State& state) {
    Floor physics(true);
    std::vector<Rigidbody*> notes;
    for (int i = 0; i < 20; ++i) {
        GameObject* o = physics.engine->CreateObject("note" + std::to_string(i));
        o->SetLayer(9);
        o->transform.SetPosition({static_cast<float>(i) * 2.0f, 1.0f + static_cast<float>(i % 3), 3});
        o->AddComponent<BoxCollider>()->size = {2, 1, 1};
        notes.push_back(o->AddComponent<Rigidbody>());
    }
    int frame = 0;
    for (auto _ : state) {
        // Throw one note every 6 frames: each flies for about 0.8 s and lies for over a second before its
        // next throw, so the solver always has bodies in flight and at rest.
        if (frame % 6 == 0) {
            Rigidbody* n = notes[static_cast<size_t>(frame / 6) % notes.size()];
            n->velocity = Vec3::Zero();
            n->AddForce({std::cos(frame * 0.7f) * 3, 4, std::sin(frame * 0.7f) * 3}, ForceMode::Impulse);
        }
        physics.Frame(frame++);
    }
    state.counters["bodies"] = static_cast<double>(notes.size());
}
BENCHMARK(BM_PhysicsTriggersAndBodies)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
