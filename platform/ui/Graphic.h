#pragma once
// Base of what a canvas draws (images, labels): a colour, and whether it takes pointers over its
// rectangle.

#include "platform/ui/UiBehaviour.h"

class Graphic : public UiBehaviour {
    PLUMBURY_COMPONENT(Graphic, UiBehaviour)
public:
    Color color = Color::White();
    // Whether pointers stop on this graphic; off for decoration that must let presses through.
    bool raycastTarget = true;

    // Colour
    void SetAlpha(float a) { color.a = a; }
    // The colour to draw: colour times the transition tint of a widget that targets it times the alpha of
    // the canvas groups above.
    Color DrawColor() const;
    Color Tint() const { return tint_; }
    // Set by the widget whose transition targets this graphic (white when none does).
    void SetTint(Color tint) { tint_ = tint; }

    // Pointers
    // Whether the screen point falls inside this graphic's rectangle (raycastTarget and canvas groups are
    // the ray cast's business, not this test's).
    bool Raycast(Vec2 screen);

    void Fields(FieldVisitor& v) override;

private:
    Color tint_ = Color::White();
};
