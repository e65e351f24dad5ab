#pragma once
// Tweens: values driven over time along an ease, stepped by the engine once per frame (Phase::Tweens).
//
//     Tween::LocalMove(transform(), {0, 1, 0}, 0.35)->SetEase(Ease::OutBack)->SetDelay(0.2)->OnComplete(f);
//     TweenHandle pulse = Tween::Scale(transform(), 1.2f, 0.25)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
//     pulse.Kill();
//
// A tween is a list of steps; the tweeners of one step run in parallel and the next step begins when all of
// them have ended. A tweener's Step(dt) leaves the time it did not use in dt, so one long frame runs through
// several steps and every callback fires at its exact time. A sequence is a tween built with Append, Join,
// Insert and the interval/callback helpers; a tween appended to it becomes part of it.
//
// Rules, written once:
//   - Targets are held by handle. When a target is destroyed or queued for destruction, the whole tween
//     ends silently at once: no setter, no callback (OnComplete included) runs again. Tweens keep running
//     while their object is inactive.
//   - Order inside a frame: tweens step in creation order; inside one tween events fire in time order, and
//     at one instant values are applied before the callbacks placed at that instant. A tween made earlier
//     in the frame (in Update) takes its first step in the same frame; one made while tweens are being
//     stepped (in a tween callback) takes it in the next frame.
//   - Start values are read when a tweener begins (after the delay and the steps before it) and kept for
//     loops and Restart. Duration 0 completes on the first step; OnStart, OnUpdate, OnComplete fire once.
//   - Settings are meant to be chained right after creation, before the first step.
//   - Keep a TweenHandle, never a Tween*: a handle reads null once its tween has ended or was killed.
//   - Defaults: ease OutQuad (TweenRunner::SetDefaultEase; shakes use Linear), one loop, scaled time,
//     killed when complete.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/motion/Ease.h"
#include "platform/core/Engine.h"

class Tween;
class TweenRunner;
class Tweener;
struct TweenStep;

// Restart: every loop plays from the start values again. Yoyo: every other loop plays backwards.
enum class LoopType { Restart, Yoyo };
PLUMBURY_ENUM_NAMES(LoopType, "Restart", "Yoyo");

// Which clock drives a tween: scaled game time (stops at time scale 0), unscaled time, or only CustomStep.
enum class TweenUpdate { Scaled, Unscaled, Manual };
PLUMBURY_ENUM_NAMES(TweenUpdate, "Scaled", "Unscaled", "Manual");

// Euler rotations. Fast: each angle takes the short way round (at most 180 degrees). Beyond360: angles are
// interpolated as given, so 0 to 720 turns twice. Relative rotations always add the given angles as they are.
enum class RotateMode { Fast, Beyond360 };
PLUMBURY_ENUM_NAMES(RotateMode, "Fast", "Beyond360");

// Linear: straight lines between waypoints. CatmullRom: a smooth curve through every waypoint.
enum class PathType { Linear, CatmullRom };
PLUMBURY_ENUM_NAMES(PathType, "Linear", "CatmullRom");

// Identity of a tween: a slot plus a serial unique in the process, so a stale id never names a newer tween.
struct TweenId {
    uint32_t index = 0;
    uint64_t serial = 0;  // 0 is never a live tween
    constexpr bool IsNull() const { return serial == 0; }
    constexpr bool operator==(const TweenId&) const = default;
};

// A tween's hold on one target: its id and kind, so that an object queued for destruction counts as gone.
struct TweenTarget {
    enum class Kind : uint8_t { None, GameObject, Component, Other };
    ObjectId id;
    Kind kind = Kind::None;

    static TweenTarget Of(ObjectId id);
    bool IsNull() const { return kind == Kind::None; }
    // The live target, or null when it is destroyed or queued for destruction.
    Object* Resolve() const;
};

