// The window's frame pacing with the wall clock's readings made up: whole fixed steps as time passes, the
// rest carried to the next frame, a hitch clamped, and the wait that holds frames to a target rate.

#include <gtest/gtest.h>

#include <vector>

#include "app/window/FrameClock.h"

namespace {
constexpr double kStep = 1.0 / 60.0;

TEST(FrameClockTest, FirstFrameStartsTheClockWithoutSteps) {
    FrameClock clock(kStep);
    EXPECT_EQ(clock.Advance(123.0), 0);
    EXPECT_EQ(clock.Advance(123.0 + kStep), 1);
}

struct PaceCase {
    const char* name;
    double framePeriod;  // wall seconds between frames
    int frames;
    int expectedSteps;
};

class FrameClockPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FrameClockPace, GameTimeFollowsTheWallClock) {
    const PaceCase& c = GetParam();
    FrameClock clock(kStep);
    clock.Advance(0);
    int steps = 0;
    for (int i = 1; i <= c.frames; ++i) steps += clock.Advance(i * c.framePeriod);
    EXPECT_EQ(steps, c.expectedSteps);
    // What was not stepped is less than one step, so the game never runs ahead of the wall clock.
    EXPECT_GE(clock.Leftover(), 0.0);
    EXPECT_LT(clock.Leftover(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Displays, FrameClockPace,
                         ::testing::Values(PaceCase{"display60", 1.0 / 60.0, 600, 600},
                                           PaceCase{"display144", 1.0 / 144.0, 1440, 600},
                                           PaceCase{"display30", 1.0 / 30.0, 300, 600},
                                           PaceCase{"display50", 1.0 / 50.0, 500, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameClockTest, AFastDisplayRunsAStepOnlyEveryFewFrames) {
    FrameClock clock(kStep);
    clock.Advance(0);
    std::vector<int> perFrame;
    for (int i = 1; i <= 12; ++i) perFrame.push_back(clock.Advance(i / 240.0));
    // Four frames of a 240 Hz display make one step.
    EXPECT_EQ(perFrame, (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(FrameClockTest, ALongHitchIsClampedAndCounted) {
    FrameClock clock(kStep, 0.25);
    clock.Advance(10.0);
    EXPECT_EQ(clock.Advance(13.0), 15);  // three seconds stalled: a quarter second of steps
    EXPECT_NEAR(clock.DroppedSeconds(), 2.75, 1e-9);
    EXPECT_EQ(clock.Advance(13.0 + kStep), 1);  // and then on as before
}

TEST(FrameClockTest, AClockThatGoesBackRunsNoSteps) {
    FrameClock clock(kStep);
    clock.Advance(5.0);
    EXPECT_EQ(clock.Advance(4.0), 0);
    EXPECT_EQ(clock.Advance(4.0 + kStep), 1);
}

TEST(FrameClockTest, WaitsOutTheRestOfTheTargetFramePeriod) {
    FrameClock clock(kStep);
    EXPECT_EQ(clock.WaitBeforeNextFrame(0.0, 30), 0.0);  // not started
    clock.Advance(1.0);
    EXPECT_NEAR(clock.WaitBeforeNextFrame(1.01, 30), 1.0 / 30.0 - 0.01, 1e-12);
    EXPECT_EQ(clock.WaitBeforeNextFrame(1.05, 30), 0.0);  // the frame took longer than the period
    EXPECT_EQ(clock.WaitBeforeNextFrame(1.001, 0), 0.0);  // no cap
    EXPECT_EQ(clock.WaitBeforeNextFrame(1.001, -1), 0.0);
}
}  // namespace
