#pragma once
// The character that walks with a carried box on the loading screen.

#include "platform/motion/Animation.h"
#include "platform/core/Engine.h"

class AgentLoadingScreen : public Component {
    PLUMBURY_COMPONENT(AgentLoadingScreen, Component)
public:
    // Editor-set: the character's animator.
    Handle<Animator> animator;

    // The walk's pace: the characters' speed-to-animation ratio (1 / 23) at the loading screen's speed 10.
    static constexpr float kWalkSpeedMultiplier = 0.4347826f;

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
};
