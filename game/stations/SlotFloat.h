#pragma once
// An input place that bobs up and down for ever, so that what stands on it floats.

#include "platform/motion/Tween.h"
#include "game/stations/SlotController.h"

class SlotFloat : public SlotInputController {
    PLUMBURY_COMPONENT(SlotFloat, SlotInputController)
public:
    float floatDuration = 3;  // seconds of one way up or down [Limit: > 0]
    float yFloatPos = 1;      // how far it rises, world units

    void Fields(FieldVisitor& v) override;

protected:
    // Starts after 1 to 5 s, drawn once, so that neighbouring places do not bob in step.
    void Start() override;

private:
    TweenHandle floatTween_;
};
