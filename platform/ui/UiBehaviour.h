#pragma once
// Base of the UI components: gives each its rectangle (made on first need) and its canvas.

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

class Canvas;

class UiBehaviour : public Component {
    PLUMBURY_COMPONENT(UiBehaviour, Component)
public:
    // The object's rectangle; added when the object has none, so that a widget made in code or named in
    // content without one still lays out.
    RectTransform& rectTransform();
    // The nearest canvas on this object or above it; null outside any canvas.
    Canvas* GetCanvas() const;

protected:
    // Makes sure the rectangle exists before anything reads it. Subclasses that override Awake call this.
    void Awake() override;
};
