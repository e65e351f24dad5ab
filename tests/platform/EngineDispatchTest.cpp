// The frame's dispatch to engine systems: each system is stepped in exactly the phases it declares, in the
// order systems were made, a system made during a phase joins that phase at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace {

std::vector<std::string>* calls = nullptr;

std::string PhaseName(EngineSystem::Phase p) {
    static const char* names[] = {"Input", "AfterUpdate", "Tweens", "Physics", "Navigation", "AfterLateUpdate",
                                  "BeforeDestroy"};
    return names[static_cast<int>(p)];
}

class PhysicsOnly : public EngineSystem {
public:
    uint32_t Phases() const override { return PhaseBit(Phase::Physics); }
    void Step(Phase phase, double, double) override { calls->push_back("PhysicsOnly " + PhaseName(phase)); }
};

class Late : public EngineSystem {
public:
    uint32_t Phases() const override { return PhaseBit(Phase::Tweens) | PhaseBit(Phase::BeforeDestroy); }
    void Step(Phase phase, double, double) override { calls->push_back("Late " + PhaseName(phase)); }
};

// Makes Late the first time it runs, from inside the Tweens phase.
class Maker : public EngineSystem {
public:
    uint32_t Phases() const override { return PhaseBit(Phase::Tweens); }
    void Step(Phase phase, double, double) override {
        calls->push_back("Maker " + PhaseName(phase));
        Engine::Current().GetSystem<Late>();
    }
};

// Declares nothing, so it stands for every phase as systems always did.
class Everywhere : public EngineSystem {
public:
    void Step(Phase phase, double, double) override { calls->push_back("Everywhere " + PhaseName(phase)); }
};

TEST(EngineDispatchTest, SystemsAreSteppedOnlyInTheirPhasesAndJoinAtOnce) {
    // Guards against a frame that calls every system in every phase, or that skips a phase a system asked for.
    std::vector<std::string> heard;
    calls = &heard;
    {
        Engine engine;
        engine.GetSystem<PhysicsOnly>();
        engine.GetSystem<Maker>();
        engine.Step();
        EXPECT_EQ(heard, (std::vector<std::string>{"Maker Tweens", "Late Tweens", "PhysicsOnly Physics",
                                                   "Late BeforeDestroy"}));
        heard.clear();
        engine.GetSystem<Everywhere>();
        engine.Step();
        EXPECT_EQ(heard, (std::vector<std::string>{"Everywhere Input", "Everywhere AfterUpdate", "Maker Tweens",
                                                   "Late Tweens", "Everywhere Tweens", "PhysicsOnly Physics",
                                                   "Everywhere Physics", "Everywhere Navigation",
                                                   "Everywhere AfterLateUpdate", "Late BeforeDestroy",
                                                   "Everywhere BeforeDestroy"}));
    }
    calls = nullptr;
}

}  // namespace
