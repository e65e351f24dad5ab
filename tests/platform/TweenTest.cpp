// Tweens: eases, sequences and their timing in long frames, loops, clocks, killing and completing, targets
// that die, and the value tweens the game uses (counts, jumps, paths, shakes, fades).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"

namespace {

// A component with a value that counts every write, alive or not (the counter outlives it).
int gaugeWrites = 0;

class TweenGauge : public Component {
    PLUMBURY_COMPONENT(TweenGauge, Component)
public:
    float level = 0;
    Color tint = Color::White();
    float Level() const { return level; }
    void SetLevel(float v) {
        level = v;
        ++gaugeWrites;
    }
    Color Tint() const { return tint; }
    void SetTint(Color c) { tint = c; }
};

// Destroys its target during Update, which runs before the tween phase of the same frame.
class TweenDoom : public Component {
    PLUMBURY_COMPONENT(TweenDoom, Component)
public:
    GameObject* victim = nullptr;

protected:
    void Update() override {
        if (victim) Engine::Current().Destroy(victim);
        victim = nullptr;
    }
};

float X(GameObject* o) { return o->transform.LocalPosition().x; }

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { gaugeWrites = 0; }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }

    Engine engine;
    GameObject* o = engine.CreateObject("x");
};

using SequenceTest = TweenTest;

// ---------------------------------------------------------------- eases

struct EaseCase {
    Ease ease;
    const char* name;
    double at[5];  // values of the closed form at t = 0, 0.25, 0.5, 0.75, 1
};

