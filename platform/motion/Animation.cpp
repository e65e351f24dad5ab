/*
 * Runs animation state machines: game code sets named parameters, and each step may move an
 * animator to another state according to them. Compile turns the controller's names into state
 * indexes and hashed parameter ids, so Advance works on transitions_ without comparing strings.
 * Code that may change the controller sets dirty_, and the rebuild happens before the next step.
 * Parameters live apart from the controller in params_, found by id, and can exist before it or
 * without it. AnimatorSystem holds handles to the enabled animators and advances them in the phase
 * just ahead of LateUpdate.
 */
#include "platform/motion/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldsJsonImpl.h"
#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(Animator)

namespace {
const std::string kNoState;
// Floor for a state's length, so a zero length cannot divide by zero in NormalizedTime.
constexpr float kMinLength = 1e-4f;
}  // namespace

// ---------------------------------------------------------------- controller description

void AnimatorParameter::Fields(FieldVisitor& v) {
    v("name", name);
    v("type", type);
    v("defaultValue", defaultValue);
}

void AnimatorCondition::Fields(FieldVisitor& v) {
    v("parameter", parameter);
    v("mode", mode);
    v("threshold", threshold);
}

void AnimatorTransition::Fields(FieldVisitor& v) {
    v("from", from);
    v("to", to);
    v("conditions", conditions);
    v("exitTime", exitTime);
    v("duration", duration);
    v("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorState::Fields(FieldVisitor& v) {
    v("name", name);
    v("length", length);
    v("speed", speed);
    v("loop", loop);
}

void AnimatorController::Fields(FieldVisitor& v) {
    v("defaultState", defaultState);
    v("parameters", parameters);
    v("states", states);
    v("transitions", transitions);
}

AnimatorController AnimatorController::Parse(std::string_view json, std::vector<std::string>* errors) {
    AnimatorController c;
    // Parsing is told not to throw, so malformed text yields a discarded value; the caller then
    // gets a controller with no states and, if it passed errors, one line about it.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (errors) errors->push_back("animator controller: not a JSON object");
        return c;
    }
    auto errs = FieldsFromJson(j, c);
    if (errors) errors->insert(errors->end(), errs.begin(), errs.end());
    return c;
}

AnimatorController AnimatorController::TriggerPerState(const std::vector<std::string>& stateNames, float crossFade) {
    AnimatorController c;
    if (!stateNames.empty()) c.defaultState = stateNames.front();
    // The order of names is the priority: with the triggers of the first and second name set while
    // a third state plays, the first is entered in this step and the second in the next, since its
    // trigger is still set.
    for (const std::string& name : stateNames) {
        c.parameters.push_back({name, AnimatorParameterType::Trigger, 0});
        c.states.push_back({name, 1, 1, true});
        AnimatorTransition t;
        t.to = name;
        t.conditions.push_back({name, AnimatorConditionMode::If, 0});
        t.duration = crossFade;
        c.transitions.push_back(std::move(t));
    }
    return c;
}

// ---------------------------------------------------------------- Animator

void Animator::Fields(FieldVisitor& v) {
    v("speed", speed);
    v("useUnscaledTime", useUnscaledTime);
    v("controller", controller_);
    // Reading may have replaced the controller; compiling again keeps the state when it still exists.
    dirty_ = true;
}

