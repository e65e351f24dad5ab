#pragma once
// Resumable routines as C++20 coroutines:
//     Routine LoadRoutine() { co_await WaitForSeconds(3); while (!done) co_await NextFrame(); }
//     StartRoutine(LoadRoutine());
// A routine runs at once up to its first wait, then resumes in the routine phase of a later frame. It ends
// when its component's object is deactivated or destroyed; its frame is destroyed without resuming.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

// Wait for seconds of scaled game time (stands still at time scale 0).
struct WaitForSeconds { double seconds; };
// Wait for seconds of unscaled time.
struct WaitForSecondsRealtime { double seconds; };
// Wait until the next frame's routine phase.
struct NextFrame {};
// Wait until the predicate holds (tested once per frame).
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

class Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Scaled, Unscaled, Frame, Until, Child };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double until = 0;
        int64_t frame = 0;
        std::function<bool()> condition;
        std::unique_ptr<Routine> child;

        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool ready = false;  // a nested routine that ended at once does not wait
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        // Runs a nested routine to its end before going on.
        Awaiter await_transform(Routine child);
    };

    Routine() = default;
    explicit Routine(HandleType h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Resumes if its wait is over; returns whether the routine has ended.
    bool Tick(double time, double unscaledTime, int64_t frame);
    // Runs up to the first wait (called when the routine is started).
    void Begin(int64_t frame);

private:
    HandleType handle_{};
};
