// Delayed calls by name and resumable routines under time scale 0 and 1.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"

namespace {
// Records what ran: counters for the calls made by name, and a list of steps that shows how far
// each routine got and in which order.
class Timed : public Component {
    PLUMBURY_COMPONENT(Timed, Component)
public:
    int pings = 0;
    int pongs = 0;
    std::vector<std::string> steps;

    // Ties the strings given to Invoke to the methods. A name not bound here, such as
    // "NoSuchMethod", is refused when it is scheduled.
    static void RegisterMethods(MethodTable& t) {
        t.Bind("Ping", &Timed::Ping);
        t.Bind("Pong", &Timed::Pong);
    }
    void Ping() { ++pings; }
    // Schedules another call from inside a call that is being fired, which is what
    // InvokeFromAnInvokedCallWaitsAFrame needs.
    void Pong() { ++pongs; Invoke("Ping", 0); }

    // Writes a step after each wait, so the last entry tells which wait is still holding the
    // routine.
    Routine Waits(double scaled, double real) {
        steps.push_back("begin");
        co_await WaitForSeconds(scaled);
        steps.push_back("scaled");
        co_await WaitForSecondsRealtime(real);
        steps.push_back("real");
        co_await NextFrame();
        steps.push_back("frame");
    }
    // Takes a pointer so that the condition sees later changes; the bool must outlive the routine.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        steps.push_back("until");
    }
    // Goes on only once Inner has finished, so "inner" comes before "after inner".
    Routine Outer() {
        steps.push_back("outer");
        co_await Inner();
        steps.push_back("after inner");
    }
    Routine Inner() {
        co_await WaitForSeconds(0.5);
        steps.push_back("inner");
    }
};
PLUMBURY_REGISTER_COMPONENT(Timed)

// A subclass inherits its base's callable names.
class TimedChild : public Timed {
    // Binds no names of its own; "Ping" has to be found through Timed.
    PLUMBURY_COMPONENT(TimedChild, Timed)
};
PLUMBURY_REGISTER_COMPONENT(TimedChild)

class TimersTest : public ::testing::Test {
protected:
    // Must stay declared before `timed`, whose initializer uses it; members are initialized in the
    // order of declaration.
    Engine engine;
    Timed* timed = engine.CreateObject("t")->AddComponent<Timed>();
};

TEST_F(TimersTest, InvokeFiresAfterItsDelayOnce) {
    timed->Invoke("Ping", 1.0f);
    EXPECT_TRUE(timed->IsInvoking("Ping"));
    engine.StepSeconds(0.95);
    EXPECT_EQ(timed->pings, 0);
    // Brings the total to 1.05 seconds, just past the delay of 1.
    engine.StepSeconds(0.1);
    EXPECT_EQ(timed->pings, 1);
    EXPECT_FALSE(timed->IsInvoking("Ping"));
    engine.StepSeconds(2);
    EXPECT_EQ(timed->pings, 1);
}

TEST_F(TimersTest, RepeatingAndCancel) {
    timed->InvokeRepeating("Ping", 0.5f, 1.0f);
    engine.StepSeconds(2.55);  // 0.5, 1.5, 2.5
    EXPECT_EQ(timed->pings, 3);
    timed->CancelInvoke("Ping");
    // Runs to 5.55 seconds, past the times 3.5, 4.5 and 5.5 at which further calls would have
    // come.
    engine.StepSeconds(3);
    EXPECT_EQ(timed->pings, 3);
}

TEST_F(TimersTest, CancelAllStopsEveryName) {
    timed->Invoke("Ping", 1);
    timed->Invoke("Pong", 1);
    EXPECT_TRUE(timed->IsInvoking());
    timed->CancelInvoke();
    EXPECT_FALSE(timed->IsInvoking());
    engine.StepSeconds(2);
    EXPECT_EQ(timed->pings + timed->pongs, 0);
}

TEST_F(TimersTest, UnknownNameIsAnErrorWhenScheduled) {
    Log::SetQuiet(true);
    Log::ClearKept();
    timed->Invoke("NoSuchMethod", 0.1f);
    // Switched back before the checks, because a failed ASSERT leaves the test at once. The error
    // line is kept even while the log is quiet.
    Log::SetQuiet(false);
    EXPECT_FALSE(timed->IsInvoking());
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_NE(Log::ErrorLines()[0].find("NoSuchMethod"), std::string::npos);
    Log::ClearKept();
}

