#pragma once
// Particle effects as game rules see them: playing or not, and how many particles are alive. The window
// draws the live count; headless runs keep the same state.

#include <deque>

#include "platform/core/Engine.h"

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// One effect. It emits for `duration` seconds of scaled time (over and over when looping); each particle
// lives `startLifetime` seconds, so particles outlive a stop. An inactive effect is stopped and empty.
class ParticleSystem : public Component {
    PLUMBURY_COMPONENT(ParticleSystem, Component)
public:
    float duration = 5;        // seconds of one emission cycle [Limit: > 0]
    bool loop = true;
    bool playOnAwake = true;   // plays each time the object is activated
    float startLifetime = 1;   // seconds each particle lives [Limit: >= 0]
    float emissionRate = 10;   // particles per second while playing [Limit: >= 0]
    int burstCount = 0;        // particles emitted at the start of each cycle
    int maxParticles = 1000;   // emissions beyond this many live particles are dropped
    bool useUnscaledTime = false;

    void Fields(FieldVisitor& v) override;

    // Control. With children, the same call goes to every active effect below this object too.
    // Play restarts a stopped effect from the start of its cycle and leaves a playing one alone; it does
    // nothing on an inactive object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Adds particles now, playing or not (up to maxParticles).
    void Emit(int count);

    // State
    // Emitting: from Play until Stop, or until the end of the cycle when not looping.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !births_.empty(); }
    int ParticleCount() const { return static_cast<int>(births_.size()); }
    // Seconds into the current cycle.
    double PlaybackTime() const { return cycleTime_; }

    // Moves the effect on by `dt` seconds; called from Update with the frame's time, tests may call it.
    void Simulate(double dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void EmitNow(int count);

    bool playing_ = false;
    double cycleTime_ = 0;
    double clock_ = 0;       // seconds the effect has run; births are on this clock
    double emitCarry_ = 0;   // fraction of a particle owed by the emission rate
    std::deque<double> births_;  // oldest first
};
