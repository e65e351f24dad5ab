#pragma once
// Easing curves for tweens: progress in, eased progress out. Each curve maps 0 to 0 and 1 to 1 exactly; the
// back curves overshoot (InBack dips below 0, OutBack rises above 1) by the usual 1.70158 factor.

#include "platform/core/Fields.h"

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InQuart,
    OutQuart,
    InOutQuart,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
};
// Names as scene files write them, so an editor-chosen ease can be a component field.
PLUMBURY_ENUM_NAMES(Ease, "Linear", "InQuad", "OutQuad", "InOutQuad", "InQuart", "OutQuart", "InOutQuart", "InCirc",
                    "OutCirc", "InOutCirc", "InBack", "OutBack", "InOutBack");

// Eased progress for linear progress t. t is clamped to [0, 1]; the result is exactly 0 at t = 0 and exactly
// 1 at t = 1, so a tween lands on its end value without rounding drift.
double EaseValue(Ease ease, double t);
