#pragma once
// Paces the window's frames on the wall clock: the game steps at the same fixed step as headless runs, as
// many steps per displayed frame as the wall time that passed holds (a long hitch counts as `maxCatchUp`
// seconds at most, so a stall slows the game instead of making it race), and frames are held back to the
// game's target frame rate. Times come in from outside, so it runs without a clock in tests.

class FrameClock {
public:
    explicit FrameClock(double step = 1.0 / 60.0, double maxCatchUp = 0.25);

    // The frame starts at wall time `now` (seconds, any origin, never going back): how many fixed steps to
    // run before drawing it. The first call starts the clock and runs none.
    int Advance(double now);

    // Seconds to wait after `now` before the next frame may start under `targetFps` (zero or less: no cap).
    double WaitBeforeNextFrame(double now, int targetFps) const;

    double Step() const { return step_; }
    // Wall time owed to steps not yet run, as a share of one step (0 to below 1).
    double Leftover() const { return owed_ / step_; }
    // Wall seconds that were dropped because a frame came later than maxCatchUp.
    double DroppedSeconds() const { return dropped_; }

private:
    double step_;
    double maxCatchUp_;
    bool started_ = false;
    double last_ = 0;       // when the last frame started
    double owed_ = 0;       // wall time not yet stepped
    double dropped_ = 0;
};