int Animator::StringToHash(std::string_view name) {
    // 32-bit FNV-1a: stable across runs and machines, so ids can be kept in statics.
    uint32_t h = 2166136261u;
    for (char ch : name) {
        // The cast keeps bytes above 127 from sign-extending where char is signed, which would
        // change the hash between platforms.
        h ^= static_cast<uint8_t>(ch);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::SetController(AnimatorController controller) {
    controller_ = std::move(controller);
    dirty_ = true;
    if (HasAwoken()) Compile();
}

Animator::Param* Animator::FindParam(int id) {
    for (Param& p : params_)
        if (p.id == id) return &p;
    return nullptr;
}

const Animator::Param* Animator::FindParam(int id) const {
    for (const Param& p : params_)
        if (p.id == id) return &p;
    return nullptr;
}

// Common entry of the setters. The returned pointer is good only until params_ grows, so callers
// use it at once. An empty name means the caller knows just the id, which skips the collision
// test.
Animator::Param* Animator::ParamFor(int id, std::string_view name, AnimatorParameterType type) {
    Param* p = FindParam(id);
    if (!p) {
        params_.push_back({id, std::string(name), type});
        return &params_.back();
    }
    // Two names with one hash would share a slot, so the second is refused and the parameter keeps
    // the value set under the first.
    if (!name.empty() && !p->name.empty() && p->name != name) {
        if (!p->warned) {
            Log::Error("Animator: parameters \"" + p->name + "\" and \"" + std::string(name) + "\" share an id");
            p->warned = true;
        }
        return nullptr;
    }
    // A slot first made by id learns its name from the first call that has one, which makes
    // collision checks and readable messages work from then on.
    if (p->name.empty()) p->name = std::string(name);
    if (p->type != type) {
        if (!p->warned) {
            std::string who = HasAwoken() ? "\"" + Name() + "\" " : "";
            Log::Warning("Animator " + who + "parameter \"" + (p->name.empty() ? std::to_string(id) : p->name) +
                         "\" is a " + EnumName(p->type) + ", not a " + EnumName(type));
            p->warned = true;
        }
        return nullptr;
    }
    return p;
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = ParamFor(StringToHash(name), name, AnimatorParameterType::Trigger)) {
        p->flag = true;
        // Counts each call even when the flag is already up: two sets before a step leave one
        // pending trigger but raise the count by 2.
        ++p->setCount;
    }
}
void Animator::SetTrigger(int id) {
    if (Param* p = ParamFor(id, {}, AnimatorParameterType::Trigger)) {
        p->flag = true;
        ++p->setCount;
    }
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = ParamFor(StringToHash(name), name, AnimatorParameterType::Trigger)) p->flag = false;
}
void Animator::ResetTrigger(int id) {
    if (Param* p = ParamFor(id, {}, AnimatorParameterType::Trigger)) p->flag = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = ParamFor(StringToHash(name), name, AnimatorParameterType::Bool)) p->flag = value;
}
void Animator::SetBool(int id, bool value) {
    if (Param* p = ParamFor(id, {}, AnimatorParameterType::Bool)) p->flag = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = ParamFor(StringToHash(name), name, AnimatorParameterType::Float)) p->number = value;
}
void Animator::SetFloat(int id, float value) {
    if (Param* p = ParamFor(id, {}, AnimatorParameterType::Float)) p->number = value;
}
// Integers are kept in the float slot, so Holds can compare them like floats; every value up to
// 16777216 in magnitude is exact, and GetInteger rounds back.
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = ParamFor(StringToHash(name), name, AnimatorParameterType::Int)) p->number = static_cast<float>(value);
}
void Animator::SetInteger(int id, int value) {
    if (Param* p = ParamFor(id, {}, AnimatorParameterType::Int)) p->number = static_cast<float>(value);
}

bool Animator::GetBool(int id) const {
    const Param* p = FindParam(id);
    // No conversion between types: a trigger read through GetBool gives false even while it is
    // set.
    return p && p->type == AnimatorParameterType::Bool && p->flag;
}
float Animator::GetFloat(int id) const {
    const Param* p = FindParam(id);
    return p && p->type == AnimatorParameterType::Float ? p->number : 0.0f;
}
int Animator::GetInteger(int id) const {
    const Param* p = FindParam(id);
    return p && p->type == AnimatorParameterType::Int ? static_cast<int>(std::lround(p->number)) : 0;
}
bool Animator::GetTrigger(int id) const {
    const Param* p = FindParam(id);
    return p && p->type == AnimatorParameterType::Trigger && p->flag;
}
int Animator::TriggerCount(int id) const {
    const Param* p = FindParam(id);
    return p && p->type == AnimatorParameterType::Trigger ? p->setCount : 0;
}
bool Animator::HasParameter(int id) const { return FindParam(id) != nullptr; }

const std::string& Animator::CurrentStateName() const {
    return currentState_ >= 0 ? controller_.states[static_cast<size_t>(currentState_)].name : kNoState;
}

const std::string& Animator::PreviousStateName() const {
    return previousState_ >= 0 ? controller_.states[static_cast<size_t>(previousState_)].name : kNoState;
}