// A generation-checked reference to a tween of the running engine; safe to keep after the tween ended.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tween* tween);  // implicit: the chained setters return Tween*, which converts here

    // The live tween, or null once it ended or was killed (check before using ->).
    Tween* Get() const;
    Tween* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsActive() const { return Get() != nullptr; }
    bool IsPlaying() const;
    TweenId Id() const { return id_; }
    void Reset() { id_ = {}; }

    // Control; each does nothing when the tween is gone.
    void Kill(bool complete = false);
    void Complete();
    void Restart(bool includeDelay = true);
    void Pause();
    void Play();

private:
    TweenId id_;
};

class Tween {
public:
    using Callback = std::function<void()>;
    ~Tween();

    // Transform tweens; the target is the transform's object. Positions and ends are world or local as named.
    static TweenHandle Move(Transform& t, Vec3 end, double duration);
    static TweenHandle LocalMove(Transform& t, Vec3 end, double duration);
    // One axis; the other axes keep whatever they hold at each step (another tween may drive them).
    static TweenHandle MoveX(Transform& t, float end, double duration);
    static TweenHandle MoveY(Transform& t, float end, double duration);
    static TweenHandle MoveZ(Transform& t, float end, double duration);
    static TweenHandle LocalMoveX(Transform& t, float end, double duration);
    static TweenHandle LocalMoveY(Transform& t, float end, double duration);
    static TweenHandle LocalMoveZ(Transform& t, float end, double duration);
    // Hops to `end`: the ground point follows the ease, and `jumps` arcs of `height` (world units) ride on it
    // at even time intervals (jumps < 1 counts as 1).
    static TweenHandle Jump(Transform& t, Vec3 end, float height, int jumps, double duration);
    static TweenHandle LocalJump(Transform& t, Vec3 end, float height, int jumps, double duration);
    // Through the waypoints, starting from the current position, at an even speed along the path. The path
    // length is measured with `resolution` samples per curve segment (at least 1).
    static TweenHandle Path(Transform& t, std::vector<Vec3> waypoints, double duration,
                            PathType type = PathType::Linear, int resolution = 10);
    static TweenHandle LocalPath(Transform& t, std::vector<Vec3> waypoints, double duration,
                                 PathType type = PathType::Linear, int resolution = 10);
    // Rotations: to a quaternion by the shortest arc, or to Euler angles in degrees.
    static TweenHandle Rotate(Transform& t, Quat end, double duration);
    static TweenHandle LocalRotate(Transform& t, Quat end, double duration);
    static TweenHandle Rotate(Transform& t, Vec3 endDeg, double duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform& t, Vec3 endDeg, double duration, RotateMode mode = RotateMode::Fast);
    // Turns so that forward looks at `worldPoint` (read as the tween starts).
    static TweenHandle LookAt(Transform& t, Vec3 worldPoint, double duration, Vec3 up = Vec3::Up());
    // Local scale.
    static TweenHandle Scale(Transform& t, Vec3 end, double duration);
    static TweenHandle Scale(Transform& t, float end, double duration);
    static TweenHandle ScaleX(Transform& t, float end, double duration);
    static TweenHandle ScaleY(Transform& t, float end, double duration);
    static TweenHandle ScaleZ(Transform& t, float end, double duration);
    // Anchored shakes of the local position, local Euler angles (degrees) or local scale: the value jitters
    // around its start and is back on it exactly at the end. `strength` is the largest offset per axis (an
    // axis at 0 does not move); `vibrato` the shakes per second; `randomness` (0..180 degrees) how far each
    // shake may turn away from straight back (0 shakes along one line); `fadeOut` shrinks them to the end.
    static TweenHandle ShakePosition(Transform& t, double duration, Vec3 strength, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& t, double duration, Vec3 strength, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& t, double duration, Vec3 strength, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);

