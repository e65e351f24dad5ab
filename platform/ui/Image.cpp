/*
 * Keeps an image's fill amount within range and hands its settings to field visitors.
 */
#include "platform/ui/Image.h"

#include <cmath>

PLUMBURY_REGISTER_COMPONENT(Image)

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : MathF::Clamp01(amount); }

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("sprite", sprite);
    v("type", type);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("fillAmount", fillAmount_);
    v("preserveAspect", preserveAspect);
    // A visitor may have written the raw field, so clamp it again.
    SetFillAmount(fillAmount_);
}
