#pragma once
// Clips everything below it to its rectangle: the window draws only inside, and pointers outside do not
// reach what it clips (rows of a scroll view that have scrolled out of its viewport).

#include "platform/ui/UiBehaviour.h"

class RectMask : public UiBehaviour {
    PLUMBURY_COMPONENT(RectMask, UiBehaviour)
public:
    // Whether a screen point lies inside the clip rectangle.
    bool ContainsScreenPoint(Vec2 screen) { return rectTransform().ContainsScreenPoint(screen); }
};
