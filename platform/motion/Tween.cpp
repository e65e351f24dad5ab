/*
 * Plays tweens as lists of steps, where the tweeners of one step run side by side at their own
 * offsets and the steps follow one another. The factories wrap one tweener in a tween made by the
 * runner, and a sequence holds whole tweens as tweeners. In the Tweens phase the runner hands time
 * to each playing tween, and it flows through PlayFor and RunStep down to a tweener's Write. A
 * kill only marks a tween; Collect recycles it once no Busy scope is open, so a callback may kill,
 * restart or make tweens while one is being stepped.
 */
#include "platform/motion/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Log.h"

namespace {
// Stands for "no event to come" and is also the dt that CompleteNow passes in. Infinity minus a
// finite chunk stays infinite, so such an advance stops at the end of the tween and not for lack
// of time.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Process-wide, so that a handle kept past one engine never names a tween of the next.
uint64_t nextTweenSerial = 1;

// Interpolation that lands exactly on both ends (no a + (b - a) rounding at t = 1).
float Lerp(float a, float b, double e) {
    // e may lie outside 0 to 1 under a back ease, and the value then extrapolates: from 0 to 10 at
    // e = 1.1 gives 11.
    if (e == 0) return a;
    if (e == 1) return b;
    return static_cast<float>(a + (static_cast<double>(b) - a) * e);
}
Vec2 Lerp(Vec2 a, Vec2 b, double e) { return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e)}; }
Vec3 Lerp(Vec3 a, Vec3 b, double e) { return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)}; }
Color Lerp(Color a, Color b, double e) {
    return {Lerp(a.r, b.r, e), Lerp(a.g, b.g, e), Lerp(a.b, b.b, e), Lerp(a.a, b.a, e)};
}

float Add(float a, float b) { return a + b; }
Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// How far a speed-based tween travels.
double Gap(float a, float b) { return std::fabs(static_cast<double>(b) - a); }
double Gap(Vec2 a, Vec2 b) { return (b - a).Length(); }
double Gap(Vec3 a, Vec3 b) { return (b - a).Length(); }
double Gap(Color a, Color b) {
    // Alpha counts as a fourth dimension, so a pure fade from 1 to 0 has a distance of 1.
    double r = b.r - a.r, g = b.g - a.g, bl = b.b - a.b, al = b.a - a.a;
    return std::sqrt(r * r + g * g + bl * bl + al * al);
}

float& Axis(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Removes whole turns and then picks the nearer side: 350 becomes -10 and -340 becomes 20. Exactly
// 180 and -180 stay as they are.
float Wrap180(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d > 180) d -= 360;
    else if (d < -180) d += 360;
    return d;
}

// A small generator per shake, so shakes neither draw from nor disturb the game's seeded Random.
struct ShakeRandom {
    // Must not be zero: shifts and xors would keep it zero and each draw would return 0.
    // ShakeTweener sees to that by setting the lowest bit of the seed.
    uint64_t state;
    double Next() {  // [0, 1)
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        // The shift leaves the upper 53 bits, as many as a double's significand holds, and the
        // factor is 2 to the power -53, so the largest result is still below 1.
        return static_cast<double>((state * 2685821657736338717ull) >> 11) * (1.0 / 9007199254740992.0);
    }
    double Signed() { return Next() * 2 - 1; }
};
}  // namespace

// ---------------------------------------------------------------- TweenTarget

TweenTarget TweenTarget::Of(ObjectId id) {
    TweenTarget t;
    if (id.IsNull()) return t;
    t.id = id;
    Object* o = Object::Find(id);
    // The kind is settled here once with dynamic_cast, so that Resolve, which runs many times per
    // tween, can use static_cast.
    if (dynamic_cast<GameObject*>(o)) t.kind = Kind::GameObject;
    else if (dynamic_cast<Component*>(o)) t.kind = Kind::Component;
    else t.kind = Kind::Other;  // includes a target already gone: its tween ends at the first step
    return t;
}

// Looks the id up anew at each call, so no object pointer is held between frames. A GameObject
// queued for destruction, or a component on one, already counts as gone, which ends its tween
// before the object itself disappears.
Object* TweenTarget::Resolve() const {
    Object* o = Object::Find(id);
    if (!o) return nullptr;
    switch (kind) {
        case Kind::GameObject:
            return static_cast<GameObject*>(o)->IsDestroyQueued() ? nullptr : o;
        case Kind::Component:
            return static_cast<Component*>(o)->gameObject().IsDestroyQueued() ? nullptr : o;
        default:
            return o;
    }
}

// ---------------------------------------------------------------- Tweener family

struct TweenStep {
    // The step lasts until the last of these is done. They are held by pointer, so Place can move
    // them from one step to another without changing their address.
    std::vector<std::unique_ptr<Tweener>> tweeners;
};

// One animated part of a step. It waits `lead` seconds into its step (its offset going forward, the time
// after it going backward), then runs its span.
class Tweener {
public:
    virtual ~Tweener() = default;

    // Advances by dt seconds; returns whether it still runs, and leaves the time it did not use in dt.
    bool Step(double& dt) {
        if (done_) return false;
        if (!inSpan_) {
            // With a lead of 0.5, 0.3 already waited and a dt of 0.4, need is 0.2: the wait ends
            // and the other 0.2 goes on into the span in the same call.
            double need = lead_ - waited_;
            if (dt < need) {
                waited_ += dt;
                dt = 0;
                return true;
            }
            dt -= need;
            waited_ = lead_;
            inSpan_ = true;
            // Enter runs at the instant the wait ends, so start values are read then and not when
            // the tween was made. A tweener later in a sequence therefore starts from where the
            // earlier ones left the object.
            if (!Enter()) {
                done_ = true;
                LoseTarget();
                return false;
            }
        }
        bool running = Run(dt);
        // False from Run means a finished span or a lost target; either way done_ keeps the
        // remaining chunks of the step from running it again.
        if (!running) done_ = true;
        return running;
    }

    // Readies one pass through its step; stepLength is the step's nominal length.
    void BeginPass(bool backward, double stepLength) {
        backward_ = backward;
        // Mirrors the offset within the step. In a step of 3 seconds, a tweener at offset 0.5 with
        // length 1 waits 0.5 going forward and 1.5 going backward, so both directions cover the
        // same stretch of the timeline. The max absorbs a tiny negative result from rounding.
        lead_ = backward ? std::max(0.0, stepLength - offset_ - Length()) : offset_;
        waited_ = 0;
        inSpan_ = false;
        done_ = false;
        ResetSpan();
    }

    // Seconds until its next event (the end of its wait or of its span); infinite once done.
    double TimeToEvent() const {
        if (done_) return kInf;
        if (!inSpan_) return lead_ - waited_;
        return SpanTimeToEvent();
    }

    bool Done() const { return done_; }
    double Offset() const { return offset_; }
    void SetOffset(double offset) { offset_ = offset; }
    void SetOwner(Tween* owner) { owner_ = owner; }
    const TweenTarget& Target() const { return target_; }

    // Nominal length of its span (the offset not included).
    virtual double Length() const = 0;
    virtual bool IsCallback() const { return false; }
    virtual void SetEase(Ease) {}
    virtual void SetSpeedBased(bool) {}
    virtual void SetRelative(bool) {}
    // Puts back the start values it captured, if any.
    virtual void Rewind() {}

protected:
    // Its span begins; false when the target is gone.
    virtual bool Enter() { return true; }
    // Runs its span by dt, leaving unused time in dt; false once the span is over (or the target is gone).
    virtual bool Run(double& dt) = 0;
    virtual double SpanTimeToEvent() const = 0;
    virtual void ResetSpan() {}

    // A null target means that the tweener is bound to no object, so there is nothing to lose.
    bool TargetAlive() const { return target_.IsNull() || target_.Resolve() != nullptr; }
    // Before user code runs: every target of the whole tween must still live.
    bool CanCall() {
        // Asks the root and not the owner: a sequence takes over the targets of the tweens added
        // to it, so the loss of one of them stops the whole sequence before a user function can
        // touch it.
        if (owner_->Root()->TargetsAlive()) return true;
        LoseTarget();
        return false;
    }
    bool Fire(const Tween::Callback& f) { return owner_->Fire(f); }
    void LoseTarget() { owner_->LoseTarget(); }

    // The nested tween's side, for NestedTweener.
    static bool AdvanceChild(Tween& child, double& dt) { return child.Advance(dt); }
    static void BeginChild(Tween& child, bool reversed) { child.BeginPlay(reversed); }
    static double ChildLength(const Tween& child) { return child.FullLength(); }
    static double ChildTimeToEvent(const Tween& child) { return child.TimeToEvent(); }
    static void RewindChild(Tween& child) { child.RewindValues(); }

    // Set by Place before the tweener can run. Fire, CanCall and LoseTarget all go through it to
    // reach the tween's callbacks and its root.
    Tween* owner_ = nullptr;
    TweenTarget target_;
    double offset_ = 0;
    double lead_ = 0;
    double waited_ = 0;
    bool backward_ = false;
    bool inSpan_ = false;
    // Starts true so that a tweener does nothing until BeginPass has readied it for a pass.
    bool done_ = true;
};

namespace {

// A span of fixed (or speed-derived) length along an ease. Subclasses read start values and write values.
class TimedTweener : public Tweener {
public:
    // A negative duration becomes 0 and finishes as soon as its span begins. given_ keeps the
    // number as passed, because SetSpeedBased may later turn it into a speed.
    explicit TimedTweener(double duration) : duration_(std::max(0.0, duration)), given_(duration) {}

    double Length() const override { return duration_; }
    void SetEase(Ease e) override { ease_ = e; }
    void SetSpeedBased(bool s) override { speedBased_ = s; }
    void SetRelative(bool r) override { relative_ = r; }
    void Rewind() override {
        // Before the capture there are no start values read from the target, and writing would put
        // default ones on it.
        if (captured_) Put(0);
    }

protected:
    // Reads the start value; false when the target is gone.
    virtual bool Capture() { return true; }
    // Distance from start to end, for speed-based durations.
    virtual double Distance() const { return 0; }
    // Writes the value at linear progress q (0 start, 1 end); false when the target is gone.
    virtual bool Write(double q) = 0;
    double Eased(double q) const { return EaseValue(ease_, q); }

