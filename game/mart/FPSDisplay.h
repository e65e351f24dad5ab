#pragma once
// The frame-rate line of the test mode: one frame's rate (not an average), refreshed every 3 s of real
// time.

#include "platform/core/Engine.h"

class Label;

class FPSDisplay : public Component {
    PLUMBURY_COMPONENT(FPSDisplay, Component)
public:
    float updateTimer = 3;  // seconds between two refreshes
    float currentUpdateTimer = 0;
    Handle<Label> display_Text;

    void Fields(FieldVisitor& v) override;
    // Whole frames per second of a frame that took `unscaledSeconds`; 0 for a frame of no time.
    static int FrameRate(double unscaledSeconds);

protected:
    void Update() override;
};
