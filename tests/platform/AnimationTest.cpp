// Animator parameters and its state machine: values read back with or without a controller, transitions
// on triggers, bools, floats and integers, trigger spending, exit times, speed and time scale.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/motion/Animation.h"
#include "platform/core/Log.h"

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearKept();
    }
    void TearDown() override { Log::SetQuiet(false); }

    Animator* Make(const AnimatorController* controller = nullptr) {
        GameObject* o = engine.CreateObject("Player");
        Animator* a = o->AddComponent<Animator>();
        if (controller) a->SetController(*controller);
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }

    Engine engine;
};

// The characters' set-up: one state per trigger, plus the carrying and walking bools they also set.
AnimatorController CharacterController() {
    AnimatorController c = AnimatorController::TriggerPerState({"Idle", "Walking", "IdleCarry", "WalkingCarry"});
    c.parameters.push_back({"isWalking", AnimatorParameterType::Bool, 0});
    c.parameters.push_back({"isCarrying", AnimatorParameterType::Bool, 0});
    c.parameters.push_back({"PlayerSpeedMultiplier", AnimatorParameterType::Float, 1});
    return c;
}

TEST_F(AnimatorTest, WithoutControllerEveryParameterReadsBack) {
    // An animator with no controller must still keep what game code set, by name and by id alike.
    Animator* a = Make();
    const int speedId = Animator::StringToHash("PlayerSpeedMultiplier");
    a->SetTrigger("WalkingCarry");
    a->SetBool("isCarrying", true);
    a->SetFloat(speedId, 0.4347826f);
    a->SetInteger("level", 3);
    engine.Step();

    EXPECT_TRUE(a->GetTrigger("WalkingCarry"));  // nothing spends it without a controller
    EXPECT_EQ(a->TriggerCount("WalkingCarry"), 1);
    EXPECT_TRUE(a->GetBool(Animator::StringToHash("isCarrying")));
    EXPECT_FLOAT_EQ(a->GetFloat("PlayerSpeedMultiplier"), 0.4347826f);
    EXPECT_EQ(a->GetInteger("level"), 3);
    EXPECT_FALSE(a->GetBool("isWalking"));
    EXPECT_FALSE(a->HasParameter("isWalking"));
    EXPECT_EQ(a->CurrentStateName(), "");

    a->ResetTrigger(Animator::StringToHash("WalkingCarry"));
    EXPECT_FALSE(a->GetTrigger("WalkingCarry"));
    EXPECT_EQ(a->TriggerCount("WalkingCarry"), 1);
    EXPECT_TRUE(Log::KeptLines().empty());
}

TEST_F(AnimatorTest, IdsAreStableAndCaseSensitive) {
    // Ids are kept in statics by game code, so one name must always give one id and close names differ.
    EXPECT_EQ(Animator::StringToHash("Walking"), Animator::StringToHash(std::string("Walk") + "ing"));
    EXPECT_NE(Animator::StringToHash("Walking"), Animator::StringToHash("walking"));
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("IdleCarry"));
}

TEST_F(AnimatorTest, WrongTypeIsOneWarningAndChangesNothing) {
    // Setting a float parameter as a bool every frame must neither overwrite it nor flood the log.
    Animator* a = Make();
    a->SetFloat("PlayerSpeedMultiplier", 2);
    for (int i = 0; i < 5; ++i) a->SetBool("PlayerSpeedMultiplier", true);
    EXPECT_FLOAT_EQ(a->GetFloat("PlayerSpeedMultiplier"), 2);
    EXPECT_FALSE(a->GetBool("PlayerSpeedMultiplier"));
    EXPECT_EQ(Log::KeptLines().size(), 1u);
}

