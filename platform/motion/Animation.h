#pragma once
// Animation state machines: named parameters (triggers, bools, floats, integers) that game code sets, and a
// small controller of states and transitions on those parameters that picks the pose the renderer draws.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
PLUMBURY_ENUM_NAMES(AnimatorParameterType, "Float", "Int", "Bool", "Trigger");

// If/IfNot test a bool or trigger (or a number against 0); the others compare a number with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
PLUMBURY_ENUM_NAMES(AnimatorConditionMode, "If", "IfNot", "Greater", "Less", "Equals", "NotEqual");

// A parameter the controller declares, with its value when the animator starts.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;  // floats and integers; a bool starts true when non-zero
    void Fields(FieldVisitor& v);
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    void Fields(FieldVisitor& v);
};

// A move from one state to another once every condition holds (and the exit time is reached, if set).
// Triggers named by its conditions are spent when it is taken.
struct AnimatorTransition {
    std::string from;  // state name; empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = 0;     // normalised time of the source state to wait for; 0: no wait
    float duration = 0.1f;  // seconds the renderer cross-fades from the old pose [Limit: >= 0]
    // Lets an any-state transition restart the state it leads to. Without it, its triggers are spent
    // and the state plays on, so a trigger set while already in that state does not linger.
    bool canTransitionToSelf = false;
    void Fields(FieldVisitor& v);
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of its clip at speed 1 [Limit: > 0]
    float speed = 1;   // multiplies the animator's speed
    bool loop = true;
    void Fields(FieldVisitor& v);
};

// States, transitions and declared parameters; shared by every animator of a kind through its template.
struct AnimatorController {
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    void Fields(FieldVisitor& v);
    bool Empty() const { return states.empty(); }

    // From a JSON object with the same field names; `errors` gets one line per bad value.
    static AnimatorController Parse(std::string_view json, std::vector<std::string>* errors = nullptr);
    // One looping state per name, each entered from any state by the trigger of the same name (the
    // characters' set-up: "Idle", "Walking", "WalkingCarry"...); starts in the first.
    static AnimatorController TriggerPerState(const std::vector<std::string>& stateNames, float crossFade = 0.1f);
};

// Drives one animated object: parameters in, current state out. Stepped once a frame after Update,
// delayed calls and routines and before LateUpdate, on scaled time unless told otherwise. With no
// controller it still keeps every parameter, so game rules and tests can read back what was set.
class Animator : public Component {
    PLUMBURY_COMPONENT(Animator, Component)
public:
    float speed = 1;               // playback rate of every state; 0 holds the pose [Limit: >= 0]
    bool useUnscaledTime = false;  // keeps playing at time scale 0

    void Fields(FieldVisitor& v) override;

    // Controller
    // Replaces the controller; the current state is kept when the new one has a state of that name.
    void SetController(AnimatorController controller);
    const AnimatorController& Controller() const { return controller_; }

    // Parameter ids: the hash of the name, looked up once by callers and kept.
    static int StringToHash(std::string_view name);

    // Parameters. Setting one that does not exist yet creates it with that type; setting one of another
    // type is a warning (once per parameter) and changes nothing.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);

    // Reads give false/0 for a parameter never set nor declared.
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    // Set and not yet spent by a transition nor reset.
    bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name)); }
    bool GetTrigger(int id) const;
    // How many times the trigger was set since the animator was made, spent or not.
    int TriggerCount(std::string_view name) const { return TriggerCount(StringToHash(name)); }
    int TriggerCount(int id) const;
    bool HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }
    bool HasParameter(int id) const;

    // State, for the renderer and for checks. Empty names while there is no controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    // Seconds in the current state over its length (speed included); grows past 1 in looping states.
    float NormalizedTime() const;
    bool IsInTransition() const { return previousState_ >= 0; }
    // The state being cross-faded from, empty when settled.
    const std::string& PreviousStateName() const;
    // Weight of the current state's pose during a cross-fade, 0 to 1; 1 when settled.
    float TransitionWeight() const;
    // Jumps to a state at once, without a cross-fade; unknown names are an error and change nothing.
    void Play(std::string_view stateName, float normalizedTime = 0);

    // One step of `dt` seconds before speed; the animator system calls it, tests may too.
    void Advance(double dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        int id;
        std::string name;  // empty when only set by id so far
        AnimatorParameterType type;
        float number = 0;  // floats and integers
        bool flag = false;  // bools and triggers
        int setCount = 0;   // triggers: times set
        bool warned = false;
    };
    struct CompiledCondition {
        int id;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct CompiledTransition {
        int from;  // state index, -1: any state
        int to;
        std::vector<CompiledCondition> conditions;
        float exitTime, duration;
        bool canTransitionToSelf;
    };

    Param* FindParam(int id);
    const Param* FindParam(int id) const;
    // The parameter of this type, made if missing; null (after one warning) when it has another type.
    Param* ParamFor(int id, std::string_view name, AnimatorParameterType type);
    bool Holds(const CompiledCondition& c) const;
    void Compile();
    void Enter(int state, float crossFade);

    AnimatorController controller_;
    bool dirty_ = true;  // controller changed since the last compile
    std::vector<Param> params_;
    std::vector<CompiledTransition> transitions_;
    int currentState_ = -1;
    int previousState_ = -1;
    // Summed per frame in double, so a 1 s clip ends on the 60th frame of 1/60 s, not the 61st.
    double stateTime_ = 0;  // seconds into the current state, speed included
    double fadeTime_ = 0, fadeDuration_ = 0;
};

// Steps every enabled animator once a frame, in the order they were enabled.
class AnimatorSystem : public EngineSystem {
public:
    uint32_t Phases() const override { return PhaseBit(Phase::Navigation); }
    void Step(Phase phase, double scaledDt, double unscaledDt) override;
    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    std::vector<Handle<Animator>> animators_;
};
