/*
 * Turns pointer positions into a value and the value into anchors for the fill and handle. A press
 * or drag becomes a 0..1 share of the click area, is mapped to the range, then passes through Set,
 * which clamps, redraws and notifies in that order.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"

PLUMBURY_REGISTER_COMPONENT(Slider)

namespace {
void SetAxis(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value still fits, yet its share of the range has changed: 5 in
    // 0..10 sits at 0.5, but in 4..10 at about 0.17.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (MathF::Approximately(minValue_, maxValue_)) return 0;
    return MathF::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

float Slider::Clamp(float v) const {
    // A minimum above the maximum is accepted, and NaN becomes the lower bound.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    if (std::isnan(v)) v = lo;
    v = MathF::Clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    // Called last, so listeners already see the new value and visuals.
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = Axis();
    // Reversed directions measure from the far end: a share of 0.25 puts the handle at 0.75 and
    // stretches the fill from 0.75 to 1.
    float at = Reversed() ? 1 - n : n;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 min{0, 0}, max{1, 1};
        auto* image = fill->GetComponent<Image>();
        // A Filled image keeps its rectangle over the whole parent and takes the share itself, not
        // flipped.
        if (image && image->type == Image::Type::Filled) image->SetFillAmount(n);
        else if (Reversed()) SetAxis(min, axis, at);
        else SetAxis(max, axis, at);
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 min{0, 0}, max{1, 1};
        SetAxis(min, axis, at);
        SetAxis(max, axis, at);
        handle->SetAnchors(min, max);
    }
}

RectTransform* Slider::ClickRect() {
    for (const Handle<RectTransform>* h : {&handleRect, &fillRect})
        if (RectTransform* r = h->Get())
            if (GameObject* parent = r->gameObject().Parent())
                if (auto* area = parent->GetComponent<RectTransform>()) return area;
    return &rectTransform();
}

void Slider::UpdateDrag(const PointerEvent& e) {
    RectTransform* area = ClickRect();
    Vec2 local;
    if (!area->ScreenPointToLocalPoint(e.position, local)) return;
    UiRect r = area->Rect();
    int axis = Axis();
    float extent = axis == 0 ? r.Width() : r.Height();
    if (extent <= 0) return;
    // In an area from -100 to 100, a pointer at 55 with a grab offset of 5 gives 150 of 200, so
    // 0.75.
    float along = axis == 0 ? local.x - offset_.x - r.min.x : local.y - offset_.y - r.min.y;
    float t = MathF::Clamp01(along / extent);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    // The base call returns nothing, so its refusal has to be checked again here.
    if (!IsInteractable()) return;
    offset_ = {};
    RectTransform* handle = handleRect.Get();
    Vec2 inHandle;
    if (handle && handle->ContainsScreenPoint(e.position) && handle->ScreenPointToLocalPoint(e.position, inHandle)) {
        offset_ = inHandle;
        // Grabbing the handle changes no value until the pointer is dragged.
        return;
    }
    UpdateDrag(e);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (!IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("direction", direction);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("minValue", minValue_);
    v("maxValue", maxValue_);
    v("wholeNumbers", wholeNumbers_);
    v("value", value_);
    v("onValueChanged", onValueChanged);
    // The range may have changed during the visit, so the value is fitted to it again, without
    // telling listeners.
    value_ = Clamp(value_);
}

void Slider::Awake() {
    Selectable::Awake();
    onValueChanged.ValidateCalls(*this, "onValueChanged");
}

void Slider::OnEnable() { UpdateVisuals(); }
