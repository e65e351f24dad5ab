#include "game/people/Joystick.h"

#include <cmath>

#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(Joystick)
PLUMBURY_REGISTER_COMPONENT(FixedJoystick)

namespace {
constexpr float kMinLength = 0.00001f;  // shorter inputs have no direction

Vec2 Times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// a / b per axis; an axis with nothing to divide by (a ring of size 0, a canvas scaled to 0) gives 0, so a
// broken HUD stops the character instead of sending it a NaN direction.
Vec2 Over(Vec2 a, Vec2 b) {
    auto div = [](float n, float d) {
        const float q = d != 0 ? n / d : 0.0f;
        return std::isfinite(q) ? q : 0.0f;
    };
    return {div(a.x, b.x), div(a.y, b.y)};
}
}  // namespace

void Joystick::Fields(FieldVisitor& v) {
    v("handleRange", handleRange);
    v("deadZone", deadZone);
    v("background", background);
    v("handle", handle);
}

void Joystick::SetHandleRange(float range) { handleRange = std::fabs(range); }

void Joystick::SetDeadZone(float zone) { deadZone = std::fabs(zone); }

void Joystick::Start() {
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    Canvas* found = GetCanvas();
    canvas = Handle<Canvas>(found);
    if (!found) {
        Log::Error(kNoCanvasError);
    } else if (found->RootCanvas().EffectiveRenderMode() == Canvas::RenderMode::ScreenSpaceCamera) {
        cam = found->RootCanvas().worldCamera;
    }
    if (RectTransform* ring = background.Get()) ring->SetPivot({0.5f, 0.5f});
    if (RectTransform* knob = handle.Get()) {
        knob->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        knob->SetPivot({0.5f, 0.5f});
    }
    CentreHandle();
    ShowRing(false);
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    isPointerDown = true;
    ShowRing(true);
    if (RectTransform* ring = background.Get()) ring->SetAnchoredPosition(ScreenPointToAnchoredPosition(e.position));
    OnDrag(e);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (!isPointerDown) return;
    RectTransform* ring = background.Get();
    if (!ring) return;
    position = ring->LocalPointToScreenPoint(ring->Rect().Center());
    radius = ring->Size() * 0.5f;
    const Canvas* c = canvas.Get();
    const float scale = c ? c->ScaleFactor() : 1.0f;
    input = Over(e.position - position, radius * scale);
    const float length = input.Length();
    const Vec2 unit = length > kMinLength ? input / length : Vec2{};
    HandleInput(length, unit, radius, cam.Get());
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(Times(input, radius) * handleRange);
}

void Joystick::OnPointerUp(const PointerEvent& e) { ResetControlForMenu(); }

void Joystick::HandleInput(float magnitude, Vec2 normalised, Vec2 ringRadius, Camera* camera) {
    if (magnitude <= deadZone) input = {};
    else if (magnitude > 1) input = normalised;
}

void Joystick::ResetControlForMenu() {
    input = {};
    CentreHandle();
    isPointerDown = false;
    ShowRing(false);
}

void Joystick::ResetControl() {
    // The engine keeps no input axes of its own to clear: the joystick is the only steering input.
    input = {};
    CentreHandle();
}

void Joystick::SetScriptedInput(Vec2 value, bool pointerDown) {
    isPointerDown = pointerDown;
    input = value;
    const float length = input.Length();
    // The dead zone and the unit clamp, as a drag to that point would give.
    Joystick::HandleInput(length, length > kMinLength ? input / length : Vec2{}, radius, cam.Get());
    if (!pointerDown) input = {};
}

Vec2 Joystick::ScreenPointToAnchoredPosition(Vec2 screen) {
    RectTransform& area = rectTransform();
    Vec2 local;
    if (!area.ScreenPointToLocalPoint(screen, local)) return {};
    const Vec2 size = area.Size();
    const RectTransform* ring = background.Get();
    const Vec2 anchor = ring ? ring->AnchorMax() : Vec2{0.5f, 0.5f};
    return local - Times(anchor, size) + Times(area.Pivot(), size);
}

void Joystick::CentreHandle() {
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition({});
}

void Joystick::ShowRing(bool shown) {
    if (RectTransform* ring = background.Get()) ring->gameObject().SetActive(shown);
}