    bool Enter() override {
        // The capture happens once and is kept over loops and restarts, so each pass plays between
        // the same two values. Were it repeated, a second loop would start from the end of the
        // first and a relative tween would creep onward.
        if (captured_) return true;
        if (!Capture()) return false;
        captured_ = true;
        // The real duration is known only now that both ends are: a distance of 10 at speed 4
        // takes 2.5 seconds. A speed of zero or less gives a length of 0 and jumps to the end.
        if (speedBased_) duration_ = given_ > 0 ? Distance() / given_ : 0;
        return true;
    }
    void ResetSpan() override { elapsed_ = 0; }
    double SpanTimeToEvent() const override { return duration_ - elapsed_; }

    // A span that begins writes nothing until time passes in it: the value there is the start value it
    // just read (or, at a loop's start, the same instant as the previous loop's end).
    bool Run(double& dt) override {
        if (duration_ > 0) {
            // With a duration of 2, 1.5 elapsed and a dt of 0.8, the span uses 0.5, leaves 0.3 in
            // dt for whatever follows, and falls through to write the end value.
            double need = duration_ - elapsed_;
            if (dt < need) {
                if (dt <= 0) return true;
                elapsed_ += dt;
                dt = 0;
                double p = elapsed_ / duration_;
                return Put(backward_ ? 1 - p : p);
            }
            dt -= need;
            elapsed_ = duration_;
        }
        // The last write uses exactly 0 or 1 and not elapsed_ / duration_, so the value lands on
        // its end whatever the frame times were. A span of zero length comes straight here.
        Put(backward_ ? 0 : 1);
        return false;
    }

    // The writes go through here, so that a Write which finds its target gone ends the span and
    // also kills the tween.
    bool Put(double q) {
        if (Write(q)) return true;
        LoseTarget();
        return false;
    }