float Animator::NormalizedTime() const {
    if (currentState_ < 0) return 0;
    return static_cast<float>(stateTime_ / std::max(controller_.states[static_cast<size_t>(currentState_)].length, kMinLength));
}

float Animator::TransitionWeight() const {
    if (previousState_ < 0 || fadeDuration_ <= 0) return 1;
    return static_cast<float>(std::clamp(fadeTime_ / fadeDuration_, 0.0, 1.0));
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    // Before Awake this searches the uncompiled controller; the Compile in Awake then finds the
    // chosen state by name and keeps it in place of the default.
    if (dirty_ && HasAwoken()) Compile();
    for (size_t i = 0; i < controller_.states.size(); ++i) {
        if (controller_.states[i].name != stateName) continue;
        currentState_ = static_cast<int>(i);
        previousState_ = -1;
        // A normalizedTime of 0.5 in a state 2 seconds long starts it 1 second in.
        stateTime_ = normalizedTime * std::max(controller_.states[i].length, kMinLength);
        return;
    }
    std::string who = HasAwoken() ? "\"" + Name() + "\" " : "";
    Log::Error("Animator " + who + "has no state \"" + std::string(stateName) + "\"");
}

void Animator::Compile() {
    dirty_ = false;
    auto indexOf = [&](const std::string& name) {
        for (size_t i = 0; i < controller_.states.size(); ++i)
            if (controller_.states[i].name == name) return static_cast<int>(i);
        return -1;
    };
    // Keep playing what plays when the new controller has it (a reload of the same description).
    std::string current = CurrentStateName(), previous = PreviousStateName();
    currentState_ = previousState_ = -1;

    for (const AnimatorParameter& d : controller_.parameters) {
        int id = StringToHash(d.name);
        Param* p = FindParam(id);
        if (p && p->type != d.type) {
            Log::Warning("Animator \"" + Name() + "\": parameter \"" + d.name + "\" was set as a " +
                         EnumName(p->type) + " but the controller declares a " + EnumName(d.type));
            *p = {id, d.name, d.type};
        }
        // Defaults go only to parameters that did not exist: a float set to 2 before Awake stays 2
        // even if the controller declares 1. Triggers ignore their default and start unset.
        if (!p) {
            params_.push_back({id, d.name, d.type});
            p = &params_.back();
            if (d.type == AnimatorParameterType::Bool) p->flag = d.defaultValue != 0;
            else if (d.type != AnimatorParameterType::Trigger) p->number = d.defaultValue;
        }
        if (p->name.empty()) p->name = d.name;
    }

    transitions_.clear();
    for (const AnimatorTransition& t : controller_.transitions) {
        int from = t.from.empty() ? -1 : indexOf(t.from);
        int to = indexOf(t.to);
        // A named source must resolve; left as -1 it would turn into a transition from any state.
        if ((!t.from.empty() && from < 0) || to < 0) {
            Log::Error("Animator \"" + Name() + "\": transition \"" + t.from + "\" -> \"" + t.to +
                       "\" names a missing state");
            continue;
        }
        CompiledTransition ct{from, to, {}, t.exitTime, std::max(t.duration, 0.0f), t.canTransitionToSelf};
        for (const AnimatorCondition& c : t.conditions) {
            bool declared = std::any_of(controller_.parameters.begin(), controller_.parameters.end(),
                                        [&](const AnimatorParameter& d) { return d.name == c.parameter; });
            // Only a warning: the condition is still compiled, and unless game code sets the
            // parameter it reads as 0, so If fails and IfNot holds.
            if (!declared)
                Log::Warning("Animator \"" + Name() + "\": transition to \"" + t.to + "\" tests undeclared parameter \"" +
                             c.parameter + "\"");
            ct.conditions.push_back({StringToHash(c.parameter), c.mode, c.threshold});
        }
        transitions_.push_back(std::move(ct));
    }

    // With no states the indexes stay -1 and Advance returns early, but the declared parameters
    // above are already in place.
    if (controller_.states.empty()) return;
    int keep = current.empty() ? -1 : indexOf(current);
    if (keep >= 0) {
        currentState_ = keep;
        previousState_ = previous.empty() ? -1 : indexOf(previous);
        return;
    }
    int start = controller_.defaultState.empty() ? 0 : indexOf(controller_.defaultState);
    if (start < 0) {
        Log::Error("Animator \"" + Name() + "\": default state \"" + controller_.defaultState + "\" is missing");
        start = 0;
    }
    currentState_ = start;
    stateTime_ = 0;
    fadeTime_ = fadeDuration_ = 0;
}

