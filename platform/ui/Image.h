#pragma once
// A sprite on a canvas, tinted by its colour, optionally filled only in part (progress bars, timers).

#include "platform/ui/Graphic.h"

class Image : public Graphic {
    PLUMBURY_COMPONENT(Image, Graphic)
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    // How a Filled image grows with its fill amount.
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    // The sprite by its address in content ("ui/coin"); empty draws a plain rectangle in the colour.
    AssetAddress sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 the corner
    // 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 and Radial360 the edge 0 bottom,
    // 1 left, 2 top, 3 right.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Keep the sprite's proportions inside the rectangle (drawing only).
    bool preserveAspect = false;

    void SetSprite(std::string address) { sprite.address = std::move(address); }
    // 0..1, clamped. Only Filled images show it, but it is kept for every type.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void Fields(FieldVisitor& v) override;

private:
    float fillAmount_ = 1;
};

PLUMBURY_ENUM_NAMES(Image::Type, "Simple", "Sliced", "Tiled", "Filled");
PLUMBURY_ENUM_NAMES(Image::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");