    double duration_;
    double given_;  // the duration, or the speed when speed-based
    double elapsed_ = 0;
    Ease ease_ = Ease::Linear;
    bool speedBased_ = false;
    bool relative_ = false;
    bool captured_ = false;
};

// Waits; the gaps of a sequence.
class IntervalTweener final : public TimedTweener {
public:
    using TimedTweener::TimedTweener;
    // An interval has a distance of 0, so speed-based timing would shrink the wait to nothing.
    void SetSpeedBased(bool) override {}

protected:
    bool Write(double) override { return true; }
};

// A call at one instant of the timeline; fires each time the play head passes it, either way.
class CallbackTweener final : public Tweener {
public:
    explicit CallbackTweener(Tween::Callback callback) : callback_(std::move(callback)) {}
    double Length() const override { return 0; }
    bool IsCallback() const override { return true; }

protected:
    bool Run(double&) override {
        // A call takes no time, so dt is left as it was. The result of Fire can be dropped because
        // RunStep asks Stopped after each tweener.
        Fire(callback_);
        return false;
    }
    double SpanTimeToEvent() const override { return 0; }

private:
    Tween::Callback callback_;
};

// A whole tween playing inside a sequence step, backwards when the sequence's yoyo pass is.
class NestedTweener final : public Tweener {
public:
    explicit NestedTweener(std::unique_ptr<Tween> child) : child_(std::move(child)) {}
    double Length() const override { return ChildLength(*child_); }
    void Rewind() override { RewindChild(*child_); }

protected:
    bool Enter() override {
        // Each pass of the sequence starts the child afresh in the direction of that pass.
        // BeginPlay resets the child's counters and leaves its captured start values, so a yoyo
        // pass retraces the way it came.
        BeginChild(*child_, backward_);
        return true;
    }
    bool Run(double& dt) override { return AdvanceChild(*child_, dt); }
    // Lets the sequence cut its own time at events inside the child, so that a callback beside the
    // child and one within it fire in time order.
    double SpanTimeToEvent() const override { return ChildTimeToEvent(*child_); }

private:
    std::unique_ptr<Tween> child_;
};

// A value of any object through a getter and a setter.
template <class T>
class AccessorTweener final : public TimedTweener {
public:
    AccessorTweener(ObjectId target, std::function<T()> get, std::function<void(T)> set, T end, double duration)
        : TimedTweener(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {
        target_ = TweenTarget::Of(target);
    }

protected:
    bool Capture() override {
        // TargetAlive looks at this tweener's own object and CanCall at the objects of the whole
        // tween. Both are asked before the getter and again before the setter, since user
        // functions may reach into objects that have gone since the last frame.
        if (!TargetAlive() || !CanCall()) return false;
        from_ = get_();
        // end_ stays as given until now because SetRelative may be called after construction. With
        // a start of 3 and an end of 5, a relative tween goes to 8.
        to_ = relative_ ? Add(from_, end_) : end_;
        return true;
    }
    double Distance() const override { return Gap(from_, to_); }
    bool Write(double q) override {
        if (!TargetAlive() || !CanCall()) return false;
        set_(Lerp(from_, to_, Eased(q)));
        return true;
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T end_, from_{}, to_{};
};

// The alpha of a colour; the other channels are read back at each step.
class AlphaTweener final : public TimedTweener {
public:
    AlphaTweener(ObjectId target, std::function<Color()> get, std::function<void(Color)> set, float end,
                 double duration)
        : TimedTweener(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {
        target_ = TweenTarget::Of(target);
    }

protected:
    bool Capture() override {
        if (!TargetAlive() || !CanCall()) return false;
        from_ = get_().a;
        to_ = relative_ ? from_ + end_ : end_;
        return true;
    }
    double Distance() const override { return Gap(from_, to_); }
    bool Write(double q) override {
        if (!TargetAlive() || !CanCall()) return false;
        // Reading the colour afresh lets another tween change red, green or blue during the fade
        // without being undone here.
        Color c = get_();
        c.a = Lerp(from_, to_, Eased(q));
        set_(c);
        return true;
    }

private:
    std::function<Color()> get_;
    std::function<void(Color)> set_;
    float end_, from_ = 0, to_ = 0;
};

// Counts in whole numbers and reports a number when it differs from the last one reported. The
// start is not reported on the way up, as last_ begins there, and one long frame may skip numbers
// in between.
class CountTweener final : public TimedTweener {
public:
    CountTweener(int from, int to, double duration, std::function<void(int)> onStep)
        : TimedTweener(duration), from_(from), to_(to), last_(from), onStep_(std::move(onStep)) {}
    // Both ends are given at construction, so there is no captured start for a relative end to
    // build on.
    void SetRelative(bool) override {}

protected:
    double Distance() const override { return std::fabs(static_cast<double>(to_) - from_); }
    bool Write(double q) override {
        double e = Eased(q);
        // Truncation holds the count back towards its start: from 3 to 0 at e = 0.5 gives 3 +
        // trunc(-1.5) = 2. The difference is taken in double since to_ - from_ may overflow an
        // int.
        int v = e == 1 ? to_ : from_ + static_cast<int>(std::trunc((static_cast<double>(to_) - from_) * e));
        // With no change no user code runs, so the targets need no check here.
        if (v == last_) return true;
        if (!CanCall()) return false;
        last_ = v;
        if (onStep_) onStep_(v);
        return true;
    }

private:
    int from_, to_, last_;
    std::function<void(int)> onStep_;
};

// Unlike the counting tweener, this one calls out at each write, even when the value has not
// changed.
class FloatTweener final : public TimedTweener {
public:
    FloatTweener(float from, float to, double duration, std::function<void(float)> onValue)
        : TimedTweener(duration), from_(from), to_(to), onValue_(std::move(onValue)) {}
    void SetRelative(bool) override {}

protected:
    double Distance() const override { return Gap(from_, to_); }
    bool Write(double q) override {
        if (!CanCall()) return false;
        if (onValue_) onValue_(Lerp(from_, to_, Eased(q)));
        return true;
    }

private:
    float from_, to_;
    std::function<void(float)> onValue_;
};

// ---------------------------------------------------------------- transform tweeners

class TransformTweener : public TimedTweener {
public:
    TransformTweener(Transform& t, double duration) : TimedTweener(duration) {
        // The target is the GameObject, through which Tr finds the transform again at each use. No
        // reference to the transform itself is kept, so none can dangle when the object is
        // destroyed.
        target_ = TweenTarget::Of(t.gameObject().Id());
    }

protected:
    Transform* Tr() const {
        Object* o = target_.Resolve();
        return o ? &static_cast<GameObject*>(o)->transform : nullptr;
    }
};

// Lets VecTweener and AxisTweener serve all three properties through ReadProp and WriteProp. A new
// property needs a case in both.
enum class VecProp { Position, LocalPosition, LocalScale };

Vec3 ReadProp(const Transform& t, VecProp p) {
    switch (p) {
        case VecProp::Position: return t.Position();
        case VecProp::LocalPosition: return t.LocalPosition();
        case VecProp::LocalScale: return t.LocalScale();
    }
    return {};
}

void WriteProp(Transform& t, VecProp p, Vec3 v) {
    switch (p) {
        case VecProp::Position: t.SetPosition(v); break;
        case VecProp::LocalPosition: t.SetLocalPosition(v); break;
        case VecProp::LocalScale: t.SetLocalScale(v); break;
    }
}

class VecTweener final : public TransformTweener {
public:
    VecTweener(Transform& t, VecProp prop, Vec3 end, double duration)
        : TransformTweener(t, duration), prop_(prop), end_(end) {}

protected:
    bool Capture() override {
        Transform* t = Tr();
        if (!t) return false;
        from_ = ReadProp(*t, prop_);
        // A relative end is an offset in the property's own space, so a relative scale adds to the
        // scale and does not multiply it.
        to_ = relative_ ? from_ + end_ : end_;
        return true;
    }
    double Distance() const override { return Gap(from_, to_); }
    bool Write(double q) override {
        Transform* t = Tr();
        if (!t) return false;
        WriteProp(*t, prop_, Lerp(from_, to_, Eased(q)));
        return true;
    }

private:
    VecProp prop_;
    Vec3 end_, from_, to_;
};

// One axis of a vector property; the other axes are read back at each step.
class AxisTweener final : public TransformTweener {
public:
    AxisTweener(Transform& t, VecProp prop, int axis, float end, double duration)
        : TransformTweener(t, duration), prop_(prop), axis_(axis), end_(end) {}

protected:
    bool Capture() override {
        Transform* t = Tr();
        if (!t) return false;
        Vec3 v = ReadProp(*t, prop_);
        from_ = Axis(v, axis_);
        to_ = relative_ ? from_ + end_ : end_;
        return true;
    }
    double Distance() const override { return Gap(from_, to_); }
    bool Write(double q) override {
        Transform* t = Tr();
        if (!t) return false;
        // Reading the whole vector back lets a MoveX and a MoveY run on one transform at the same
        // time without either undoing the other.
        Vec3 v = ReadProp(*t, prop_);
        Axis(v, axis_) = Lerp(from_, to_, Eased(q));
        WriteProp(*t, prop_, v);
        return true;
    }

private:
    VecProp prop_;
    int axis_;
    float end_, from_ = 0, to_ = 0;
};

class QuatTweener final : public TransformTweener {
public:
    // The end is normalised here since a caller may pass any quaternion, while Slerp and Angle are
    // meant for unit ones.
    QuatTweener(Transform& t, bool local, Quat end, double duration)
        : TransformTweener(t, duration), local_(local), end_(end.Normalized()) {}

protected:
    bool Capture() override {
        Transform* t = Tr();
        if (!t) return false;
        from_ = local_ ? t->LocalRotation() : t->Rotation();
        // A relative rotation is multiplied on the right of the start rotation, and the product is
        // normalised again to remove rounding error.
        to_ = relative_ ? (from_ * end_).Normalized() : end_;
        return true;
    }
    double Distance() const override { return Quat::Angle(from_, to_); }
    bool Write(double q) override {
        Transform* t = Tr();
        if (!t) return false;
        double e = Eased(q);
        // At both ends the stored quaternion is written as it is, so the final rotation carries no
        // rounding from Slerp.
        Quat r = e == 0 ? from_ : e == 1 ? to_ : Quat::Slerp(from_, to_, static_cast<float>(e));
        if (local_) t->SetLocalRotation(r);
        else t->SetRotation(r);
        return true;
    }

private:
    bool local_;
    Quat end_, from_, to_;
};

// Moves three angles separately where QuatTweener turns along one arc, which allows turns of more
// than 180 degrees in the modes other than Fast.
class EulerTweener final : public TransformTweener {
public:
    EulerTweener(Transform& t, bool local, Vec3 endDeg, RotateMode mode, double duration)
        : TransformTweener(t, duration), local_(local), mode_(mode), end_(endDeg) {}

protected:
    bool Capture() override {
        Transform* t = Tr();
        if (!t) return false;
        from_ = local_ ? t->LocalEulerAngles() : t->EulerAngles();
        // A relative end is added without wrapping, so 720 means two full turns. Fast takes the
        // shorter way on each axis: from 350 to 10 the difference of -340 wraps to 20, and to_
        // becomes 370. The last write then puts 10 on the transform.
        if (relative_) to_ = from_ + end_;
        else if (mode_ == RotateMode::Fast)
            to_ = from_ + Vec3{Wrap180(end_.x - from_.x), Wrap180(end_.y - from_.y), Wrap180(end_.z - from_.z)};
        else to_ = end_;
        return true;
    }
    double Distance() const override { return Gap(from_, to_); }
    bool Write(double q) override {
        Transform* t = Tr();
        if (!t) return false;
        double e = Eased(q);
        // The short way lands on the angles asked for, not on their wrapped twin.
        Vec3 v = (e == 1 && !relative_ && mode_ == RotateMode::Fast) ? end_ : Lerp(from_, to_, e);
        if (local_) t->SetLocalEulerAngles(v);
        else t->SetEulerAngles(v);
        return true;
    }

private:
    bool local_;
    RotateMode mode_;
    Vec3 end_, from_, to_;
};

class LookAtTweener final : public TransformTweener {
public:
    LookAtTweener(Transform& t, Vec3 point, Vec3 up, double duration)
        : TransformTweener(t, duration), point_(point), up_(up) {}
    void SetRelative(bool) override {}

protected:
    bool Capture() override {
        Transform* t = Tr();
        if (!t) return false;
        from_ = t->Rotation();
        // The direction is taken from where the object stands as the span begins. If it moves
        // meanwhile, it still turns to the direction seen then.
        Vec3 dir = point_ - t->Position();
        // Closer than a millionth of a unit there is no direction to look in, so the rotation is
        // kept as it is.
        to_ = dir.SqrLength() < 1e-12f ? from_ : Quat::LookRotation(dir, up_);
        return true;
    }
    double Distance() const override { return Quat::Angle(from_, to_); }
    bool Write(double q) override {
        Transform* t = Tr();
        if (!t) return false;
        double e = Eased(q);
        t->SetRotation(e == 0 ? from_ : e == 1 ? to_ : Quat::Slerp(from_, to_, static_cast<float>(e)));
        return true;
    }

private:
    Vec3 point_, up_;
    Quat from_, to_;
};

// The ground point follows the ease; the arcs ride on it in linear time, each a parabola 4f(1 - f) that
// rises the first half of its jump and falls the second.
class JumpTweener final : public TransformTweener {
public:
    JumpTweener(Transform& t, bool local, Vec3 end, float height, int jumps, double duration)
        : TransformTweener(t, duration), local_(local), end_(end), height_(height), jumps_(std::max(1, jumps)) {}

protected:
    bool Capture() override {
        Transform* t = Tr();
        if (!t) return false;
        from_ = local_ ? t->LocalPosition() : t->Position();
        to_ = relative_ ? from_ + end_ : end_;
        return true;
    }
    double Distance() const override { return Gap(from_, to_); }
    bool Write(double q) override {
        Transform* t = Tr();
        if (!t) return false;
        Vec3 p = Lerp(from_, to_, Eased(q));
        // At both ends the arc is left out altogether, so the object lands exactly on from_ or
        // to_.
        if (q > 0 && q < 1) {
            // With 2 jumps, q = 0.25 gives f = 0.5, the top of the first arc, where 4 * 0.5 * 0.5
            // = 1 lifts by the full height. At q = 0.5 f wraps to 0 and the object touches the
            // ground between the jumps.
            double f = q * jumps_;
            f -= std::floor(f);
            p.y += static_cast<float>(height_ * 4 * f * (1 - f));
        }
        if (local_) t->SetLocalPosition(p);
        else t->SetPosition(p);
        return true;
    }

private:
    bool local_;
    Vec3 end_, from_, to_;
    float height_;
    int jumps_;
};

// Moves along the path by length and not by segment. Capture measures the curve into a table of
// cumulative lengths, Write turns eased progress into a distance, and At finds the point there, so
// the speed stays about even however far apart the waypoints lie.
class PathTweener final : public TransformTweener {
public:
    // A straight segment is exact between its two ends and needs one sample; a curve gets closer
    // to an even speed with more of them.
    PathTweener(Transform& t, bool local, std::vector<Vec3> waypoints, PathType type, int resolution,
                double duration)
        : TransformTweener(t, duration), local_(local), type_(type),
          resolution_(type == PathType::Linear ? 1 : std::max(1, resolution)), waypoints_(std::move(waypoints)) {}

protected:
    bool Capture() override {
        Transform* t = Tr();
        if (!t) return false;
        Vec3 start = local_ ? t->LocalPosition() : t->Position();
        points_.clear();
        points_.push_back(start);
        // Relative waypoints are each measured from the start point, not from the waypoint before.
        for (Vec3 w : waypoints_) points_.push_back(relative_ ? start + w : w);
        // Cumulative length at each sample; sample m lies on segment m / resolution.
        lengths_.assign(1, 0.0);
        Vec3 prev = start;
        size_t segments = points_.size() - 1;
        for (size_t s = 0; s < segments; ++s)
            for (int j = 1; j <= resolution_; ++j) {
                // Three waypoints at a resolution of 10 give 3 segments and, with the leading
                // zero, 31 entries in lengths_.
                Vec3 p = Eval(s, static_cast<double>(j) / resolution_);
                lengths_.push_back(lengths_.back() + Gap(prev, p));
                prev = p;
            }
        return true;
    }
    double Distance() const override { return lengths_.empty() ? 0 : lengths_.back(); }
    bool Write(double q) override {
        Transform* t = Tr();
        if (!t) return false;
        // A back ease leaves the range 0 to 1, but there is no path before the first point or
        // after the last, so the object waits at the end.
        double e = std::clamp(Eased(q), 0.0, 1.0);
        Vec3 p = e >= 1 ? points_.back() : e <= 0 ? points_.front() : At(e * lengths_.back());
        if (local_) t->SetLocalPosition(p);
        else t->SetPosition(p);
        return true;
    }

private:
    // Point at `distance` along the path (by the sample table, then on the curve itself).
    Vec3 At(double distance) const {
        size_t segments = points_.size() - 1;
        if (segments == 0) return points_.front();
        // upper_bound finds the first sample beyond the distance, and the one before it opens the
        // interval. With lengths 0, 2, 5 and a distance of 3, m is 1 and frac is 1/3; at
        // resolution 1, u is 1.33, a third of the way through segment 1.
        auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
        size_t m = static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - lengths_.begin()) - 1));
        if (m + 1 >= lengths_.size()) return points_.back();
        double span = lengths_[m + 1] - lengths_[m];
        double frac = span > 0 ? (distance - lengths_[m]) / span : 0;
        double u = (static_cast<double>(m) + frac) / resolution_;
        // Rounding may bring u up to the number of segments; the last segment is then evaluated at
        // its end and points_ is not read past its last entry.
        size_t s = std::min(static_cast<size_t>(u), segments - 1);
        return Eval(s, u - static_cast<double>(s));
    }