TEST_F(AnimatorTest, TriggerMovesToItsStateAndIsSpent) {
    // A trigger must change the state the renderer reads in the frame it is set, and be used up by it.
    AnimatorController c = CharacterController();
    Animator* a = Make(&c);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->GetFloat("PlayerSpeedMultiplier"), 1);  // declared default

    a->SetTrigger("WalkingCarry");
    engine.Step();
    EXPECT_EQ(a->CurrentStateName(), "WalkingCarry");
    EXPECT_FALSE(a->GetTrigger("WalkingCarry"));
    EXPECT_EQ(a->TriggerCount("WalkingCarry"), 1);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->PreviousStateName(), "Idle");

    Frames(10);  // the 0.1 s cross-fade is over
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_FLOAT_EQ(a->TransitionWeight(), 1);
}

TEST_F(AnimatorTest, TriggerForThePlayingStateDoesNotLinger) {
    // "Walking" set while already walking must not stay pending and pull the character back later.
    AnimatorController c = CharacterController();
    Animator* a = Make(&c);
    a->SetTrigger("Walking");
    engine.Step();
    Frames(30);
    float before = a->NormalizedTime();

    a->SetTrigger("Walking");
    engine.Step();
    EXPECT_EQ(a->CurrentStateName(), "Walking");
    EXPECT_GT(a->NormalizedTime(), before);  // not restarted
    EXPECT_FALSE(a->GetTrigger("Walking"));

    a->SetTrigger("Idle");
    engine.Step();
    engine.Step();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

struct ConditionCase {
    const char* name;
    AnimatorConditionMode mode;
    AnimatorParameterType type;
    float threshold;
    std::function<void(Animator&)> set;
    bool moves;
};

class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TransitionFollowsCondition) {
    // Each condition mode must fire exactly when its parameter compares as described.
    const ConditionCase& k = GetParam();
    AnimatorController c;
    c.parameters.push_back({"p", k.type, 0});
    c.states = {{"Idle"}, {"Moved"}};
    AnimatorTransition t;
    t.from = "Idle";
    t.to = "Moved";
    t.conditions.push_back({"p", k.mode, k.threshold});
    c.transitions.push_back(t);
    Animator* a = Make(&c);
    k.set(*a);
    engine.Step();
    EXPECT_EQ(a->CurrentStateName(), k.moves ? "Moved" : "Idle");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{"BoolSet", AnimatorConditionMode::If, AnimatorParameterType::Bool, 0,
                      [](Animator& a) { a.SetBool("p", true); }, true},
        ConditionCase{"BoolUnsetStays", AnimatorConditionMode::If, AnimatorParameterType::Bool, 0,
                      [](Animator& a) { a.SetBool("p", false); }, false},
        ConditionCase{"IfNotOnFalse", AnimatorConditionMode::IfNot, AnimatorParameterType::Bool, 0,
                      [](Animator& a) { a.SetBool("p", false); }, true},
        ConditionCase{"FloatAbove", AnimatorConditionMode::Greater, AnimatorParameterType::Float, 0.5f,
                      [](Animator& a) { a.SetFloat("p", 0.51f); }, true},
        ConditionCase{"FloatAtThresholdIsNotAbove", AnimatorConditionMode::Greater, AnimatorParameterType::Float,
                      0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
        ConditionCase{"FloatBelow", AnimatorConditionMode::Less, AnimatorParameterType::Float, 0.5f,
                      [](Animator& a) { a.SetFloat("p", 0.1f); }, true},
        ConditionCase{"IntEquals", AnimatorConditionMode::Equals, AnimatorParameterType::Int, 2,
                      [](Animator& a) { a.SetInteger("p", 2); }, true},
        ConditionCase{"IntNotEqual", AnimatorConditionMode::NotEqual, AnimatorParameterType::Int, 2,
                      [](Animator& a) { a.SetInteger("p", 2); }, false},
        ConditionCase{"TriggerById", AnimatorConditionMode::If, AnimatorParameterType::Trigger, 0,
                      [](Animator& a) { a.SetTrigger(Animator::StringToHash("p")); }, true}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

struct ExitCase {
    const char* name;
    float speed;
    double timeScale;
    bool unscaled;
    int framesToReturn;  // -1: never within the run
};

class AnimatorExitTimeTest : public AnimatorTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(AnimatorExitTimeTest, OneShotStateReturnsAfterItsLength) {
    // A one-shot clip ("CatchThief", 1 s) must hand back to Idle after its length at the animator's speed,
    // and stand still when its time stops.
    const ExitCase& k = GetParam();
    AnimatorController c = AnimatorController::TriggerPerState({"Idle", "CatchThief"});
    c.states[1].loop = false;
    AnimatorTransition back;
    back.from = "CatchThief";
    back.to = "Idle";
    back.exitTime = 1;
    c.transitions.push_back(back);
    Animator* a = Make(&c);
    a->speed = k.speed;
    a->useUnscaledTime = k.unscaled;
    a->SetTrigger("CatchThief");
    engine.Step();
    ASSERT_EQ(a->CurrentStateName(), "CatchThief");
    engine.SetTimeScale(k.timeScale);

    int frames = 0;
    while (a->IsInState("CatchThief") && frames < 200) {
        engine.Step();
        ++frames;
    }
    EXPECT_EQ(k.framesToReturn < 0 ? -1 : frames, k.framesToReturn);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorExitTimeTest,
                         ::testing::Values(ExitCase{"Normal", 1, 1, false, 60}, ExitCase{"Double", 2, 1, false, 30},
                                           ExitCase{"Held", 0, 1, false, -1}, ExitCase{"TimeStopped", 1, 0, false, -1},
                                           ExitCase{"UnscaledAtTimeStop", 1, 0, true, 60}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, DisabledAnimatorHoldsStateButKeepsParameters) {
    // Switching an animator off must freeze its state without losing what game code sets meanwhile.
    AnimatorController c = CharacterController();
    Animator* a = Make(&c);
    a->SetEnabled(false);
    a->SetTrigger("Walking");
    engine.Step();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_TRUE(a->GetTrigger("Walking"));
    a->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(a->CurrentStateName(), "Walking");
}

TEST_F(AnimatorTest, ControllerComesFromJsonAndSurvivesInstantiate) {
    // Controllers are content: one parsed from JSON must drive the animator, and a copied template must
    // carry it and start in its default state.
    std::vector<std::string> errors;
    AnimatorController c = AnimatorController::Parse(R"({
        "defaultState": "Idle",
        "parameters": [{"name": "isInProduction", "type": "Bool"}],
        "states": [{"name": "Idle"}, {"name": "Producing", "length": 0.5}],
        "transitions": [
            {"from": "Idle", "to": "Producing", "conditions": [{"parameter": "isInProduction", "mode": "If"}]},
            {"from": "Producing", "to": "Idle", "conditions": [{"parameter": "isInProduction", "mode": "IfNot"}]}
        ]})", &errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    Animator* a = Make(&c);
    a->speed = 1.5f;

    GameObject* copy = engine.Instantiate(a->gameObject());
    Animator* b = copy->GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->speed, 1.5f);
    EXPECT_EQ(b->CurrentStateName(), "Idle");
    b->SetBool("isInProduction", true);
    engine.Step();
    EXPECT_EQ(b->CurrentStateName(), "Producing");
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    b->SetBool("isInProduction", false);
    engine.Step();
    EXPECT_EQ(b->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, BadControllerContentIsReported) {
    // A typo in a controller (an unknown mode, a transition to a missing state) must be reported, not ignored.
    std::vector<std::string> errors;
    AnimatorController c = AnimatorController::Parse(
        R"({"states": [{"name": "Idle"}], "parameters": [{"name": "go", "type": "Trigger"}],
            "transitions": [{"to": "Run", "conditions": [{"parameter": "go", "mode": "Whenever"}]}]})",
        &errors);
    EXPECT_EQ(errors.size(), 1u);
    Make(&c);
    EXPECT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_NE(Log::ErrorLines().front().find("Run"), std::string::npos);
}

}  // namespace