bool Animator::Holds(const CompiledCondition& c) const {
    const Param* p = FindParam(c.id);
    // Flags become 1 or 0 so that one number serves all modes; an id without a parameter counts as
    // 0.
    float value = 0;
    if (p) value = (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger)
                       ? (p->flag ? 1.0f : 0.0f)
                       : p->number;
    switch (c.mode) {
        case AnimatorConditionMode::If: return value != 0;
        case AnimatorConditionMode::IfNot: return value == 0;
        case AnimatorConditionMode::Greater: return value > c.threshold;
        case AnimatorConditionMode::Less: return value < c.threshold;
        // Rounding both sides makes equality usable on floats: 2.6 equals a threshold of 3, since
        // both round to 3.
        case AnimatorConditionMode::Equals: return std::lround(value) == std::lround(c.threshold);
        case AnimatorConditionMode::NotEqual: return std::lround(value) != std::lround(c.threshold);
    }
    return false;
}

void Animator::Enter(int state, float crossFade) {
    // A switch during a cross-fade takes the current state as the new source and forgets the older
    // one; entering without a fade leaves no source, so the state counts as settled at once.
    previousState_ = (currentState_ >= 0 && crossFade > 0) ? currentState_ : -1;
    fadeTime_ = 0;
    fadeDuration_ = crossFade;
    currentState_ = state;
    stateTime_ = 0;
}

void Animator::Advance(double dt) {
    if (dirty_) Compile();
    if (currentState_ < 0) return;
    double step = dt * std::max(speed, 0.0f);
    stateTime_ += step * controller_.states[static_cast<size_t>(currentState_)].speed;
    if (previousState_ >= 0) {
        // The fade ignores the state's own speed: with a step of 0.1 and a state speed of 2,
        // stateTime_ gains 0.2 and fadeTime_ 0.1.
        fadeTime_ += step;
        if (fadeTime_ >= fadeDuration_) previousState_ = -1;
    }
    // At most one transition a frame, the first in list order whose conditions hold.
    for (const CompiledTransition& t : transitions_) {
        if (t.from >= 0 && t.from != currentState_) continue;
        // The small margin forgives rounding in the summed time. For an any-state transition the
        // wait is on whatever state is current.
        if (t.exitTime > 0 && NormalizedTime() + 1e-6f < t.exitTime) continue;
        // An empty condition list holds, so such a transition depends on its source state and exit
        // time alone.
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& c) { return Holds(c); })) continue;
        for (const CompiledCondition& c : t.conditions)
            if (Param* p = FindParam(c.id); p && p->type == AnimatorParameterType::Trigger) p->flag = false;
        // The triggers are already spent here, yet the search goes on, so a later transition can
        // still be taken in this step.
        if (t.from < 0 && t.to == currentState_ && !t.canTransitionToSelf) continue;
        Enter(t.to, t.duration);
        break;
    }
}

void Animator::Awake() { Compile(); }

void Animator::OnEnable() { Engine::Current().GetSystem<AnimatorSystem>().Add(*this); }

void Animator::OnDisable() {
    if (auto* s = Engine::Current().FindSystem<AnimatorSystem>()) s->Remove(*this);
}

// ---------------------------------------------------------------- AnimatorSystem

void AnimatorSystem::Step(Phase phase, double scaledDt, double unscaledDt) {
    // The last phase before LateUpdate: parameters set by Update, delayed calls and routines count this frame.
    if (phase != Phase::Navigation) return;
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->Advance(a->useUnscaledTime ? unscaledDt : scaledDt);
    }
    // Dead handles are dropped only after the loop, so erasing never shifts an index in use.
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h.IsAlive(); });
}

void AnimatorSystem::Add(Animator& animator) {
    // A second entry would advance the animator twice a frame.
    for (auto& h : animators_)
        if (h.Id() == animator.Id()) return;
    animators_.emplace_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    // The rest keep their order; an animator enabled again goes to the end of the list.
    std::erase_if(animators_, [&](const Handle<Animator>& h) { return h.Id() == animator.Id(); });
}