    // Gives the point at t, from 0 to 1, on segment s, which runs from points_[s] to points_[s +
    // 1]. A curved segment also looks at the points before and after; at an open end, with p1 = 0
    // and p2 = 10, the mirrored neighbour is -10.
    Vec3 Eval(size_t s, double t) const {
        const Vec3& p1 = points_[s];
        const Vec3& p2 = points_[s + 1];
        if (type_ == PathType::Linear) return Lerp(p1, p2, t);
        // Uniform Catmull-Rom; the open ends are mirrored so the curve starts and ends on its points.
        Vec3 p0 = s > 0 ? points_[s - 1] : p1 * 2.0f - p2;
        Vec3 p3 = s + 2 < points_.size() ? points_[s + 2] : p2 * 2.0f - p1;
        float f = static_cast<float>(t), f2 = f * f, f3 = f2 * f;
        return (p1 * 2.0f + (p2 - p0) * f + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * f2 +
                (p1 * 3.0f - p0 - p2 * 3.0f + p3) * f3) *
               0.5f;
    }

    bool local_;
    PathType type_;
    int resolution_;
    std::vector<Vec3> waypoints_;
    std::vector<Vec3> points_;      // the start, then the waypoints
    std::vector<double> lengths_;   // cumulative length per sample
};

// Anchored shake: a chain of random offsets, straight-line between them, first and last at zero.
class ShakeTweener : public TimedTweener {
public:
    ShakeTweener(double duration, Vec3 strength, int vibrato, float randomness, bool fadeOut, uint64_t seed)
        : TimedTweener(duration), strength_(strength), vibrato_(std::max(1, vibrato)),
          randomness_(std::clamp(randomness, 0.0f, 180.0f)), fadeOut_(fadeOut), seed_(seed | 1) {}
    // A shake returns to where it began, so there is no distance to derive a duration from and no
    // end to make relative.
    void SetSpeedBased(bool) override {}
    void SetRelative(bool) override {}

protected:
    virtual bool ReadAnchor() = 0;
    virtual bool WriteOffset(Vec3 offset) = 0;

    bool Capture() override {
        if (!ReadAnchor()) return false;
        // The offsets are built once, together with the anchor. Further loops replay the same
        // shake, and a backward pass runs through the same chain in reverse.
        BuildOffsets();
        return true;
    }
    bool Write(double q) override {
        double e = std::clamp(Eased(q), 0.0, 1.0);
        size_t n = offsets_.size() - 1;
        // With 20 pieces and e = 0.33, x is 6.6, so the offset lies 0.6 of the way from entry 6 to
        // entry 7.
        double x = e * static_cast<double>(n);
        size_t k = static_cast<size_t>(x);
        // Reached at e = 1, where there is no next entry to blend with; a zero offset puts the
        // anchor back exactly.
        if (k >= n) return WriteOffset({});
        return WriteOffset(Lerp(offsets_[k], offsets_[k + 1], x - static_cast<double>(k)));
    }

private:
    void BuildOffsets() {
        // vibrato_ counts pieces per second: 10 over half a second makes 5. At least 2 are kept,
        // since with a single piece both ends would be zero and nothing would move.
        int n = std::max(2, static_cast<int>(std::lround(vibrato_ * duration_)));
        offsets_.assign(static_cast<size_t>(n) + 1, Vec3{});
        bool moves[3] = {strength_.x != 0, strength_.y != 0, strength_.z != 0};
        int axes = moves[0] + moves[1] + moves[2];
        // With no axis to move, the offsets stay zero. Going on would hang in randomUnit, whose
        // draws would be zero vectors and be refused forever.
        if (axes == 0) return;
        ShakeRandom rng{seed_};
        auto randomUnit = [&] {
            for (;;) {
                auto draw = [&](bool axisMoves) { return axisMoves ? static_cast<float>(rng.Signed()) : 0.0f; };
                // Braces evaluate their elements from left to right, so the draws happen in a
                // fixed order and a seed gives the same shake with each compiler. An axis that
                // does not move uses up no draw.
                Vec3 v{draw(moves[0]), draw(moves[1]), draw(moves[2])};
                float l = v.SqrLength();
                // Keeping just the points inside the unit sphere makes the directions even, where
                // the corners of the cube would be favoured. Very short vectors are refused
                // because normalising them would magnify rounding.
                if (l > 1e-4f && l <= 1) return v.Normalized();
            }
        };
        Vec3 dir = randomUnit();
        for (int k = 1; k < n; ++k) {
            if (k > 1) {
                // Roughly back the other way, turned by up to `randomness` degrees.
                dir = -dir;
                float angle = static_cast<float>(rng.Signed() * randomness_);
                // With two moving axes the turn is about the third, which keeps the direction in
                // their plane. With a single axis there is no turn and the offset just changes
                // sides.
                if (axes == 2) {
                    Vec3 axis{moves[0] ? 0.0f : 1.0f, moves[1] ? 0.0f : 1.0f, moves[2] ? 0.0f : 1.0f};
                    dir = (Quat::AngleAxis(angle, axis) * dir).Normalized();
                } else if (axes == 3) {
                    // The cross product is perpendicular to dir, so the turn has its full effect,
                    // towards a random side. When both directions are nearly parallel it is close
                    // to zero and the turn is skipped.
                    Vec3 axis = Vec3::Cross(dir, randomUnit());
                    if (axis.SqrLength() > 1e-8f) dir = (Quat::AngleAxis(angle, axis) * dir).Normalized();
                }
            }
            // With fading and 5 pieces, the offsets at k = 1 to 4 are scaled by 0.8, 0.6, 0.4 and
            // 0.2.
            float amp = fadeOut_ ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
            offsets_[static_cast<size_t>(k)] = Vec3::Scale(dir, strength_) * amp;
        }
    }

    Vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    uint64_t seed_;
    std::vector<Vec3> offsets_;
};

enum class ShakeKind { Position, Rotation, Scale };

class TransformShakeTweener final : public ShakeTweener {
public:
    TransformShakeTweener(Transform& t, ShakeKind kind, double duration, Vec3 strength, int vibrato, float randomness,
                          bool fadeOut, uint64_t seed)
        : ShakeTweener(duration, strength, vibrato, randomness, fadeOut, seed), kind_(kind) {
        target_ = TweenTarget::Of(t.gameObject().Id());
    }

protected:
    Transform* Tr() const {
        Object* o = target_.Resolve();
        return o ? &static_cast<GameObject*>(o)->transform : nullptr;
    }
    bool ReadAnchor() override {
        Transform* t = Tr();
        if (!t) return false;
        // Writes put down the anchor plus an offset and do not add to the current value, so
        // nothing accumulates over the shake. It also means that other changes to the same
        // property are overwritten while the shake runs.
        anchorVec_ = kind_ == ShakeKind::Scale ? t->LocalScale() : t->LocalPosition();
        anchorRot_ = t->LocalRotation();
        return true;
    }
    bool WriteOffset(Vec3 o) override {
        Transform* t = Tr();
        if (!t) return false;
        switch (kind_) {
            case ShakeKind::Position: t->SetLocalPosition(anchorVec_ + o); break;
            case ShakeKind::Scale: t->SetLocalScale(anchorVec_ + o); break;
            // For rotation the offset is read as three Euler angles applied on top of the anchor
            // rotation.
            case ShakeKind::Rotation: t->SetLocalRotation(anchorRot_ * Quat::Euler(o)); break;
        }
        return true;
    }

private:
    ShakeKind kind_;
    Vec3 anchorVec_;
    Quat anchorRot_;
};

class AccessorShakeTweener final : public ShakeTweener {
public:
    AccessorShakeTweener(ObjectId target, std::function<Vec3()> get, std::function<void(Vec3)> set, double duration,
                         Vec3 strength, int vibrato, float randomness, bool fadeOut, uint64_t seed)
        : ShakeTweener(duration, strength, vibrato, randomness, fadeOut, seed), get_(std::move(get)),
          set_(std::move(set)) {
        target_ = TweenTarget::Of(target);
    }

protected:
    bool ReadAnchor() override {
        if (!TargetAlive() || !CanCall()) return false;
        anchor_ = get_();
        return true;
    }
    bool WriteOffset(Vec3 o) override {
        if (!TargetAlive() || !CanCall()) return false;
        set_(anchor_ + o);
        return true;
    }

private:
    std::function<Vec3()> get_;
    std::function<void(Vec3)> set_;
    Vec3 anchor_;
};

TweenRunner& Runner() { return Engine::Current().GetSystem<TweenRunner>(); }
// Returns null when there is no current engine. Handles and the static kill and query calls use
// this one, so they do nothing after the engine has gone; making a tween goes through Runner.
TweenRunner* FindRunner() { return Engine::HasCurrent() ? Engine::Current().FindSystem<TweenRunner>() : nullptr; }
}  // namespace

// ---------------------------------------------------------------- TweenHandle

TweenHandle::TweenHandle(Tween* tween) : id_(tween ? tween->Id() : TweenId{}) {}

// A handle holds just an id, which is looked up at each use. Once the tween has ended or been
// moved into a sequence this gives null, and the handle's control methods then do nothing.
Tween* TweenHandle::Get() const {
    if (id_.IsNull()) return nullptr;
    TweenRunner* r = FindRunner();
    return r ? r->Find(id_) : nullptr;
}

bool TweenHandle::IsPlaying() const {
    Tween* t = Get();
    return t && t->IsPlaying();
}
void TweenHandle::Kill(bool complete) {
    if (Tween* t = Get()) t->Kill(complete);
}
void TweenHandle::Complete() {
    if (Tween* t = Get()) t->Complete();
}
void TweenHandle::Restart(bool includeDelay) {
    if (Tween* t = Get()) t->Restart(includeDelay);
}
void TweenHandle::Pause() {
    if (Tween* t = Get()) t->Pause();
}
void TweenHandle::Play() {
    if (Tween* t = Get()) t->Play();
}

// ---------------------------------------------------------------- Tween: making

Tween::Tween() = default;
// Defined after Tweener and TweenStep because destroying the steps needs both types complete.
Tween::~Tween() = default;