// From the textbook formulas (c1 = 1.70158, c2 = 1.525 c1, c3 = c1 + 1), evaluated independently.
const EaseCase kEaseCases[] = {
    {Ease::Linear, "Linear", {0, 0.25, 0.5, 0.75, 1}},
    {Ease::InQuad, "InQuad", {0, 0.0625, 0.25, 0.5625, 1}},
    {Ease::OutQuad, "OutQuad", {0, 0.4375, 0.75, 0.9375, 1}},
    {Ease::InOutQuad, "InOutQuad", {0, 0.125, 0.5, 0.875, 1}},
    {Ease::InQuart, "InQuart", {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {Ease::OutQuart, "OutQuart", {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {Ease::InOutQuart, "InOutQuart", {0, 0.03125, 0.5, 0.96875, 1}},
    {Ease::InCirc, "InCirc", {0, 0.0317541634481, 0.133974596216, 0.338562172234, 1}},
    {Ease::OutCirc, "OutCirc", {0, 0.661437827766, 0.866025403784, 0.968245836552, 1}},
    {Ease::InOutCirc, "InOutCirc", {0, 0.0669872981078, 0.5, 0.933012701892, 1}},
    {Ease::InBack, "InBack", {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
    {Ease::OutBack, "OutBack", {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
    {Ease::InOutBack, "InOutBack", {0, -0.09968184375, 0.5, 1.09968184375, 1}},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, MatchesClosedFormAtQuarters) {
    // Guards against a wrong curve, a wrong constant or a swapped in/out, and against ends that miss 0 or 1.
    const EaseCase& c = GetParam();
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(EaseValue(c.ease, i * 0.25), c.at[i], 1e-9) << "t = " << i * 0.25;
    EXPECT_EQ(EaseValue(c.ease, 0.0), 0.0);
    EXPECT_EQ(EaseValue(c.ease, 1.0), 1.0);
    // Scene files name eases by these words.
    EXPECT_STREQ(EnumName(c.ease), c.name);
}

INSTANTIATE_TEST_SUITE_P(Ease, EaseTable, ::testing::ValuesIn(kEaseCases),
                         [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- sequences

TEST_F(SequenceTest, CallbacksFireAtExactTimesInLongFrames) {
    // Guards against callbacks skipped, fired twice, out of order or seeing stale values when one frame
    // runs past several of them.
    struct Case {
        double dt;
        int frames[3];  // frame in which each callback must fire
    };
    const Case cases[] = {{0.125, {4, 8, 12}}, {0.7, {1, 2, 3}}, {10.0, {1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dt = " + std::to_string(c.dt));
        o->transform.SetLocalPosition({0, 0, 0});
        struct Fired {
            char name;
            double at;
            float x;
            int frame;
        };
        std::vector<Fired> fired;
        int frame = 0, completions = 0;
        TweenHandle seq = Tween::Sequence();
        auto note = [&](char name) { return [&, name] { fired.push_back({name, seq->Elapsed(), X(o), frame}); }; };
        seq->AppendInterval(0.5)
            ->AppendCallback(note('a'))
            ->AppendInterval(0.5)
            ->AppendCallback(note('b'))
            ->AppendInterval(0.5)
            ->AppendCallback(note('c'))
            ->Insert(0, Tween::LocalMoveX(o->transform, 15, 1.5)->SetEase(Ease::Linear))
            ->OnComplete([&] { ++completions; });
        while (seq.IsActive() && frame < 100) {
            ++frame;
            engine.Step(c.dt);
        }
        ASSERT_EQ(fired.size(), 3u);
        const char names[] = {'a', 'b', 'c'};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(fired[i].name, names[i]);
            EXPECT_NEAR(fired[i].at, 0.5 * (i + 1), 1e-9);
            EXPECT_NEAR(fired[i].x, 5.0f * (i + 1), 1e-4);
            EXPECT_EQ(fired[i].frame, c.frames[i]);
        }
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(X(o), 15.0f);
    }
}

TEST_F(SequenceTest, AppendJoinAndInsertKeepTheirTimes) {
    // Guards against Join starting after the item it joins, and an Insert that reaches into later steps
    // pushing those steps back.
    GameObject* p = engine.CreateObject("p");
    std::vector<std::pair<std::string, double>> log;
    TweenHandle seq = Tween::Sequence();
    auto note = [&](std::string what) { return [&, what] { log.emplace_back(what, seq->Elapsed()); }; };
    seq->Append(Tween::LocalMoveX(o->transform, 1, 1.0)->SetEase(Ease::Linear)->OnStart(note("o starts")))
        ->Join(Tween::LocalMoveX(p->transform, 1, 0.5)->SetEase(Ease::Linear)->OnComplete(note("p ends")))
        ->Append(Tween::LocalMoveY(o->transform, 1, 1.0)->SetEase(Ease::Linear)->OnStart(note("o rises")))
        ->Insert(0.75, Tween::LocalMoveY(p->transform, 1, 1.0)->SetEase(Ease::Linear)->OnComplete(note("p ends again")))
        ->InsertCallback(1.25, note("mark"));
    EXPECT_DOUBLE_EQ(seq->Duration(), 2.0);
    Frames(10, 0.25);
    const std::vector<std::pair<std::string, double>> expected = {
        {"o starts", 0.0}, {"p ends", 0.5}, {"o rises", 1.0}, {"mark", 1.25}, {"p ends again", 1.75}};
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first);
        EXPECT_NEAR(log[i].second, expected[i].second, 1e-9) << log[i].first;
    }
    EXPECT_EQ(o->transform.LocalPosition(), Vec3(1, 1, 0));
    EXPECT_EQ(p->transform.LocalPosition(), Vec3(1, 1, 0));
}

TEST_F(SequenceTest, YoyoPlaysStepsBackwardsInReverseOrder) {
    // Guards against a yoyo pass that replays the steps forwards, or in their forward order.
    TweenHandle seq = Tween::Sequence();
    seq->Append(Tween::LocalMoveX(o->transform, 4, 1.0)->SetEase(Ease::Linear))
        ->Append(Tween::LocalMoveY(o->transform, 2, 1.0)->SetEase(Ease::Linear))
        ->SetLoops(2, LoopType::Yoyo);
    struct Probe {
        int frames;  // of 0.25 s
        Vec3 at;
    };
    const Probe probes[] = {{2, {2, 0, 0}}, {4, {4, 0, 0}}, {6, {4, 1, 0}}, {8, {4, 2, 0}},
                            {10, {4, 1, 0}}, {12, {4, 0, 0}}, {14, {2, 0, 0}}, {16, {0, 0, 0}}};
    int done = 0;
    for (const Probe& p : probes) {
        Frames(p.frames - done, 0.25);
        done = p.frames;
        Vec3 v = o->transform.LocalPosition();
        EXPECT_NEAR(v.x, p.at.x, 1e-5) << "after " << p.frames << " frames";
        EXPECT_NEAR(v.y, p.at.y, 1e-5) << "after " << p.frames << " frames";
    }
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, PausedReusableSequenceRestarts) {
    // Guards against a kept sequence that cannot be replayed, or that replays from where it ended.
    o->transform.SetLocalScale({1, 1, 1});
    TweenHandle punch = Tween::Sequence();
    punch->Append(Tween::Scale(o->transform, 1.5f, 0.125)->SetEase(Ease::Linear))
        ->Append(Tween::Scale(o->transform, 1.0f, 0.25)->SetEase(Ease::OutQuad))
        ->SetAutoKill(false)
        ->Pause();
    Frames(4, 0.0625);
    EXPECT_EQ(o->transform.LocalScale().x, 1.0f);  // paused: nothing moves
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        punch.Restart();
        Frames(2, 0.0625);
        EXPECT_FLOAT_EQ(o->transform.LocalScale().x, 1.5f);
        Frames(4, 0.0625);
        EXPECT_EQ(o->transform.LocalScale().x, 1.0f);
        ASSERT_TRUE(punch.IsActive());
        EXPECT_TRUE(punch->IsComplete());
        // Half way through the next round the scale is up again, so Restart must have rewound it.
        o->transform.SetLocalScale({1.2f, 1.2f, 1.2f});
    }
}

// ---------------------------------------------------------------- loops and clocks

TEST_F(TweenTest, YoyoLoopGoesBackAndForthAndMirrorsTheEase) {
    // Guards against a yoyo that jumps back to the start, ends on the wrong side, or plays the ease
    // forwards on the way back (the way back must retrace the way out).
    int completions = 0;
    TweenHandle h = Tween::LocalMoveX(o->transform, 8, 1.0)
                        ->SetEase(Ease::OutQuad)
                        ->SetLoops(3, LoopType::Yoyo)
                        ->OnComplete([&] { ++completions; });
    std::vector<float> xs;  // every 0.25 s
    for (int i = 0; i < 12; ++i) {
        engine.Step(0.25);
        xs.push_back(X(o));
    }
    EXPECT_FLOAT_EQ(xs[3], 8.0f);   // end of loop 1
    EXPECT_FLOAT_EQ(xs[7], 0.0f);   // back at the start
    EXPECT_FLOAT_EQ(xs[11], 8.0f);  // loop 3 ends forwards
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(xs[static_cast<size_t>(i)], xs[static_cast<size_t>(6 - i)]) << "mirror of " << i;
        EXPECT_FLOAT_EQ(xs[static_cast<size_t>(i)], xs[static_cast<size_t>(8 + i)]) << "replay of " << i;
    }
    EXPECT_FLOAT_EQ(xs[1], 6.0f);  // OutQuad at 0.5 is 0.75
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, EndlessLoopsKeepGoing) {
    // Guards against -1 loops stopping after the first round (or drifting away over many rounds).
    TweenHandle yoyo = Tween::LocalMoveX(o->transform, 4, 1.0)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
    GameObject* spinner = engine.CreateObject("spinner");
    TweenHandle spin = Tween::LocalRotate(spinner->transform, Vec3{0, 360, 0}, 2.0)
                           ->SetRelative()
                           ->SetEase(Ease::Linear)
                           ->SetLoops(-1, LoopType::Restart);
    Frames(402, 0.25);  // 100.5 s: loop 101 of the yoyo, half way forwards
    EXPECT_NEAR(X(o), 2.0f, 1e-4);
    EXPECT_TRUE(yoyo.IsActive());
    EXPECT_EQ(yoyo->CompletedLoops(), 100);
    EXPECT_NEAR(spinner->transform.LocalEulerAngles().y, 90.0f, 1e-2);
    EXPECT_TRUE(spin.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    // Guards against a paused game still moving game-time tweens, or freezing the menus' real-time ones.
    GameObject* menu = engine.CreateObject("menu");
    int scaledUpdates = 0;
    TweenHandle scaled =
        Tween::LocalMoveX(o->transform, 1, 1.0)->SetEase(Ease::Linear)->OnUpdate([&] { ++scaledUpdates; });
    TweenHandle unscaled =
        Tween::LocalMoveX(menu->transform, 1, 1.0)->SetEase(Ease::Linear)->SetUpdate(TweenUpdate::Unscaled);
    engine.Step(0.25);
    EXPECT_FLOAT_EQ(X(o), 0.25f);
    EXPECT_FLOAT_EQ(X(menu), 0.25f);
    engine.SetTimeScale(0);
    int updatesBefore = scaledUpdates;
    Frames(3, 0.25);
    EXPECT_FLOAT_EQ(X(o), 0.25f);
    EXPECT_EQ(scaledUpdates, updatesBefore);
    EXPECT_EQ(X(menu), 1.0f);
    EXPECT_FALSE(unscaled.IsActive());
    engine.SetTimeScale(1);
    engine.Step(0.25);
    EXPECT_FLOAT_EQ(X(o), 0.5f);  // picks up where it stood
    engine.SetTimeScale(2);
    engine.Step(0.25);
    EXPECT_EQ(X(o), 1.0f);
    EXPECT_FALSE(scaled.IsActive());
}

TEST_F(TweenTest, ManualTweenMovesOnlyByCustomStep) {
    // Guards against a hand-driven tween also being stepped by the engine.
    TweenHandle h = Tween::LocalMoveX(o->transform, 2, 1.0)->SetEase(Ease::Linear)->SetUpdate(TweenUpdate::Manual);
    Frames(10, 0.25);
    EXPECT_EQ(X(o), 0.0f);
    EXPECT_TRUE(h->CustomStep(0.5));
    EXPECT_FLOAT_EQ(X(o), 1.0f);
    EXPECT_FALSE(h->CustomStep(0.75));
    EXPECT_EQ(X(o), 2.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, ZeroDurationAndDelayedCalls) {
    // Guards against a zero-length tween that never completes or fires its callbacks twice, and a delayed
    // call that fires early, twice, or under time scale 0.
    std::vector<std::string> log;
    Tween::LocalMove(o->transform, {3, 2, 1}, 0)
        ->OnStart([&] { log.push_back("start"); })
        ->OnUpdate([&] { log.push_back("update"); })
        ->OnComplete([&] { log.push_back("complete"); });
    Tween::DelayedCall(0.5, [&] { log.push_back("call"); });
    engine.Step(0.25);
    EXPECT_EQ(o->transform.LocalPosition(), Vec3(3, 2, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "complete"}));
    engine.SetTimeScale(0);
    Frames(4, 0.25);
    EXPECT_EQ(log.size(), 3u);
    engine.SetTimeScale(1);
    Frames(4, 0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "complete", "call"}));
    EXPECT_EQ(engine.GetSystem<TweenRunner>().ActiveCount(), 0);
}

TEST_F(TweenTest, DelayHoldsStartAndSpeedBasedSetsTheDuration) {
    // Guards against OnStart firing before the delay ends, and a speed read as a duration.
    double startedAt = -1;
    TweenHandle h = Tween::LocalMoveX(o->transform, 10, 4.0)  // 4 units per second over 10 units
                        ->SetSpeedBased()
                        ->SetEase(Ease::Linear)
                        ->SetDelay(0.5)
                        ->OnStart([&] { startedAt = engine.Time(); });
    engine.Step(0.25);
    EXPECT_EQ(startedAt, -1);
    EXPECT_EQ(X(o), 0.0f);
    engine.Step(0.25);
    EXPECT_DOUBLE_EQ(startedAt, 0.5);
    Frames(4, 0.25);  // 1 s moving
    EXPECT_FLOAT_EQ(X(o), 4.0f);
    EXPECT_DOUBLE_EQ(h->Duration(), 2.5);
    Frames(6, 0.25);
    EXPECT_EQ(X(o), 10.0f);
    EXPECT_FALSE(h.IsActive());
}

// ---------------------------------------------------------------- killing and completing

TEST_F(TweenTest, KillAndCompleteEndWhereTheySay) {
    // Guards against Kill(true) leaving the value mid-way or skipping OnComplete, and Kill(false) firing it.
    struct Case {
        const char* name;
        int action;  // 0 Kill(false), 1 Kill(true), 2 Complete()
        float x;
        int completions;
    };
    const Case cases[] = {{"kill", 0, 2.5f, 0}, {"kill and complete", 1, 10.0f, 1}, {"complete", 2, 10.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        o->transform.SetLocalPosition({0, 0, 0});
        int completions = 0;
        TweenHandle h =
            Tween::LocalMoveX(o->transform, 10, 1.0)->SetEase(Ease::Linear)->OnComplete([&] { ++completions; });
        engine.Step(0.25);
        if (c.action == 0) h.Kill();
        else if (c.action == 1) h.Kill(true);
        else h.Complete();
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(X(o), c.x);
        Frames(8, 0.25);
        EXPECT_EQ(X(o), c.x);
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(SequenceTest, CompleteRunsTheRestOfTheTimelineInOrder) {
    // Guards against Complete jumping to the end without the callbacks on the way (a swapped sprite
    // would stay unswapped) or firing them out of order.
    std::string log;
    TweenHandle seq = Tween::Sequence();
    seq->AppendInterval(0.5)
        ->AppendCallback([&] { log += "a"; })
        ->Append(Tween::Scale(o->transform, 0.0f, 0.05)->OnComplete([&] { log += "b"; }))
        ->AppendCallback([&] { log += "c"; })
        ->Append(Tween::Scale(o->transform, 1.0f, 0.2))
        ->OnComplete([&] { log += "!"; });
    o->transform.SetLocalScale({0.5f, 0.5f, 0.5f});
    engine.Step(0.1);
    seq.Complete();
    EXPECT_EQ(log, "abc!");
    EXPECT_EQ(o->transform.LocalScale(), Vec3(1, 1, 1));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KillTweensOfMatchesTheTargetExactly) {
    // Guards against killing by target taking other objects' tweens, or a component's tweens with its object.
    GameObject* other = engine.CreateObject("other");
    auto* gauge = o->AddComponent<TweenGauge>();
    TweenHandle move = Tween::LocalMoveX(o->transform, 1, 1.0);
    TweenHandle scale = Tween::Scale(o->transform, 2.0f, 1.0);
    TweenHandle otherMove = Tween::LocalMoveX(other->transform, 1, 1.0);
    TweenHandle fill = Tween::To(*gauge, &TweenGauge::Level, &TweenGauge::SetLevel, 1.0f, 1.0);
    bool linkedRan = false;
    TweenHandle linked = Tween::DelayedCall(0.5, [&] { linkedRan = true; })->SetTarget(*o);
    EXPECT_TRUE(Tween::IsTweening(o->Id()));
    EXPECT_EQ(Tween::KillTweensOf(o->transform), 3);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_TRUE(otherMove.IsActive());
    EXPECT_TRUE(fill.IsActive());
    EXPECT_FALSE(Tween::IsTweening(o->Id()));
    EXPECT_EQ(Tween::KillTweensOf(*gauge), 1);
    EXPECT_FALSE(fill.IsActive());
    Frames(4, 0.25);
    EXPECT_FALSE(linkedRan);
    EXPECT_EQ(X(other), 1.0f);
}

TEST_F(TweenTest, KillAllFromInsideACallbackWhileStepping) {
    // Guards against a crash or a use after free when a callback kills every tween in mid-walk, and
    // against killed tweens still writing in that frame.
    std::vector<GameObject*> objs;
    std::vector<TweenHandle> handles;
    int completions = 0;
    for (int i = 0; i < 8; ++i) {
        objs.push_back(engine.CreateObject("o" + std::to_string(i)));
        TweenHandle h = Tween::LocalMoveX(objs.back()->transform, 1, 1.0)->SetEase(Ease::Linear);
        h->OnComplete([&] { ++completions; });
        handles.push_back(h);
    }
    handles[3]->OnUpdate([] { Tween::KillAll(); });
    engine.Step(0.25);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(handles[static_cast<size_t>(i)].IsActive()) << i;
        EXPECT_EQ(X(objs[static_cast<size_t>(i)]), i <= 3 ? 0.25f : 0.0f) << i;
    }
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine.GetSystem<TweenRunner>().ActiveCount(), 0);
    Frames(4, 0.25);
    EXPECT_EQ(X(objs[7]), 0.0f);

    // With completion, each OnComplete fires once; the caller's after the others, once its own step returns.
    std::vector<int> order;
    handles.clear();
    for (int i = 0; i < 4; ++i)
        handles.push_back(Tween::LocalMoveX(objs[static_cast<size_t>(i)]->transform, 5, 1.0)->OnComplete([&order, i] {
            order.push_back(i);
        }));
    handles[1]->OnUpdate([] { Tween::KillAll(true); });
    engine.Step(0.25);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 1}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(X(objs[static_cast<size_t>(i)]), 5.0f);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheirTweenEnds) {
    // Guards against a kept handle reaching a recycled tween (killing somebody else's) once its own ended.
    TweenHandle old = Tween::LocalMoveX(o->transform, 1, 0.25);
    engine.Step(0.25);
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Get(), nullptr);
    TweenHandle fresh = Tween::LocalMoveX(o->transform, 2, 1.0);  // may take the old slot
    EXPECT_TRUE(fresh.IsActive());
    old.Kill();
    old.Complete();
    old.Restart();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_NE(old.Id(), fresh.Id());
    // A handle from another engine never names a tween of this one.
    TweenHandle foreign;
    {
        Engine other;
        GameObject* x = other.CreateObject("x");
        foreign = Tween::LocalMoveX(x->transform, 1, 1.0);
        EXPECT_TRUE(foreign.IsActive());
    }
    EXPECT_FALSE(foreign.IsActive());
}

TEST_F(TweenTest, CallbackOrderInAFrameIsCreationOrder) {
    // Guards against callbacks of one frame firing in an order that depends on memory or hashing, and a
    // tween made in a callback stepping in the frame that made it.
    std::string log;
    GameObject* b = engine.CreateObject("b");
    Tween::LocalMoveX(b->transform, 1, 0.5)->OnComplete([&] {
        log += "B";
        Tween::LocalMoveX(b->transform, 2, 0.25)->OnStart([&] { log += "c"; });
    });
    Tween::LocalMoveX(o->transform, 1, 0.25)->OnComplete([&] { log += "A"; });
    engine.Step(1.0);
    EXPECT_EQ(log, "BA");
    engine.Step(0.125);
    EXPECT_EQ(log, "BAc");
}

TEST_F(TweenTest, CapacityReservesAndGrowsBeyond) {
    // Guards against tweens failing or being dropped past the capacity the game asks for.
    Tween::SetCapacity(250, 125);
    EXPECT_GE(engine.GetSystem<TweenRunner>().ReadyRecords(), 375u);
    int completions = 0;
    std::vector<GameObject*> objs;
    for (int i = 0; i < 500; ++i) {
        objs.push_back(engine.CreateObject("o"));
        Tween::LocalMoveX(objs.back()->transform, 1, 0.5)->OnComplete([&] { ++completions; });
    }
    EXPECT_EQ(engine.GetSystem<TweenRunner>().ActiveCount(), 500);
    Frames(2, 0.25);
    EXPECT_EQ(completions, 500);
    EXPECT_EQ(X(objs.back()), 1.0f);
}

// ---------------------------------------------------------------- targets that die

TEST_F(TweenTest, DestroyedTargetEndsWithoutTouchingIt) {
    // Guards against a tween writing into, or calling back about, a component that no longer exists
    // (under ASan a write would also report a use after free).
    struct Case {
        const char* name;
        bool duringFrame;  // destroyed by an Update of the same frame, before the tween phase
    };
    for (const Case& c : {Case{"between frames", false}, Case{"during the frame", true}}) {
        SCOPED_TRACE(c.name);
        gaugeWrites = 0;
        GameObject* g = engine.CreateObject("gauge");
        auto* gauge = g->AddComponent<TweenGauge>();
        int completions = 0, updates = 0;
        TweenHandle h = Tween::To(*gauge, &TweenGauge::Level, &TweenGauge::SetLevel, 10.0f, 1.0)
                            ->OnUpdate([&] { ++updates; })
                            ->OnComplete([&] { ++completions; });
        // A sequence with this target among others ends with it too.
        TweenHandle seq = Tween::Sequence();
        seq->Append(Tween::LocalMoveX(o->transform, 1, 0.5))->Append(Tween::Scale(g->transform, 2.0f, 0.5));
        TweenDoom* doom = engine.CreateObject("doom")->AddComponent<TweenDoom>();
        engine.Step(0.25);
        ASSERT_GT(gaugeWrites, 0);
        int writes = gaugeWrites, updatesBefore = updates;
        if (c.duringFrame) doom->victim = g;
        else engine.Destroy(g);
        Frames(8, 0.25);
        EXPECT_EQ(gaugeWrites, writes);
        EXPECT_EQ(updates, updatesBefore);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(h.IsActive());
        EXPECT_FALSE(seq.IsActive());
        EXPECT_LT(X(o), 1.0f);  // the sequence stopped with its target
    }
    EXPECT_EQ(engine.GetSystem<TweenRunner>().ActiveCount(), 0);
}

TEST_F(TweenTest, TweensRunWhileTheirObjectIsInactive) {
    // Guards against deactivation silently dropping tweens (a pooled good must still land).
    TweenHandle h = Tween::LocalMoveX(o->transform, 1, 0.5)->SetEase(Ease::Linear);
    o->SetActive(false);
    Frames(2, 0.25);
    EXPECT_EQ(X(o), 1.0f);
    EXPECT_FALSE(h.IsActive());
}

// ---------------------------------------------------------------- value tweens

TEST_F(TweenTest, CountCallsOncePerIntegerChange) {
    // Guards against a count that repeats a number, goes backwards, misses its end, or shows the end early.
    struct Case {
        int from, to;
        std::vector<int> expected;  // empty: only check the shape
    };
    const Case cases[] = {{0, 5, {1, 2, 3, 4, 5}}, {5, 0, {4, 3, 2, 1, 0}}, {10, 250, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        std::vector<int> seen;
        std::vector<int> frameOf;
        int frame = 0;
        Tween::Count(c.from, c.to, 1.0, [&](int v) {
            seen.push_back(v);
            frameOf.push_back(frame);
        })->SetEase(Ease::Linear);
        for (frame = 1; frame <= 64; ++frame) engine.Step(1.0 / 64);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.to);
        EXPECT_EQ(frameOf.back(), 64);  // the end shows only at the end
        for (size_t i = 1; i < seen.size(); ++i) {
            EXPECT_NE(seen[i], seen[i - 1]);
            EXPECT_EQ(seen[i] > seen[i - 1], c.to > c.from);
            EXPECT_GT(frameOf[i], frameOf[i - 1]);  // at most once per step
        }
        if (!c.expected.empty()) EXPECT_EQ(seen, c.expected);
        else EXPECT_EQ(seen.size(), 64u);
    }
}

TEST_F(TweenTest, LocalJumpPeaksAtItsHeightAndLands) {
    // Guards against a jump that misses its end point, overshoots or undershoots its height, or puts its
    // arcs at the wrong times.
    struct Case {
        int jumps;
        std::vector<double> peaks;   // times of the tops
        std::vector<double> ground;  // times between hops
    };
    const Case cases[] = {{1, {0.5}, {}}, {2, {0.25, 0.75}, {0.5}}};
    GameObject* parent = engine.CreateObject("parent");
    parent->transform.SetPosition({100, 0, 0});
    GameObject* good = engine.CreateObject("good", parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumps);
        good->transform.SetLocalPosition({0, 1, 0});
        Tween::LocalJump(good->transform, {4, 1, 0}, 2.0f, c.jumps, 1.0)->SetEase(Ease::Linear);
        float highest = -1;
        for (int i = 1; i <= 16; ++i) {
            engine.Step(1.0 / 16);
            double t = i / 16.0;
            Vec3 p = good->transform.LocalPosition();
            highest = std::max(highest, p.y);
            EXPECT_NEAR(p.x, 4 * t, 1e-5);
            for (double peak : c.peaks) {
                if (t == peak) {
                    EXPECT_NEAR(p.y, 3.0f, 1e-5) << "t = " << t;
                }
            }
            for (double g : c.ground) {
                if (t == g) {
                    EXPECT_NEAR(p.y, 1.0f, 1e-5) << "t = " << t;
                }
            }
        }
        EXPECT_NEAR(highest, 3.0f, 1e-5);
        EXPECT_EQ(good->transform.LocalPosition(), Vec3(4, 1, 0));
        EXPECT_NEAR(good->transform.Position().x, 104.0f, 1e-4);
    }
}

TEST_F(TweenTest, PathsStartHereAndPassTheirWaypoints) {
    // Guards against a path that starts at its first waypoint instead of the current position, that
    // does not move at an even speed, or whose curve misses its waypoints or its end.
    o->transform.SetLocalPosition({0, 0, 0});
    Tween::Path(o->transform, {{3, 0, 0}, {3, 4, 0}}, 7.0, PathType::Linear)->SetEase(Ease::Linear);
    Frames(3, 1.0);
    EXPECT_NEAR(o->transform.Position().x, 3.0f, 1e-5);
    EXPECT_NEAR(o->transform.Position().y, 0.0f, 1e-5);
    Frames(2, 1.0);
    EXPECT_NEAR(o->transform.Position().y, 2.0f, 1e-5);
    Frames(2, 1.0);
    EXPECT_EQ(o->transform.Position(), Vec3(3, 4, 0));

    // A local Catmull-Rom hop, as a box lifted over to a hand: through the midpoint, ending at the origin.
    GameObject* hand = engine.CreateObject("hand");
    hand->transform.SetPosition({10, 0, 0});
    GameObject* box = engine.CreateObject("box", hand);
    box->transform.SetLocalPosition({2, 0, 2});
    const Vec3 mid{1, 3, 1};
    Tween::LocalPath(box->transform, {mid, {0, 0, 0}}, 0.5, PathType::CatmullRom, 10)->SetEase(Ease::Linear);
    float nearest = 1e9f;
    for (int i = 0; i < 200; ++i) {
        engine.Step(0.5 / 200);
        nearest = std::min(nearest, Vec3::Distance(box->transform.LocalPosition(), mid));
    }
    EXPECT_LT(nearest, 0.05f);
    EXPECT_EQ(box->transform.LocalPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(box->transform.Position(), Vec3(10, 0, 0));
}

TEST_F(TweenTest, RotationsTakeTheWayAsked) {
    // Guards against a short turn taking the long way round, and a turn beyond 360 degrees collapsing.
    o->transform.SetLocalEulerAngles({0, 350, 0});
    Tween::LocalRotate(o->transform, Vec3{0, 10, 0}, 1.0)->SetEase(Ease::Linear);
    engine.Step(0.5);
    EXPECT_NEAR(Quat::Angle(o->transform.LocalRotation(), Quat::Identity()), 0.0f, 0.05f);
    engine.Step(0.5);
    EXPECT_NEAR(Quat::Angle(o->transform.LocalRotation(), Quat::Euler({0, 10, 0})), 0.0f, 0.05f);

    o->transform.SetLocalEulerAngles({0, 0, 0});
    Tween::LocalRotate(o->transform, Vec3{0, 720, 0}, 1.0, RotateMode::Beyond360)->SetEase(Ease::Linear);
    engine.Step(0.125);
    EXPECT_NEAR(o->transform.LocalEulerAngles().y, 90.0f, 0.05f);
    engine.Step(0.5);  // 450 degrees
    EXPECT_NEAR(o->transform.LocalEulerAngles().y, 90.0f, 0.05f);

    // Look-at: ends facing the point.
    Tween::KillTweensOf(o->transform);
    o->transform.SetPosition({0, 0, 0});
    Tween::LookAt(o->transform, {5, 0, 0}, 0.25);
    Frames(2, 0.25);
    Vec3 f = o->transform.Forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4);
    EXPECT_NEAR(f.z, 0.0f, 1e-4);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndReturnsToItsAnchor) {
    // Guards against a shake that drifts (does not end where it began), leaves its allowed axes, or
    // exceeds its strength.
    o->transform.SetLocalPosition({5, 6, 7});
    TweenHandle h = Tween::ShakePosition(o->transform, 0.25, {10, 10, 0}, 20, 0);
    bool moved = false;
    for (int i = 0; i < 16; ++i) {
        engine.Step(0.25 / 16);
        Vec3 p = o->transform.LocalPosition();
        moved = moved || p != Vec3(5, 6, 7);
        EXPECT_LE(std::fabs(p.x - 5), 10.0f + 1e-4f);
        EXPECT_LE(std::fabs(p.y - 6), 10.0f + 1e-4f);
        EXPECT_EQ(p.z, 7.0f);
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(o->transform.LocalPosition(), Vec3(5, 6, 7));

    // Looping back and forth until killed, then still anchored after a move back.
    TweenHandle loop = Tween::ShakePosition(o->transform, 0.25, {10, 10, 0}, 20, 0)->SetLoops(-1, LoopType::Yoyo);
    Frames(13, 0.1);
    EXPECT_TRUE(loop.IsActive());
    loop.Kill();
    Tween::LocalMove(o->transform, {5, 6, 7}, 0.2);
    Frames(2, 0.1);
    EXPECT_EQ(o->transform.LocalPosition(), Vec3(5, 6, 7));
}

TEST_F(TweenTest, FadesComposeThroughGettersAndSetters) {
    // Guards against an alpha fade overwriting the colour another tween drives, and the field form not
    // reaching its end.
    auto* gauge = o->AddComponent<TweenGauge>();
    Tween::To(*gauge, &TweenGauge::Tint, &TweenGauge::SetTint, Color(1, 0, 0, 1), 0.5)->SetEase(Ease::Linear);
    Tween::ToAlpha(
        Handle<Object>(gauge), [gauge] { return gauge->Tint(); }, [gauge](Color c) { gauge->SetTint(c); }, 0.0f, 0.5)
        ->SetEase(Ease::Linear);
    Tween::To(*gauge, &TweenGauge::level, 0.5f, 0.5)->SetEase(Ease::Linear);
    engine.Step(0.25);
    EXPECT_FLOAT_EQ(gauge->tint.g, 0.5f);
    EXPECT_FLOAT_EQ(gauge->tint.a, 0.5f);
    EXPECT_FLOAT_EQ(gauge->level, 0.25f);
    engine.Step(0.25);
    EXPECT_EQ(gauge->tint, Color(1, 0, 0, 0));
    EXPECT_EQ(gauge->level, 0.5f);
}

TEST_F(TweenTest, VirtualFloatCallsBackEveryStep) {
    // Guards against a virtual float that skips frames or misses its end value.
    std::vector<float> values;
    Tween::Float(2, 4, 1.0, [&](float v) { values.push_back(v); })->SetEase(Ease::Linear);
    Frames(4, 0.25);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 3.0f, 3.5f, 4.0f}));
}

}  // namespace
