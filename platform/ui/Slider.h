#pragma once
// A value between a minimum and a maximum that the player sets by pressing or dragging along the
// slider's handle area; it moves its fill and handle rectangles to match.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiSignal.h"

class Slider : public Selectable, public DragHandler {
    PLUMBURY_COMPONENT(Slider, Selectable)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    // Stretched from the start to the value inside its parent (or, for a Filled image, filled to it).
    Handle<RectTransform> fillRect;
    // Anchored at the value inside its parent; that parent is the area that takes presses and drags
    // (the fill's parent when there is no handle, the slider's own rectangle when there is neither).
    Handle<RectTransform> handleRect;
    UiSignal<float> onValueChanged;

    // Range and value
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    float Value() const { return value_; }
    // Clamped to the range (and rounded with whole numbers); listeners hear of a change.
    void SetValue(float v) { Set(v, true); }
    // The same without telling the listeners (a menu showing a stored volume).
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(MathF::Lerp(minValue_, maxValue_, n)); }

    // Pointer
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool UseDragThreshold() const override { return false; }

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEvent& e);
    RectTransform* ClickRect();
    int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Vec2 offset_{};  // where in the handle the press landed, so grabbing the handle does not jump it
};

PLUMBURY_ENUM_NAMES(Slider::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
