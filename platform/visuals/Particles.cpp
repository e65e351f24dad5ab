/*
 * Simulates particles as a queue of birth times on the effect's own clock, with no positions or
 * speeds. Each step advances the clock, drops expired births, emits what the rate owes, then
 * handles the end of the cycle.
 */
#include "platform/visuals/Particles.h"

#include <algorithm>
#include <cmath>

PLUMBURY_REGISTER_COMPONENT(ParticleSystem)

namespace {
constexpr double kMinDuration = 1e-3;
// Slack for durations reached by summing frame times.
constexpr double kEndSlack = 1e-6;
}  // namespace

void ParticleSystem::Fields(FieldVisitor& v) {
    v("duration", duration);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("startLifetime", startLifetime);
    v("emissionRate", emissionRate);
    v("burstCount", burstCount);
    v("maxParticles", maxParticles);
    v("useUnscaledTime", useUnscaledTime);
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>()) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    if (!withChildren) {
        StopSelf(behavior);
        return;
    }
    // Stops itself without relying on the search to return it; the loop then skips it.
    StopSelf(behavior);
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>())
        if (p != this) p->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    births_.clear();
    if (!withChildren) return;
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>()) p->births_.clear();
}

void ParticleSystem::Emit(int count) { EmitNow(count); }

void ParticleSystem::PlaySelf() {
    if (playing_ || !IsActiveAndEnabled()) return;
    playing_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    EmitNow(burstCount);
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    playing_ = false;
    cycleTime_ = 0;
    emitCarry_ = 0;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) births_.clear();
}

void ParticleSystem::EmitNow(int count) {
    // With a limit of 1000 and 995 alive, a burst of 10 adds 5. Negative room adds none.
    int room = std::max(maxParticles, 0) - ParticleCount();
    // The clock never runs backwards, so appending keeps the oldest first and expiry need only
    // look at the front.
    for (int i = 0; i < std::min(count, room); ++i) births_.push_back(clock_);
}

void ParticleSystem::Simulate(double dt) {
    if (dt <= 0 || !IsAlive()) return;
    clock_ += dt;
    while (!births_.empty() && clock_ - births_.front() + kEndSlack >= startLifetime) births_.pop_front();
    // Particles age out above even after a stop; only emission needs playing.
    if (!playing_) return;
    // The minimum keeps the loop below finite: a zero cycle would never use up any time.
    double cycle = std::max<double>(duration, kMinDuration);
    // Emission up to the end of the cycle only, when it ends in this step and does not loop.
    double emitting = loop ? dt : std::min(dt, std::max(0.0, cycle - cycleTime_));
    // At 10 per second and steps of 0.016, the carry gains 0.16 a step; the seventh reaches 1.12,
    // emits one and keeps 0.12.
    emitCarry_ += emitting * std::max(emissionRate, 0.0f);
    int n = static_cast<int>(std::floor(emitCarry_));
    emitCarry_ -= n;
    EmitNow(n);
    cycleTime_ += dt;
    // A long step may finish several cycles, each adding its burst.
    while (cycleTime_ + kEndSlack >= cycle) {
        if (!loop) {
            playing_ = false;
            cycleTime_ = cycle;
            return;
        }
        // The slack can end a cycle slightly early, which would leave a negative remainder.
        cycleTime_ = std::max(0.0, cycleTime_ - cycle);
        EmitNow(burstCount);
    }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

// Clearing the playing flag also matters for the next enable, as PlaySelf ignores an effect that
// is already playing.
void ParticleSystem::OnDisable() { StopSelf(ParticleStopBehavior::StopEmittingAndClear); }
