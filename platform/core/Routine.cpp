/*
 * Runs coroutines that wait on time, frames, conditions or other routines. A co_await picks an
 * await_transform overload, which records the kind of wait and what ends it in the promise; Tick
 * later tests that record and resumes the body once it is met. Destroying a Routine in mid-wait
 * destroys its coroutine frame too.
 */
#include "platform/core/Routine.h"

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
// Absorbs rounding in the clock, so a deadline missed by a hair does not cost another frame.
constexpr double kTimeEpsilon = 1e-9;

void Arm(Routine::promise_type& p, Routine::WaitKind kind) {
    p.kind = kind;
    p.frame = Engine::HasCurrent() ? Engine::Current().FrameCount() : 0;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    Log::Error("a routine threw an exception");
    std::abort();
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    Arm(*this, WaitKind::Scaled);
    until = (Engine::HasCurrent() ? Engine::Current().Time() : 0) + w.seconds;
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    Arm(*this, WaitKind::Unscaled);
    until = (Engine::HasCurrent() ? Engine::Current().UnscaledTime() : 0) + w.seconds;
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    Arm(*this, WaitKind::Frame);
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    Arm(*this, WaitKind::Until);
    condition = std::move(w.condition);
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
    Arm(*this, WaitKind::Until);
    condition = [c = std::move(w.condition)] { return !c(); };
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine c) {
    Arm(*this, WaitKind::Child);
    child = std::make_unique<Routine>(std::move(c));
    // The child starts at once, inside the parent's co_await; if it finishes without waiting, the
    // wait is cleared here.
    child->Begin(frame);
    if (child->Done()) {
        kind = WaitKind::None;
        child.reset();
        return {true};
    }
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::Begin(int64_t) {
    if (handle_ && !handle_.done()) handle_.resume();
}

bool Routine::Tick(double time, double unscaledTime, int64_t frame) {
    if (Done()) return true;
    promise_type& p = handle_.promise();
    bool ready = false;
    switch (p.kind) {
        case WaitKind::None: ready = true; break;
        // The frame test makes even a zero-second wait last until a later frame.
        case WaitKind::Scaled: ready = frame > p.frame && time + kTimeEpsilon >= p.until; break;
        case WaitKind::Unscaled: ready = frame > p.frame && unscaledTime + kTimeEpsilon >= p.until; break;
        case WaitKind::Frame: ready = frame > p.frame; break;
        case WaitKind::Until: ready = p.condition(); break;
        case WaitKind::Child:
            // Ticks run down the chain of children, and a parent resumes in the same call in which
            // its child ends.
            ready = !p.child || p.child->Tick(time, unscaledTime, frame);
            break;
    }
    if (!ready) return false;
    // The old wait is cleared before resuming, because the body may reach its next co_await inside
    // resume() and record a new wait that must survive.
    p.kind = WaitKind::None;
    p.condition = nullptr;
    p.child.reset();
    handle_.resume();
    return handle_.done();
}