TweenHandle Tween::Make(std::unique_ptr<Tweener> tweener) {
    Tween* t = Runner().Create();
    // Place does not pass settings on, and a new tweener starts out linear, so the default ease
    // that Create put on the tween is handed over here.
    tweener->SetEase(t->ease_);
    t->Place(std::move(tweener), 0);
    return t;
}

TweenHandle Tween::Move(Transform& t, Vec3 end, double d) {
    return Make(std::make_unique<VecTweener>(t, VecProp::Position, end, d));
}
TweenHandle Tween::LocalMove(Transform& t, Vec3 end, double d) {
    return Make(std::make_unique<VecTweener>(t, VecProp::LocalPosition, end, d));
}
TweenHandle Tween::MoveX(Transform& t, float end, double d) {
    return Make(std::make_unique<AxisTweener>(t, VecProp::Position, 0, end, d));
}
TweenHandle Tween::MoveY(Transform& t, float end, double d) {
    return Make(std::make_unique<AxisTweener>(t, VecProp::Position, 1, end, d));
}
TweenHandle Tween::MoveZ(Transform& t, float end, double d) {
    return Make(std::make_unique<AxisTweener>(t, VecProp::Position, 2, end, d));
}
TweenHandle Tween::LocalMoveX(Transform& t, float end, double d) {
    return Make(std::make_unique<AxisTweener>(t, VecProp::LocalPosition, 0, end, d));
}
TweenHandle Tween::LocalMoveY(Transform& t, float end, double d) {
    return Make(std::make_unique<AxisTweener>(t, VecProp::LocalPosition, 1, end, d));
}
TweenHandle Tween::LocalMoveZ(Transform& t, float end, double d) {
    return Make(std::make_unique<AxisTweener>(t, VecProp::LocalPosition, 2, end, d));
}
TweenHandle Tween::Jump(Transform& t, Vec3 end, float height, int jumps, double d) {
    return Make(std::make_unique<JumpTweener>(t, false, end, height, jumps, d));
}
TweenHandle Tween::LocalJump(Transform& t, Vec3 end, float height, int jumps, double d) {
    return Make(std::make_unique<JumpTweener>(t, true, end, height, jumps, d));
}
TweenHandle Tween::Path(Transform& t, std::vector<Vec3> waypoints, double d, PathType type, int resolution) {
    return Make(std::make_unique<PathTweener>(t, false, std::move(waypoints), type, resolution, d));
}
TweenHandle Tween::LocalPath(Transform& t, std::vector<Vec3> waypoints, double d, PathType type, int resolution) {
    return Make(std::make_unique<PathTweener>(t, true, std::move(waypoints), type, resolution, d));
}
TweenHandle Tween::Rotate(Transform& t, Quat end, double d) {
    return Make(std::make_unique<QuatTweener>(t, false, end, d));
}
TweenHandle Tween::LocalRotate(Transform& t, Quat end, double d) {
    return Make(std::make_unique<QuatTweener>(t, true, end, d));
}
TweenHandle Tween::Rotate(Transform& t, Vec3 endDeg, double d, RotateMode mode) {
    return Make(std::make_unique<EulerTweener>(t, false, endDeg, mode, d));
}
TweenHandle Tween::LocalRotate(Transform& t, Vec3 endDeg, double d, RotateMode mode) {
    return Make(std::make_unique<EulerTweener>(t, true, endDeg, mode, d));
}
TweenHandle Tween::LookAt(Transform& t, Vec3 worldPoint, double d, Vec3 up) {
    return Make(std::make_unique<LookAtTweener>(t, worldPoint, up, d));
}
TweenHandle Tween::Scale(Transform& t, Vec3 end, double d) {
    return Make(std::make_unique<VecTweener>(t, VecProp::LocalScale, end, d));
}
TweenHandle Tween::Scale(Transform& t, float end, double d) { return Scale(t, Vec3{end, end, end}, d); }
TweenHandle Tween::ScaleX(Transform& t, float end, double d) {
    return Make(std::make_unique<AxisTweener>(t, VecProp::LocalScale, 0, end, d));
}
TweenHandle Tween::ScaleY(Transform& t, float end, double d) {
    return Make(std::make_unique<AxisTweener>(t, VecProp::LocalScale, 1, end, d));
}
TweenHandle Tween::ScaleZ(Transform& t, float end, double d) {
    return Make(std::make_unique<AxisTweener>(t, VecProp::LocalScale, 2, end, d));
}

TweenHandle Tween::ShakePosition(Transform& t, double d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    // The seed is a counter in the runner, so a shake depends on the order in which shakes are
    // made and not on the game's random numbers.
    uint64_t seed = Runner().nextShakeSeed_++;
    // Linear replaces the runner's default ease, so that the pieces of the chain take equal time
    // and the shaking keeps an even pace.
    return Make(std::make_unique<TransformShakeTweener>(t, ShakeKind::Position, d, strength, vibrato, randomness,
                                                        fadeOut, seed))
        ->SetEase(Ease::Linear);
}
TweenHandle Tween::ShakeRotation(Transform& t, double d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    uint64_t seed = Runner().nextShakeSeed_++;
    return Make(std::make_unique<TransformShakeTweener>(t, ShakeKind::Rotation, d, strength, vibrato, randomness,
                                                        fadeOut, seed))
        ->SetEase(Ease::Linear);
}
TweenHandle Tween::ShakeScale(Transform& t, double d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    uint64_t seed = Runner().nextShakeSeed_++;
    return Make(std::make_unique<TransformShakeTweener>(t, ShakeKind::Scale, d, strength, vibrato, randomness, fadeOut,
                                                        seed))
        ->SetEase(Ease::Linear);
}
TweenHandle Tween::Shake(Handle<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set, double d,
                         Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    uint64_t seed = Runner().nextShakeSeed_++;
    return Make(std::make_unique<AccessorShakeTweener>(target.Id(), std::move(get), std::move(set), d, strength,
                                                       vibrato, randomness, fadeOut, seed))
        ->SetEase(Ease::Linear);
}

TweenHandle Tween::To(Handle<Object> target, std::function<float()> get, std::function<void(float)> set, float end,
                      double d) {
    return Make(std::make_unique<AccessorTweener<float>>(target.Id(), std::move(get), std::move(set), end, d));
}
TweenHandle Tween::To(Handle<Object> target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                      double d) {
    return Make(std::make_unique<AccessorTweener<Vec2>>(target.Id(), std::move(get), std::move(set), end, d));
}
TweenHandle Tween::To(Handle<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                      double d) {
    return Make(std::make_unique<AccessorTweener<Vec3>>(target.Id(), std::move(get), std::move(set), end, d));
}
TweenHandle Tween::To(Handle<Object> target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                      double d) {
    return Make(std::make_unique<AccessorTweener<Color>>(target.Id(), std::move(get), std::move(set), end, d));
}
TweenHandle Tween::ToAlpha(Handle<Object> target, std::function<Color()> get, std::function<void(Color)> set,
                           float endAlpha, double d) {
    return Make(std::make_unique<AlphaTweener>(target.Id(), std::move(get), std::move(set), endAlpha, d));
}

TweenHandle Tween::Count(int from, int to, double d, std::function<void(int)> onStep) {
    return Make(std::make_unique<CountTweener>(from, to, d, std::move(onStep)));
}
TweenHandle Tween::Float(float from, float to, double d, std::function<void(float)> onValue) {
    return Make(std::make_unique<FloatTweener>(from, to, d, std::move(onValue)));
}
TweenHandle Tween::DelayedCall(double delay, Callback callback) {
    // The wait is the tween's own delay and not an interval, so with loops it is spent once,
    // before the first pass.
    return Make(std::make_unique<CallbackTweener>(std::move(callback)))->SetDelay(delay);
}
// A tween without steps; Append, Join and Insert fill it before it first plays.
TweenHandle Tween::Sequence() { return Runner().Create(); }

int Tween::KillTweensOf(ObjectId target, bool complete) {
    TweenRunner* r = FindRunner();
    return r ? r->KillTweensOf(target, complete) : 0;
}
int Tween::KillAll(bool complete) {
    TweenRunner* r = FindRunner();
    return r ? r->KillAll(complete) : 0;
}
bool Tween::IsTweening(ObjectId target) {
    TweenRunner* r = FindRunner();
    return r && r->IsTweening(target);
}
void Tween::SetCapacity(int tweens, int sequences) { Runner().SetCapacity(tweens, sequences); }

// Brings the tween back to its defaults for reuse from spare_. A field added to Tween has to be
// reset here too, or its value will carry over into the next tween.
void Tween::Recycle() {
    // Moved out first: destroying user callbacks may run code that calls back into the runner.
    auto steps = std::move(steps_);
    // These locals are destroyed at the closing brace, when the tween is already blank, so code
    // run by their destructors finds no half-cleared state.
    auto onStart = std::move(onStart_), onUpdate = std::move(onUpdate_), onComplete = std::move(onComplete_);
    steps_.clear();
    targets_.clear();
    onStart_ = onUpdate_ = onComplete_ = nullptr;
    runner_ = nullptr;
    parent_ = nullptr;
    id_ = {};
    ease_ = Ease::OutQuad;
    loopType_ = LoopType::Restart;
    update_ = TweenUpdate::Scaled;
    delay_ = 0;
    timeScale_ = 1;
    lastPlaced_ = 0;
    loops_ = 1;
    firing_ = nullptr;
    segment_ = passesDone_ = 0;
    endAfterPass_ = -1;
    stepIndex_ = 0;
    delayElapsed_ = position_ = passStart_ = 0;
    reversed_ = passBegun_ = stepBegun_ = started_ = complete_ = paused_ = false;
    speedBased_ = relative_ = killed_ = advancing_ = false;
    pendingComplete_ = pendingKill_ = pendingRestart_ = false;
    pendingRestartDelay_ = true;
    autoKill_ = true;
}

void Tween::AddTarget(TweenTarget target) {
    // A tweener without an object, such as a count, adds nothing here, so the list holds just the
    // objects whose loss must end the tween.
    if (target.IsNull()) return;
    for (auto& t : targets_)
        if (t.id == target.id) return;
    targets_.push_back(target);
}

