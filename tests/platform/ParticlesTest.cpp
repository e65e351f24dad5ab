// Particle systems: how long they play (duration, loops, scaled time), what stopping and clearing leave
// behind, children following their parent, activation, and the particle cap.

#include <gtest/gtest.h>

#include <string>

#include "platform/visuals/Particles.h"

namespace {

class ParticlesTest : public ::testing::Test {
protected:
    ParticleSystem* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        o->SetActive(false);
        ParticleSystem* p = o->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        o->SetActive(true);
        return p;
    }
    int FramesUntilStopped(ParticleSystem* p, int limit = 1000) {
        int n = 0;
        while (p->IsPlaying() && n < limit) {
            engine.Step();
            ++n;
        }
        return n;
    }

    Engine engine;
};

struct DurationCase {
    const char* name;
    float duration;
    bool loop;
    double timeScale;
    bool unscaled;
    int frames;  // frames of 1/60 s until it stops playing; 1000: still playing
};

class ParticleDurationTest : public ParticlesTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(ParticleDurationTest, NonLoopingStopsAfterItsDuration) {
    // A one-off effect must stop playing after its duration of game time; a loop must not.
    const DurationCase& k = GetParam();
    ParticleSystem* p = Make("Smoke");
    p->duration = k.duration;
    p->loop = k.loop;
    p->useUnscaledTime = k.unscaled;
    engine.SetTimeScale(k.timeScale);
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(FramesUntilStopped(p), k.frames);
}

INSTANTIATE_TEST_SUITE_P(Durations, ParticleDurationTest,
                         ::testing::Values(DurationCase{"OneSecond", 1, false, 1, false, 60},
                                           DurationCase{"HalfSecond", 0.5f, false, 1, false, 30},
                                           DurationCase{"HalfSpeedTime", 1, false, 0.5, false, 120},
                                           DurationCase{"Looping", 1, true, 1, false, 1000},
                                           DurationCase{"TimeStopped", 1, false, 0, false, 1000},
                                           DurationCase{"UnscaledAtTimeStop", 1, false, 0, true, 60}),
                         [](const ::testing::TestParamInfo<DurationCase>& info) { return std::string(info.param.name); });

TEST_F(ParticlesTest, ParticlesOutliveTheEndByTheirLifetime) {
    // Smoke must fade out after the effect ends, not vanish at once, and be gone after its lifetime.
    ParticleSystem* p = Make("Smoke");
    p->duration = 1;
    p->loop = false;
    p->emissionRate = 30;
    p->startLifetime = 0.5f;
    p->burstCount = 5;
    p->Play();
    EXPECT_EQ(p->ParticleCount(), 5);
    EXPECT_EQ(FramesUntilStopped(p), 60);
    EXPECT_GT(p->ParticleCount(), 0);
    EXPECT_TRUE(p->IsAlive());
    engine.StepSeconds(0.5);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticlesTest, StopKeepsParticlesUnlessClearing) {
    // A pooled effect is stopped and cleared before reuse; stopping alone must leave the live particles.
    ParticleSystem* p = Make("Boost");
    p->emissionRate = 60;
    p->startLifetime = 2;
    p->Play();
    engine.StepSeconds(0.5);
    int alive = p->ParticleCount();
    EXPECT_NEAR(alive, 30, 1);
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->ParticleCount(), alive);
    engine.Step();
    EXPECT_EQ(p->ParticleCount(), alive);  // no new ones

    p->Play();
    p->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p->ParticleCount(), 0);

    p->Play();
    engine.StepSeconds(0.5);
    p->Clear();
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_TRUE(p->IsPlaying());  // clearing does not stop emission
}

TEST_F(ParticlesTest, PlayOnAPlayingEffectDoesNotRestartIt) {
    // Calling Play every time a booster is renewed must not restart the effect's cycle.
    ParticleSystem* p = Make("Boost");
    p->duration = 1;
    p->loop = false;
    p->Play();
    engine.StepSeconds(0.5);
    p->Play();
    EXPECT_EQ(FramesUntilStopped(p), 30);
    p->Play();  // a stopped one does restart
    EXPECT_EQ(FramesUntilStopped(p), 60);
}

TEST_F(ParticlesTest, ChildrenFollowTheParent) {
    // Effects built from several systems must start and stop together from the root's calls.
    ParticleSystem* root = Make("Confetti");
    ParticleSystem* child = Make("Sparks", &root->gameObject());
    child->burstCount = 3;
    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_EQ(child->ParticleCount(), 3);
    root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_EQ(child->ParticleCount(), 0);
    root->Play(false);
    EXPECT_FALSE(child->IsPlaying());
}

TEST_F(ParticlesTest, ActivationPlaysOnAwakeAndDeactivationClears) {
    // A pooled effect taken back by deactivation must come back empty, and play on activation when set to.
    ParticleSystem* p = Make("Smoke");
    p->emissionRate = 60;
    p->playOnAwake = true;
    p->Play();
    engine.StepSeconds(0.5);
    p->gameObject().SetActive(false);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->ParticleCount(), 0);
    p->Play();  // not while inactive
    EXPECT_FALSE(p->IsPlaying());
    p->gameObject().SetActive(true);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_DOUBLE_EQ(p->PlaybackTime(), 0);
}

TEST_F(ParticlesTest, EmitRespectsTheCap) {
    // Bursts must not grow an effect past its particle cap.
    ParticleSystem* p = Make("Coins");
    p->maxParticles = 10;
    p->Emit(4);
    EXPECT_EQ(p->ParticleCount(), 4);
    EXPECT_FALSE(p->IsPlaying());
    p->Emit(20);
    EXPECT_EQ(p->ParticleCount(), 10);
    engine.StepSeconds(1);
    EXPECT_EQ(p->ParticleCount(), 0);
}

}  // namespace