    // Any value of any object, through a getter and a setter; they are called only while `target` lives.
    // Fades, fills, colours and volumes of the UI and audio classes are thin helpers over these.
    static TweenHandle To(Handle<Object> target, std::function<float()> get, std::function<void(float)> set,
                          float end, double duration);
    static TweenHandle To(Handle<Object> target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                          Vec2 end, double duration);
    static TweenHandle To(Handle<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                          Vec3 end, double duration);
    static TweenHandle To(Handle<Object> target, std::function<Color()> get, std::function<void(Color)> set,
                          Color end, double duration);
    // A member getter/setter pair or a field of a component (T is float, Vec2, Vec3 or Color).
    template <class C, class T>
    static TweenHandle To(C& target, T (C::*get)() const, void (C::*set)(T), std::type_identity_t<T> end,
                          double duration);
    template <class C, class T>
    static TweenHandle To(C& target, T C::*field, std::type_identity_t<T> end, double duration);
    // Alpha of a colour only; red, green and blue are read back at each step, so a colour tween may run beside.
    static TweenHandle ToAlpha(Handle<Object> target, std::function<Color()> get, std::function<void(Color)> set,
                               float endAlpha, double duration);
    // Anchored shake of any vector value (a UI anchored position), as ShakePosition.
    static TweenHandle Shake(Handle<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                             double duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);

    // Values without a target; tie one to an object with SetTarget so that it ends with it.
    // Integer count: onStep(value) each time the whole number changes, at most once per step (a long frame
    // may skip numbers), ending on `to`. Values round toward `from`, so `to` shows only at the end.
    static TweenHandle Count(int from, int to, double duration, std::function<void(int)> onStep);
    // A float from `from` to `to`, onValue at every step.
    static TweenHandle Float(float from, float to, double duration, std::function<void(float)> onValue);
    // callback after `delay` seconds.
    static TweenHandle DelayedCall(double delay, Callback callback);
    // An empty tween to build with Append, Join, Insert and the interval and callback helpers.
    static TweenHandle Sequence();

    // All tweens of the running engine. A target is matched exactly: an object's tweens are those of its
    // transform; a component's are those given that component. Returns the number of tweens killed.
    static int KillTweensOf(ObjectId target, bool complete = false);
    static int KillTweensOf(const Object& target, bool complete = false) { return KillTweensOf(target.Id(), complete); }
    static int KillTweensOf(const Transform& t, bool complete = false) {
        return KillTweensOf(t.gameObject(), complete);
    }
    static int KillAll(bool complete = false);
    // A tween of `target` is alive and not yet complete (paused ones count).
    static bool IsTweening(ObjectId target);
    // Records kept ready for this many tweens and sequences; more are made as needed.
    static void SetCapacity(int tweens, int sequences);

    // Settings, chained. SetEase, SetSpeedBased and SetRelative apply to the tween's own tweeners, not to
    // tweens appended into it (they keep theirs).
    Tween* SetEase(Ease ease);
    // Seconds before the first loop (not repeated by loops).
    Tween* SetDelay(double seconds);
    // loops: how many times to play; -1 plays forever.
    Tween* SetLoops(int loops, LoopType type = LoopType::Restart);
    // The duration given is a speed in units per second (distance, degrees, colour or count per second);
    // the real duration is found when the tweener begins. Ignored inside sequences.
    Tween* SetSpeedBased(bool speedBased = true);
    // End values count from the start value (an end of (0, 360, 0) on a rotation turns a full circle).
    Tween* SetRelative(bool relative = true);
    Tween* SetUpdate(TweenUpdate update);
    // Speed of this tween's clock (1 = normal); may change while it plays.
    Tween* SetTimeScale(double scale);
    // false keeps the tween after it completes, ready to Restart, until killed.
    Tween* SetAutoKill(bool autoKill);
    // Ends the tween with `target` as well, and lets KillTweensOf(target) find it.
    Tween* SetTarget(const Object& target);
    Tween* SetTarget(const Transform& t) { return SetTarget(t.gameObject()); }
    // OnStart: each time it starts playing from the beginning, after the delay (not on loops).
    // OnUpdate: after every step that moved it. OnComplete: when the last loop ends (or on Complete).
    Tween* OnStart(Callback callback);
    Tween* OnUpdate(Callback callback);
    Tween* OnComplete(Callback callback);

