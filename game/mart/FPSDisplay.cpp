#include "game/mart/FPSDisplay.h"

#include <cmath>
#include <limits>

#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(FPSDisplay)

void FPSDisplay::Fields(FieldVisitor& v) {
    v("updateTimer", updateTimer);
    v("display_Text", display_Text);
}

int FPSDisplay::FrameRate(double unscaledSeconds) {
    // A frame of no measured time (the first, or a clock that stood still) has no rate.
    if (!(unscaledSeconds > 0)) return 0;
    const double rate = std::floor(1.0 / unscaledSeconds);
    return rate >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(rate);
}

void FPSDisplay::Update() {
    const double dt = Time::UnscaledDeltaTime();
    const int rate = FrameRate(dt);
    currentUpdateTimer += static_cast<float>(dt);
    if (currentUpdateTimer < updateTimer) return;
    currentUpdateTimer = 0;
    if (Label* l = display_Text.Get()) l->SetText(std::to_string(rate));
}
