/*
 * Computes each curve in closed form on progress strictly between 0 and 1, after both ends have
 * been returned as exact constants. The InOut curves join two scaled halves at t = 0.5.
 */
#include "platform/motion/Ease.h"

#include <cmath>

namespace {
constexpr double kBack = 1.70158;            // overshoot of InBack/OutBack (about 10%)
constexpr double kBackInOut = kBack * 1.525;  // the same overshoot for each half of InOutBack

double Pow4(double x) { return x * x * x * x; }
}  // namespace

double EaseValue(Ease ease, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // At t = 0.75 the second half gives 1 - 0.5 * 0.5 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InQuart: return Pow4(t);
        case Ease::OutQuart: return 1 - Pow4(1 - t);
        case Ease::InOutQuart: return t < 0.5 ? 8 * Pow4(t) : 1 - Pow4(2 - 2 * t) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // Measured back from the end: t = 0.5 gives u = -0.5 and a result of about 1.088,
            // already past the end value.
            double u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            double u = 2 * t;
            if (t < 0.5) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            u -= 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
    }
    // Reached for a value outside the enum, which then eases linearly.
    return t;
}