double Tween::StepLength(const TweenStep& step) const {
    double len = 0;
    // Tweeners at offsets 0 and 0.5 with lengths 1 and 2 make a step of 2.5 seconds.
    for (auto& tw : step.tweeners) len = std::max(len, tw->Offset() + tw->Length());
    return len;
}

double Tween::PassLength() const {
    double len = 0;
    for (auto& s : steps_) len += StepLength(s);
    return len;
}

// The room a nested tween takes in its sequence: a delay of 0.5 and three passes of 2 seconds make
// 6.5. An endless count would be taken as one pass.
double Tween::FullLength() const { return delay_ + PassLength() * std::max(1, loops_); }

// The delay is not included. An endless tween lasts forever unless its pass takes no time, which
// gives 0.
double Tween::Duration(bool includeLoops) const {
    double pass = PassLength();
    if (!includeLoops) return pass;
    if (loops_ < 0) return pass > 0 ? kInf : 0;
    return pass * loops_;
}

// Puts a tweener at `time` on the tween's timeline. After the end it gets a step of its own (with an
// interval before it if there is a gap); inside, it joins the step running at `time`, and when it reaches
// into later steps those are merged into that step with their offsets, so every item keeps its time.
void Tween::Place(std::unique_ptr<Tweener> tweener, double time) {
    time = std::max(0.0, time);
    tweener->SetOwner(this);
    AddTarget(tweener->Target());
    // Join starts its child at this time, whether a tween, an interval or a callback was placed
    // last.
    lastPlaced_ = time;

    size_t n = steps_.size();
    std::vector<double> starts(n);
    double end = 0;
    for (size_t i = 0; i < n; ++i) {
        starts[i] = end;
        end += StepLength(steps_[i]);
    }
    if (time >= end) {
        // With steps ending at 2 and a time of 3, an interval of 1 second fills the gap and the
        // tweener follows in a step of its own.
        if (time > end) {
            auto gap = std::make_unique<IntervalTweener>(time - end);
            gap->SetOwner(this);
            steps_.emplace_back();
            steps_.back().tweeners.push_back(std::move(gap));
        }
        steps_.emplace_back();
        steps_.back().tweeners.push_back(std::move(tweener));
        return;
    }
    // Take steps that start at 0 and 2 and end at 5, and a tweener of length 3 placed at 1. It
    // belongs to step 0 and runs until 4, so step 1 is merged in with its offsets raised by 2, and
    // the new tweener gets offset 1.
    size_t k = 0;
    while (k + 1 < n && starts[k + 1] <= time) ++k;
    size_t m = k;
    // The comparison with the next start is strict, so a tweener that ends just where the next
    // step begins does not pull that step in.
    double until = time + tweener->Length();
    while (m + 1 < n && starts[m + 1] < until) ++m;
    for (size_t j = k + 1; j <= m; ++j)
        for (auto& tw : steps_[j].tweeners) {
            tw->SetOffset(tw->Offset() + starts[j] - starts[k]);
            steps_[k].tweeners.push_back(std::move(tw));
        }
    // The steps after k up to m have given their tweeners away and are dropped. With m equal to k
    // the range is empty and nothing is erased.
    auto first = steps_.begin() + static_cast<std::ptrdiff_t>(k);
    steps_.erase(first + 1, first + static_cast<std::ptrdiff_t>(m - k + 1));
    tweener->SetOffset(time - starts[k]);
    steps_[k].tweeners.push_back(std::move(tweener));
}

bool Tween::CanBuild(const char* what) const {
    if (killed_) return false;
    // Placing a tweener can merge and erase steps, which would pull them from under the loops of
    // PlayFor and RunStep. Building is still possible while the delay runs, since started_ is set
    // at its end.
    if (advancing_ || started_) {
        Log::Error(std::string("Tween ") + what + ": the tween is already playing; build it before its first step");
        return false;
    }
    return true;
}

std::unique_ptr<Tween> Tween::TakeChild(TweenHandle handle, const char* what) {
    if (!CanBuild(what)) return nullptr;
    Tween* c = handle.Get();
    if (!c) {
        Log::Error(std::string("Tween ") + what + ": the tween to add has ended or was killed");
        return nullptr;
    }
    if (c == this || c->runner_ != runner_) {
        Log::Error(std::string("Tween ") + what + ": a tween cannot be added to itself");
        return nullptr;
    }
    // position_ also moves during the delay, so this catches a child whose delay has begun
    // although OnStart has not fired yet.
    if (c->started_ || c->position_ > 0 || c->advancing_) {
        Log::Error(std::string("Tween ") + what + ": the tween to add has already started");
        return nullptr;
    }
    // An endless child would keep its step from ending, and the sequence would not get past it.
    if (c->loops_ < 0) {
        Log::Warning(std::string("Tween ") + what + ": endless loops inside a sequence play once");
        c->loops_ = 1;
    }
    // A speed-based length is known only once the child captures its start value, but the times of
    // the items around it are fixed from its length now.
    if (c->speedBased_) {
        Log::Warning(std::string("Tween ") + what + ": speed-based timing is ignored inside a sequence");
        c->SetSpeedBased(false);
    }
    // From here on the child has no slot and no id: handles to it find nothing, the runner no
    // longer steps it, and it gets time only through the sequence.
    std::unique_ptr<Tween> owned = runner_->Detach(*c);
    owned->parent_ = this;
    // The sequence checks its own list before it calls user code, so it needs the child's objects
    // in it. The child's list already holds those of its own children, which carries them up
    // through deeper nesting.
    for (auto& t : owned->targets_) AddTarget(t);
    return owned;
}

// ---------------------------------------------------------------- Tween: settings

Tween* Tween::SetEase(Ease ease) {
    // Also reaches the tweeners placed so far. A nested tween ignores it, because NestedTweener
    // keeps the empty SetEase, so children of a sequence keep their own eases.
    ease_ = ease;
    for (auto& s : steps_)
        for (auto& tw : s.tweeners) tw->SetEase(ease);
    return this;
}

Tween* Tween::SetDelay(double seconds) {
    delay_ = std::max(0.0, seconds);
    return this;
}

Tween* Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1; 0 is raised to 1, so a tween plays at
    // least one pass.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return this;
}

Tween* Tween::SetSpeedBased(bool speedBased) {
    speedBased_ = speedBased;
    for (auto& s : steps_)
        for (auto& tw : s.tweeners) tw->SetSpeedBased(speedBased);
    return this;
}

Tween* Tween::SetRelative(bool relative) {
    relative_ = relative;
    for (auto& s : steps_)
        for (auto& tw : s.tweeners) tw->SetRelative(relative);
    return this;
}

Tween* Tween::SetUpdate(TweenUpdate update) {
    update_ = update;
    return this;
}

Tween* Tween::SetTimeScale(double scale) {
    // A negative scale would hand negative time to code that only counts forward; 0 holds the
    // tween still. The runner is the one place that applies it, so CustomStep and tweens inside a
    // sequence take their time unscaled by it.
    timeScale_ = std::max(0.0, scale);
    return this;
}

Tween* Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return this;
}

Tween* Tween::SetTarget(const Object& target) {
    // Ties the tween to an object which its tweeners need not animate: the tween ends when that
    // object goes, and KillTweensOf finds it by that id.
    AddTarget(TweenTarget::Of(target.Id()));
    return this;
}

bool Tween::CanSetCallback(const Callback& slot, const char* what) const {
    // Assigning to a std::function while it runs would destroy the callable being executed. Only
    // the running slot is refused, so OnUpdate may still set OnComplete.
    if (firing_ != &slot) return true;
    Log::Error(std::string("Tween ") + what + ": a callback cannot replace itself while it runs");
    return false;
}

Tween* Tween::OnStart(Callback callback) {
    if (CanSetCallback(onStart_, "OnStart")) onStart_ = std::move(callback);
    return this;
}
Tween* Tween::OnUpdate(Callback callback) {
    if (CanSetCallback(onUpdate_, "OnUpdate")) onUpdate_ = std::move(callback);
    return this;
}
Tween* Tween::OnComplete(Callback callback) {
    if (CanSetCallback(onComplete_, "OnComplete")) onComplete_ = std::move(callback);
    return this;
}

Tween* Tween::Append(TweenHandle child) {
    if (auto c = TakeChild(child, "Append")) Place(std::make_unique<NestedTweener>(std::move(c)), PassLength());
    return this;
}
Tween* Tween::Join(TweenHandle child) {
    // After appending tweens of 1 and 2 seconds the last placed time is 1, so a joined tween
    // starts together with the second.
    double at = lastPlaced_;
    if (auto c = TakeChild(child, "Join")) Place(std::make_unique<NestedTweener>(std::move(c)), at);
    return this;
}
Tween* Tween::Insert(double time, TweenHandle child) {
    if (auto c = TakeChild(child, "Insert")) Place(std::make_unique<NestedTweener>(std::move(c)), time);
    return this;
}
Tween* Tween::AppendInterval(double seconds) {
    // PassLength is the current end of the timeline, so the item opens a new step there.
    if (CanBuild("AppendInterval")) Place(std::make_unique<IntervalTweener>(seconds), PassLength());
    return this;
}
Tween* Tween::AppendCallback(Callback callback) {
    if (CanBuild("AppendCallback")) Place(std::make_unique<CallbackTweener>(std::move(callback)), PassLength());
    return this;
}
Tween* Tween::InsertCallback(double time, Callback callback) {
    if (CanBuild("InsertCallback")) Place(std::make_unique<CallbackTweener>(std::move(callback)), time);
    return this;
}

// ---------------------------------------------------------------- Tween: control

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete) {
        // From inside its own step (its final OnUpdate included) the completion waits until the step returns.
        if (advancing_) {
            // Both flags are set, and RunPending takes completion first, so the end values are
            // written before the tween is marked killed.
            pendingComplete_ = true;
            pendingKill_ = true;
            return;
        }
        // CompleteNow runs user callbacks and may mark this tween killed. The open scope puts off
        // Collect, so the members read after it still belong to this tween.
        TweenRunner::Busy busy(*runner_);
        CompleteNow();
        // CompleteNow marks the tween only when autoKill_ is set and it did complete; this covers
        // the other cases.
        if (!killed_) runner_->MarkKilled(*this);
        return;
    }
    // With no Busy scope open the tween is recycled, and perhaps deleted, before this call
    // returns, so nothing may touch it after this line.
    runner_->MarkKilled(*this);
}