TEST_F(TimersTest, SubclassCallsInheritedNames) {
    auto* child = engine.CreateObject("c")->AddComponent<TimedChild>();
    child->Invoke("Ping", 0);
    engine.Step();
    EXPECT_EQ(child->pings, 1);
}

TEST_F(TimersTest, TimeScaleZeroHoldsScaledTimers) {
    // A paused game must not fire delayed calls or scaled waits, but real-time waits run on.
    engine.SetTimeScale(0);
    timed->Invoke("Ping", 0.5f);
    timed->StartRoutine(timed->Waits(0.5, 0.5));
    engine.StepSeconds(5);
    EXPECT_EQ(timed->pings, 0);
    EXPECT_EQ(timed->steps, (std::vector<std::string>{"begin"}));
    engine.SetTimeScale(1);
    // Enough for the 0.5 seconds of the delayed call and the scaled wait, but the real-time wait
    // begins only after that and has about 0.05 seconds behind it.
    engine.StepSeconds(0.55);
    EXPECT_EQ(timed->pings, 1);
    EXPECT_EQ(timed->steps, (std::vector<std::string>{"begin", "scaled"}));
    engine.SetTimeScale(0);
    // At time scale 0 the real-time wait still ends, and so does the wait for the next frame.
    engine.StepSeconds(0.6);
    EXPECT_EQ(timed->steps, (std::vector<std::string>{"begin", "scaled", "real", "frame"}));
}

TEST_F(TimersTest, InvokeFromAnInvokedCallWaitsAFrame) {
    // Zero-delay calls scheduled while firing must not loop inside one frame.
    timed->Invoke("Pong", 0);
    engine.Step();
    EXPECT_EQ(timed->pongs, 1);
    EXPECT_EQ(timed->pings, 0);
    engine.Step();
    EXPECT_EQ(timed->pings, 1);
}

TEST_F(TimersTest, RoutinesWaitUntilAndNest) {
    bool flag = false;
    timed->StartRoutine(timed->Until(&flag));
    timed->StartRoutine(timed->Outer());
    engine.StepSeconds(0.3);
    EXPECT_EQ(timed->steps, (std::vector<std::string>{"outer"}));
    flag = true;
    // The flag is seen on the first of these frames, while the nested wait ends about 0.2 seconds
    // in, hence "until" before "inner".
    engine.StepSeconds(0.3);
    EXPECT_EQ(timed->steps, (std::vector<std::string>{"outer", "until", "inner", "after inner"}));
}

TEST_F(TimersTest, RoutineEndsWhenObjectDeactivatedOrDestroyed) {
    timed->StartRoutine(timed->Waits(0.5, 0.5));
    timed->gameObject().SetActive(false);
    // Switching the object on again does not bring the routine back. "begin" is there because a
    // routine runs up to its first wait as soon as it is started.
    timed->gameObject().SetActive(true);
    engine.StepSeconds(2);
    EXPECT_EQ(timed->steps, (std::vector<std::string>{"begin"}));

    auto* other = engine.CreateObject("o")->AddComponent<Timed>();
    other->StartRoutine(other->Waits(0.5, 0.5));
    Destroy(&other->gameObject());
    engine.StepSeconds(2);  // ASan would flag a resumed frame of a dead component
}

TEST_F(TimersTest, InvokesKeepRunningOnInactiveObjects) {
    timed->Invoke("Ping", 0.2f);
    // Unlike a routine, a call already scheduled outlives the switching off of its object.
    timed->gameObject().SetActive(false);
    engine.StepSeconds(0.3);
    EXPECT_EQ(timed->pings, 1);
}

TEST_F(TimersTest, InvokeOnDestroyedComponentIsDropped) {
    timed->Invoke("Ping", 0.2f);
    // Taken before the destruction, since `timed` must not be followed afterwards.
    Handle<Timed> h(timed);
    Destroy(&timed->gameObject());
    engine.StepSeconds(0.5);
    EXPECT_FALSE(h.IsAlive());
}

TEST(RandomTest, RangesAndSeeding) {
    Engine engine(EngineOptions{.seed = 42});
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        // The upper bound is left out for integers, so the values are 3 to 6.
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        first.push_back(v);
        float f = Random::Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A range that is empty or turned round gives its first argument.
    EXPECT_EQ(Random::Range(9, 2), 9);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    // The seed the engine was started with, so the sequence begins again whatever was drawn in
    // between.
    Random::Seed(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Random::Range(3, 7), first[static_cast<size_t>(i)]);
        // Drawn and dropped to keep the same order of draws as in the first loop.
        Random::Value();
    }
}
}  // namespace