    // Sequence building; times in seconds from the start of the tween's steps (its delay not counted).
    // Append: after everything so far. Join: at the same time as the last appended or inserted item.
    // Insert: at `time`. A tween put into a sequence becomes part of it: its handle reads null, its delay,
    // ease, loops (endless counts as one) and callbacks play inside, its clock settings are ignored.
    // A yoyo pass plays the steps backwards; timeline callbacks fire whenever the play head passes them,
    // either way, while the OnStart/OnUpdate/OnComplete of a tween put inside fire on forward passes only.
    Tween* Append(TweenHandle child);
    Tween* Join(TweenHandle child);
    Tween* Insert(double time, TweenHandle child);
    Tween* AppendInterval(double seconds);
    Tween* AppendCallback(Callback callback);
    Tween* InsertCallback(double time, Callback callback);

    // Control. Kill(true) completes first (callbacks fire, OnComplete included); Kill(false) stops where it
    // is without any callback. Complete plays the rest at once: every callback on the way fires in order
    // and the values land on their ends; an endless tween completes the loop it is in.
    void Kill(bool complete = false);
    void Complete();
    // Back to the start values and playing again from the beginning (OnStart fires again).
    void Restart(bool includeDelay = true);
    Tween* Pause();
    Tween* Play();
    // Drives the tween by hand by dt seconds of its own time, whatever its clock and pause state; returns
    // whether it still runs. Meant for TweenUpdate::Manual tweens and tests.
    bool CustomStep(double dt);

    // State
    TweenId Id() const { return id_; }
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsPaused() const { return paused_; }
    // Seconds played so far, its delay and all loops included.
    double Elapsed() const { return position_; }
    // Length of one loop, or of all loops (infinite when endless); the delay not included.
    double Duration(bool includeLoops = true) const;
    int CompletedLoops() const { return static_cast<int>(passesDone_); }

private:
    friend class TweenRunner;
    friend class TweenHandle;
    friend class Tweener;

    Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    static TweenHandle Make(std::unique_ptr<Tweener> tweener);
    void Recycle();
    void AddTarget(TweenTarget target);
    void Place(std::unique_ptr<Tweener> tweener, double time);
    bool CanBuild(const char* what) const;
    std::unique_ptr<Tween> TakeChild(TweenHandle child, const char* what);
    bool CanSetCallback(const Callback& slot, const char* what) const;
    double StepLength(const TweenStep& step) const;
    double PassLength() const;
    double FullLength() const;  // delay + loops (endless counts as one)

    // Playing
    bool Advance(double& dt);
    bool PlayFor(double& dt);
    bool RunStep(TweenStep& step, double& dt);
    void BeginPlay(bool reversed);
    double TimeToEvent() const;
    int64_t LoopLimit() const;  // -1 when endless
    bool InDelay() const;
    bool PlayEnded() const;
    bool PassIsBackward() const;
    void RewindValues();
    void CompleteNow();
    void RestartNow(bool includeDelay);
    void StepFromRunner(double dt);
    void RunPending();

    // Lifetime
    Tween* Root();
    bool Stopped() const;  // killed, itself or the sequence holding it
    bool TargetsAlive() const;
    bool HasTarget(ObjectId id) const;
    bool Fire(const Callback& callback);
    void LoseTarget();

    TweenRunner* runner_ = nullptr;
    Tween* parent_ = nullptr;  // the sequence this tween was put into
    TweenId id_;
    std::vector<TweenStep> steps_;
    std::vector<TweenTarget> targets_;  // of its own tweeners and of the tweens put into it
    Callback onStart_, onUpdate_, onComplete_;
    Ease ease_ = Ease::OutQuad;
    LoopType loopType_ = LoopType::Restart;
    TweenUpdate update_ = TweenUpdate::Scaled;
    double delay_ = 0;
    double timeScale_ = 1;
    double lastPlaced_ = 0;     // start time of the last appended or inserted item, for Join
    int loops_ = 1;             // -1 endless
    const Callback* firing_ = nullptr;  // the callback running now, which must not be replaced under itself