void Tween::Complete() {
    if (killed_ || complete_) return;
    if (advancing_) {
        pendingComplete_ = true;
        return;
    }
    TweenRunner::Busy busy(*runner_);
    CompleteNow();
}

void Tween::CompleteNow() {
    if (killed_ || complete_) return;
    if (advancing_) {
        pendingComplete_ = true;
        return;
    }
    if (!TargetsAlive()) {
        LoseTarget();
        return;
    }
    // Lets an endless tween finish the pass it is in. segment_ counts the delay as 0, so in its
    // third pass it is 3 and the last pass gets index 2; during the delay the max gives index 0,
    // which is one full pass.
    if (loops_ < 0) endAfterPass_ = std::max<int64_t>(0, segment_ - 1);
    // With endless time PlayFor runs through what is left of the delay, steps and passes in order,
    // firing their callbacks on the way, and ends with OnComplete.
    double dt = kInf;
    Advance(dt);
    RunPending();
    if (complete_ && autoKill_ && !killed_) runner_->MarkKilled(*this);
}

void Tween::Restart(bool includeDelay) {
    if (killed_) return;
    if (advancing_) {
        pendingRestart_ = true;
        pendingRestartDelay_ = includeDelay;
        return;
    }
    TweenRunner::Busy busy(*runner_);
    RestartNow(includeDelay);
}

void Tween::RestartNow(bool includeDelay) {
    // Rewinding comes first because it writes through user setters, which may kill the tween; then
    // there is nothing left to restart.
    RewindValues();
    if (Stopped()) return;
    BeginPlay(false);
    paused_ = false;
    // Counting the delay as already spent makes the next advance go straight into the first pass.
    if (!includeDelay) delayElapsed_ = delay_;
}

Tween* Tween::Pause() {
    paused_ = true;
    return this;
}

Tween* Tween::Play() {
    paused_ = false;
    return this;
}

bool Tween::CustomStep(double dt) {
    if (killed_) return false;
    // Reached when one of the tween's own callbacks steps it again. A second walk over the same
    // steps would disturb the one in progress, so the call is refused, and the answer is true
    // since the tween is still playing.
    if (advancing_) {
        Log::Error("Tween CustomStep: called from inside the tween's own step");
        return true;
    }
    TweenRunner::Busy busy(*runner_);
    if (!TargetsAlive()) {
        LoseTarget();
        return false;
    }
    if (!complete_) Advance(dt);
    RunPending();
    // Read after RunPending, as a callback may have asked for a restart, which makes a finished
    // tween run again.
    bool running = !killed_ && !complete_;
    if (complete_ && autoKill_ && !killed_) runner_->MarkKilled(*this);
    return running;
}

void Tween::StepFromRunner(double dt) {
    // TweenRunner::Step has a Busy scope open around this call, so a kill in here marks the tween
    // and the members stay readable to the end.
    Advance(dt);
    RunPending();
    if (complete_ && autoKill_ && !killed_) runner_->MarkKilled(*this);
}

// Requests made by the tween's own callbacks while it stepped.
void Tween::RunPending() {
    // Completion comes before a kill, so that Kill with complete set leaves the end values, and a
    // restart comes last. Each flag is cleared before its action because the action runs callbacks
    // that may set it again; the loop then takes another turn.
    while (!killed_ && (pendingComplete_ || pendingKill_ || pendingRestart_)) {
        if (pendingComplete_) {
            pendingComplete_ = false;
            CompleteNow();
        } else if (pendingKill_) {
            pendingKill_ = false;
            runner_->MarkKilled(*this);
        } else {
            pendingRestart_ = false;
            RestartNow(pendingRestartDelay_);
        }
    }
}

// ---------------------------------------------------------------- Tween: playing

int64_t Tween::LoopLimit() const {
    // The number of passes to be played, or -1 while there is no end. Completing an endless tween
    // gives it a last pass and with that a limit.
    if (loops_ < 0) return endAfterPass_ >= 0 ? endAfterPass_ + 1 : -1;
    return loops_;
}

// segment_ numbers the parts of a play. Forward, with 2 loops, 0 is the delay, 1 and 2 are the
// passes, and 3 means ended. Reversed, 0 and 1 are the passes, 2 is the delay, and 3 again means
// ended.
bool Tween::InDelay() const { return reversed_ ? segment_ == LoopLimit() : segment_ == 0; }

bool Tween::PlayEnded() const {
    int64_t limit = LoopLimit();
    return limit >= 0 && segment_ > limit;
}

bool Tween::PassIsBackward() const {
    // pass is the index the pass has in forward play. Reversed with 3 yoyo loops, segment 0 is
    // pass 2, which forward play runs forward, so here it runs backward.
    int64_t pass = reversed_ ? LoopLimit() - 1 - segment_ : segment_ - 1;
    bool backward = loopType_ == LoopType::Yoyo && pass % 2 == 1;
    return reversed_ ? !backward : backward;
}

// Resets the play head and leaves settings, callbacks and captured start values alone. Clearing
// endAfterPass_ makes an endless tween that was completed loop without end again.
void Tween::BeginPlay(bool reversed) {
    reversed_ = reversed;
    segment_ = 0;
    passesDone_ = 0;
    endAfterPass_ = -1;
    stepIndex_ = 0;
    delayElapsed_ = 0;
    position_ = 0;
    passStart_ = 0;
    passBegun_ = stepBegun_ = false;
    started_ = false;
    complete_ = false;
}

void Tween::RewindValues() {
    // Goes from last to first, so where two tweeners change the same property the earlier one's
    // start value is written last and stands.
    for (size_t i = steps_.size(); i-- > 0;) {
        auto& tws = steps_[i].tweeners;
        for (size_t j = tws.size(); j-- > 0;) {
            tws[j]->Rewind();
            // Rewind may call a user setter, which can kill the tween or the sequence around it.
            if (Stopped()) return;
        }
    }
}

bool Tween::Advance(double& dt) {
    bool outer = advancing_;
    // Stays set through the callbacks fired in PlayFor. Kill with completion, Complete and Restart
    // see it and leave a pending flag for RunPending, so the steps do not change while they are
    // being walked.
    advancing_ = true;
    bool running = PlayFor(dt);
    advancing_ = outer;
    return running;
}

bool Tween::PlayFor(double& dt) {
    if (complete_ || Stopped()) return false;
    const double entry = position_;
    bool startedNow = false;
    // OnUpdate once per step that moved the tween (or started it), in forward play only.
    auto updated = [&] {
        if (reversed_ || !started_ || (position_ == entry && !startedNow)) return true;
        return Fire(onUpdate_);
    };
    for (;;) {
        if (Stopped()) return false;
        if (InDelay()) {
            // With a delay of 1, 0.8 elapsed and a dt of 0.5, the delay ends and the other 0.3
            // plays into the first pass within the same call.
            double need = delay_ - delayElapsed_;
            if (dt < need) {
                delayElapsed_ += dt;
                position_ += dt;
                dt = 0;
                return true;
            }
            dt -= need;
            position_ += need;
            delayElapsed_ = delay_;
            ++segment_;
            // Restart clears started_, so OnStart fires again for the new play. A reversed play
            // fires neither OnStart, OnUpdate nor OnComplete of this tween.
            if (!reversed_ && !started_) {
                started_ = true;
                startedNow = true;
                if (!Fire(onStart_)) return false;
            }
            continue;
        }
        if (PlayEnded()) {
            // Set before the callbacks run, so a Complete called from one of them has no effect. A
            // Restart called there waits as pending, and RunPending clears the flag before the
            // automatic kill is decided.
            complete_ = true;
            if (!reversed_) {
                // The last OnUpdate sees the end values. If it kills the tween, OnComplete stays
                // silent.
                if (!Fire(onUpdate_)) return false;
                Fire(onComplete_);
            }
            return false;
        }
        if (!passBegun_) {
            passBegun_ = true;
            stepIndex_ = 0;
            stepBegun_ = false;
            passStart_ = position_;
        }
        // A tween without steps comes here at once and finishes each pass in no time.
        if (stepIndex_ >= steps_.size()) {
            passBegun_ = false;
            ++segment_;
            ++passesDone_;
            // An endless tween whose loop takes no time plays one loop per step, not forever.
            if (LoopLimit() < 0 && position_ == passStart_) {
                // The rest of the frame's time is dropped, since a loop of zero length would not
                // use it up. A finite count needs no such stop because it runs out.
                dt = 0;
                return updated();
            }
            continue;
        }
        bool backward = PassIsBackward();
        TweenStep& step = steps_[backward ? steps_.size() - 1 - stepIndex_ : stepIndex_];
        if (!stepBegun_) {
            stepBegun_ = true;
            // Measured as the step begins, so speed-based tweeners that captured their start in an
            // earlier pass count with their real length.
            double len = StepLength(step);
            for (auto& tw : step.tweeners) tw->BeginPass(backward, len);
        }
        // True means that time ran out inside the step. False means that the step is over or the
        // tween was killed; in the first case the time left in dt goes on to the next step.
        if (RunStep(step, dt)) return updated();
        if (Stopped()) return false;
        stepBegun_ = false;
        ++stepIndex_;
    }
}

