#pragma once
// The "+N" text of a money burst: pops in, holds, pops out and goes back to its pool (inactive).

#include <string>

#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"

class Label;

class CashTMPController : public Component {
    PLUMBURY_COMPONENT(CashTMPController, Component)
public:
    static constexpr double kWait = 0.15;
    static constexpr double kPopSeconds = 0.25;
    static constexpr double kHold = 1.5;

    Handle<Label> myTMP;  // editor-set
    TweenHandle scaleSequence;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void SetTextAndFontSize(const std::string& inputText, float inputFontSize);
    // Plays the whole sequence from its start, the first wait included.
    void PlayScaleSequence();
    void DisableGO();

protected:
    void Awake() override;

private:
    void BuildSequence();
};