    // Play state. Segments in play order: the delay, then the loops; reversed (a sequence playing a nested
    // tween backwards) runs the loops last to first and the delay last.
    int64_t segment_ = 0;
    int64_t passesDone_ = 0;
    int64_t endAfterPass_ = -1;  // set by Complete on an endless tween
    size_t stepIndex_ = 0;       // in pass order
    double delayElapsed_ = 0;
    double position_ = 0;
    double passStart_ = 0;
    bool reversed_ = false;
    bool passBegun_ = false;
    bool stepBegun_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool paused_ = false;
    bool autoKill_ = true;
    bool speedBased_ = false;
    bool relative_ = false;
    bool killed_ = false;
    bool advancing_ = false;
    bool pendingComplete_ = false;  // asked from inside its own step; done once the step returns
    bool pendingKill_ = false;
    bool pendingRestart_ = false;
    bool pendingRestartDelay_ = true;
};

// The engine system that owns and steps every tween (engine.GetSystem<TweenRunner>()).
class TweenRunner final : public EngineSystem {
public:
    TweenRunner();
    ~TweenRunner() override;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    uint32_t Phases() const override { return PhaseBit(Phase::Tweens); }
    void Step(Phase phase, double scaledDt, double unscaledDt) override;

    // Capacity: records kept ready so that this many tweens and sequences are made without allocating
    // tween records (their tweeners are still small allocations). More are made as needed.
    void SetCapacity(int tweens, int sequences);
    size_t ReadyRecords() const { return spare_.size(); }
    // Tweens alive: playing, paused, or complete and kept.
    int ActiveCount() const { return live_; }

    // Ease given to new tweens.
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease DefaultEase() const { return defaultEase_; }

    Tween* Find(TweenId id) const;
    int KillTweensOf(ObjectId target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(ObjectId target) const;

private:
    friend class Tween;

    // Keeps killed tweens in memory while any tween code runs; they are freed when the outermost call ends.
    class Busy {
    public:
        explicit Busy(TweenRunner& r) : runner_(r) { ++runner_.busy_; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenRunner& runner_;
    };

    struct Slot {
        std::unique_ptr<Tween> tween;
        uint64_t serial = 0;  // 0 while free or once its tween was killed
    };

    Tween* Create();
    void MarkKilled(Tween& t);
    std::unique_ptr<Tween> Detach(Tween& t);
    void Collect();

    std::vector<Slot> slots_;         // slot 0 unused, so a zero index is null
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> order_;     // slots of live tweens in creation order
    std::vector<uint32_t> dead_;      // slots waiting to be freed
    std::vector<std::unique_ptr<Tween>> spare_;
    Ease defaultEase_ = Ease::OutQuad;
    size_t keepSpare_ = 64;   // recycled records kept beyond this are freed
    int busy_ = 0;
    int live_ = 0;
    bool closing_ = false;    // in the destructor: calls from dying callbacks do nothing
    uint64_t nextShakeSeed_ = 0x9E3779B97F4A7C15ull;  // each shake draws its own stream, apart from Random
};

// ---------------------------------------------------------------- template bodies

template <class C, class T>
TweenHandle Tween::To(C& target, T (C::*get)() const, void (C::*set)(T), std::type_identity_t<T> end,
                      double duration) {
    Handle<C> h(&target);
    return To(Handle<Object>(h), std::function<T()>([h, get] {
                  C* c = h.Get();
                  return c ? (c->*get)() : T{};
              }),
              std::function<void(T)>([h, set](T v) {
                  if (C* c = h.Get()) (c->*set)(v);
              }),
              end, duration);
}

template <class C, class T>
TweenHandle Tween::To(C& target, T C::*field, std::type_identity_t<T> end, double duration) {
    Handle<C> h(&target);
    return To(Handle<Object>(h), std::function<T()>([h, field] {
                  C* c = h.Get();
                  return c ? c->*field : T{};
              }),
              std::function<void(T)>([h, field](T v) {
                  if (C* c = h.Get()) c->*field = v;
              }),
              end, duration);
}
