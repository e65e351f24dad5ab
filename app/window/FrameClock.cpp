/*
 * Turns the wall time between frames into whole fixed steps and carries the remainder in owed_;
 * WaitBeforeNextFrame measures from the frame start that Advance recorded.
 */
#include "app/window/FrameClock.h"

#include <algorithm>

FrameClock::FrameClock(double step, double maxCatchUp) : step_(step > 0 ? step : 1.0 / 60.0), maxCatchUp_(std::max(step_, maxCatchUp)) {}

int FrameClock::Advance(double now) {
    if (!started_) {
        started_ = true;
        last_ = now;
        return 0;
    }
    double passed = std::max(0.0, now - last_);
    last_ = now;
    if (passed > maxCatchUp_) {
        dropped_ += passed - maxCatchUp_;
        passed = maxCatchUp_;
    }
    owed_ += passed;
    // A hair under a whole step still counts: wall timers jitter around a 60 Hz display's period.
    const double tolerance = step_ * 1e-3;
    int steps = static_cast<int>((owed_ + tolerance) / step_);
    // The tolerance can grant a step that is not quite owed, which would leave a tiny negative
    // remainder, hence the floor at zero.
    owed_ = std::max(0.0, owed_ - steps * step_);
    return steps;
}

double FrameClock::WaitBeforeNextFrame(double now, int targetFps) const {
    if (targetFps <= 0 || !started_) return 0;
    return std::max(0.0, last_ + 1.0 / targetFps - now);
}