// Runs the tweeners of one step side by side. Time goes in chunks that end at the next event of any of
// them, so that events fire in time order even within one long frame; in each chunk the value tweeners
// go first and the callbacks after, so a callback sees the values of its own instant.
bool Tween::RunStep(TweenStep& step, double& dt) {
    auto& tws = step.tweeners;
    for (;;) {
        // With a callback due at 0.2, a move that ends at 1 and a dt of 0.5, the time goes in
        // chunks of 0.2 and 0.3, so the callback sees the object where it was at 0.2.
        double next = kInf;
        bool any = false;
        for (auto& tw : tws)
            if (!tw->Done()) {
                any = true;
                next = std::min(next, tw->TimeToEvent());
            }
        if (!any) return false;
        // An event due at this very instant is still handled with no time left, so a tweener of
        // zero length finishes in the frame that reaches it and not in the next.
        if (next > 0 && dt <= 0) return true;
        double chunk = std::min(next, dt);
        position_ += chunk;
        for (int callbacks = 0; callbacks < 2; ++callbacks)
            for (size_t i = 0; i < tws.size(); ++i) {
                Tweener& tw = *tws[i];
                if (tw.Done() || tw.IsCallback() != (callbacks == 1)) continue;
                // The tweeners run side by side, so each gets its own copy of the whole chunk and
                // what one leaves unused is not passed to another.
                double d = chunk;
                tw.Step(d);
                if (Stopped()) return false;
            }
        // Zero is set outright when the chunk takes all of dt, because subtracting infinity from
        // infinity would give NaN.
        dt = chunk >= dt ? 0 : dt - chunk;
    }
}

// NestedTweener passes this on to its sequence. It gives 0 wherever the next event is not known
// until the play head moves on, such as between two steps; the sequence then runs a chunk of no
// length, in which the child goes to its next step.
double Tween::TimeToEvent() const {
    if (complete_) return 0;
    if (InDelay()) return delay_ - delayElapsed_;
    if (PlayEnded() || !passBegun_ || stepIndex_ >= steps_.size() || !stepBegun_) return 0;
    const TweenStep& step = steps_[PassIsBackward() ? steps_.size() - 1 - stepIndex_ : stepIndex_];
    double next = kInf;
    for (auto& tw : step.tweeners)
        if (!tw->Done()) next = std::min(next, tw->TimeToEvent());
    return next == kInf ? 0 : next;
}

// ---------------------------------------------------------------- Tween: lifetime

Tween* Tween::Root() {
    Tween* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Tween::Stopped() const {
    // Killing a sequence marks the sequence and not the tweens inside it, so a nested tween has to
    // ask its ancestors as well.
    for (const Tween* t = this; t; t = t->parent_)
        if (t->killed_) return true;
    return false;
}

// A tween without targets counts as alive, so a plain count or delayed call plays until it ends or
// is killed.
bool Tween::TargetsAlive() const {
    for (auto& t : targets_)
        if (!t.Resolve()) return false;
    return true;
}

bool Tween::HasTarget(ObjectId id) const {
    for (auto& t : targets_)
        if (t.id == id) return true;
    return false;
}

bool Tween::Fire(const Callback& callback) {
    if (!callback) return !Stopped();
    // Checked right before the call because an earlier callback in the same step may have
    // destroyed one of the objects.
    if (!Root()->TargetsAlive()) {
        LoseTarget();
        return false;
    }
    const Callback* outer = firing_;
    firing_ = &callback;
    callback();
    firing_ = outer;
    // The callback may have killed this tween or the sequence around it; false tells the caller to
    // leave the steps at once.
    return !Stopped();
}

// Kills the outermost tween without completing it: no end values are written and OnComplete does
// not fire.
void Tween::LoseTarget() {
    Tween* root = Root();
    if (!root->killed_) root->runner_->MarkKilled(*root);
}

// ---------------------------------------------------------------- TweenRunner

TweenRunner::TweenRunner() { slots_.emplace_back(); }

TweenRunner::~TweenRunner() {
    // Destroying the tweens also destroys user callables, whose destructors may call back in.
    // closing_ makes the bulk kills return at once, and together with the raised count it keeps
    // Collect from touching slots that are being cleared.
    closing_ = true;
    ++busy_;
    slots_.clear();
    spare_.clear();
}

TweenRunner::Busy::~Busy() {
    // Busy scopes may nest, and the one that closes last does the collecting.
    if (--runner_.busy_ == 0) runner_.Collect();
}

void TweenRunner::Step(Phase phase, double scaledDt, double unscaledDt) {
    if (phase != Phase::Tweens) return;
    Busy busy(*this);
    // Tweens made during this walk start in the next frame.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        // Looked up by index in each turn because a callback may make tweens and so move the
        // storage of slots_ and order_. The tween itself stays at its address. A slot is empty
        // here when its tween has been taken into a sequence.
        Tween* t = slots_[order_[i]].tween.get();
        if (!t || t->killed_) continue;
        // Comes before the test for paused and manual tweens, so these are dropped too when their
        // object has gone.
        if (!t->TargetsAlive()) {
            MarkKilled(*t);
            continue;
        }
        if (t->paused_ || t->complete_ || t->update_ == TweenUpdate::Manual) continue;
        double dt = (t->update_ == TweenUpdate::Unscaled ? unscaledDt : scaledDt) * t->timeScale_;
        t->StepFromRunner(dt);
    }
}

void TweenRunner::SetCapacity(int tweens, int sequences) {
    size_t n = static_cast<size_t>(std::max(0, tweens)) + static_cast<size_t>(std::max(0, sequences));
    // One more than asked for, because slot 0 is a placeholder that is not given to a tween.
    slots_.reserve(n + 1);
    order_.reserve(n);
    freeSlots_.reserve(n);
    dead_.reserve(n);
    // The number of spares kept can grow and does not shrink. The loop then makes tweens until
    // live and spare ones together reach n, so that many can be in use without a new Tween being
    // allocated.
    keepSpare_ = std::max(keepSpare_, n);
    while (spare_.size() + static_cast<size_t>(live_) < n) spare_.push_back(std::unique_ptr<Tween>(new Tween()));
}

Tween* TweenRunner::Create() {
    std::unique_ptr<Tween> t;
    if (!spare_.empty()) {
        t = std::move(spare_.back());
        spare_.pop_back();
    } else {
        t.reset(new Tween());
    }
    uint32_t index;
    if (!freeSlots_.empty()) {
        // A reused slot is told apart by its serial: the new tween gets a fresh one, so an old
        // handle with the same index finds nothing.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Tween* raw = t.get();
    raw->runner_ = this;
    raw->id_ = {index, nextTweenSerial++};
    raw->ease_ = defaultEase_;
    slots_[index].tween = std::move(t);
    slots_[index].serial = raw->id_.serial;
    // Tweens step in the order they were made. Slot numbers could not give that order, as freed
    // ones are used again.
    order_.push_back(index);
    ++live_;
    return raw;
}

Tween* TweenRunner::Find(TweenId id) const {
    if (id.IsNull() || id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    // A killed tween has its serial set to 0 at once, so it cannot be found even while it still
    // waits in its slot for Collect.
    return s.serial == id.serial && s.tween ? s.tween.get() : nullptr;
}

void TweenRunner::MarkKilled(Tween& t) {
    if (t.killed_) return;
    t.killed_ = true;
    // Cuts off the handles now, while the object itself lives on until Collect. The code that is
    // stepping it can still read it and see killed_.
    slots_[t.id_.index].serial = 0;
    dead_.push_back(t.id_.index);
    --live_;
    if (busy_ == 0) Collect();
}

std::unique_ptr<Tween> TweenRunner::Detach(Tween& t) {
    uint32_t index = t.id_.index;
    std::unique_ptr<Tween> owned = std::move(slots_[index].tween);
    slots_[index].serial = 0;
    // The empty slot waits in dead_ like that of a killed tween, so that its index leaves order_
    // before it can be handed out again.
    dead_.push_back(index);
    --live_;
    owned->id_ = {};
    if (busy_ == 0) Collect();
    return owned;
}

void TweenRunner::Collect() {
    if (dead_.empty() || closing_) return;
    // Recycle destroys user callables, and code in their destructors may kill further tweens. With
    // the count raised these just join dead_, and the loop takes them as its next batch instead of
    // entering Collect again.
    ++busy_;
    while (!dead_.empty()) {
        std::vector<uint32_t> batch;
        batch.swap(dead_);
        // order_ is cleared of these indices before they become free; otherwise a reused slot
        // would stand in it twice and its tween would be stepped twice a frame.
        std::erase_if(order_, [&](uint32_t i) { return !slots_[i].tween || slots_[i].tween->killed_; });
        for (uint32_t index : batch) {
            // Moved out first because Recycle may lead to new tweens, which can use this slot or
            // make slots_ grow.
            std::unique_ptr<Tween> t = std::move(slots_[index].tween);
            slots_[index].serial = 0;
            freeSlots_.push_back(index);
            if (!t) continue;
            t->Recycle();
            // Beyond keepSpare_ the tween is deleted as t goes out of scope.
            if (spare_.size() < keepSpare_) spare_.push_back(std::move(t));
        }
    }
    --busy_;
}

int TweenRunner::KillTweensOf(ObjectId target, bool complete) {
    if (closing_ || target.IsNull()) return 0;
    Busy busy(*this);
    // Ids are gathered before anything is killed, because completing a tween runs callbacks that
    // may make or kill others. Those made meanwhile are left alone, and those already gone are
    // passed over by Find and not counted.
    std::vector<TweenId> ids;
    for (uint32_t i : order_) {
        Tween* t = slots_[i].tween.get();
        if (t && !t->killed_ && t->HasTarget(target)) ids.push_back(t->id_);
    }
    int killed = 0;
    for (TweenId id : ids)
        if (Tween* t = Find(id)) {
            t->Kill(complete);
            ++killed;
        }
    return killed;
}

int TweenRunner::KillAll(bool complete) {
    if (closing_) return 0;
    Busy busy(*this);
    // Gathered first for the same reason as in KillTweensOf: the callbacks of a completed tween
    // can change order_ during the walk.
    std::vector<TweenId> ids;
    for (uint32_t i : order_) {
        Tween* t = slots_[i].tween.get();
        if (t && !t->killed_) ids.push_back(t->id_);
    }
    int killed = 0;
    for (TweenId id : ids)
        if (Tween* t = Find(id)) {
            t->Kill(complete);
            ++killed;
        }
    return killed;
}

bool TweenRunner::IsTweening(ObjectId target) const {
    for (uint32_t i : order_) {
        const Tween* t = slots_[i].tween.get();
        // A paused tween counts, as does a sequence with a child on the target. One that has
        // completed but is kept for a restart does not.
        if (t && !t->killed_ && !t->complete_ && t->HasTarget(target)) return true;
    }
    return false;
}
