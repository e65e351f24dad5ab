#pragma once
// The on-screen joystick the player steers with: a ring and a handle on a HUD canvas, hidden until a finger
// goes down on the joystick's area, then shown where the finger went down. The character reads Horizontal,
// Vertical and isPointerDown every frame; menus, ads and highlights release or reset it.

#include "game/people/JoystickInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvents.h"

class Joystick : public UiBehaviour,
                 public PointerDownHandler,
                 public DragHandler,
                 public PointerUpHandler,
                 public JoystickInput {
    PLUMBURY_COMPONENT(Joystick, UiBehaviour)
public:
    static constexpr const char* kNoCanvasError = "The Joystick is not placed inside a canvas";

    // Editor-set. Both are made absolute at start and by the setters.
    float handleRange = 1;  // how far the handle travels, in ring radii
    float deadZone = 0;     // input length at or below which the input is zero
    Handle<RectTransform> background;  // the ring
    Handle<RectTransform> handle;      // the knob, child of the ring

    // State
    bool isPointerDown = false;
    Vec2 input;     // length at most 1
    Vec2 position;  // screen position of the ring's centre at the last drag, pixels
    Vec2 radius;    // half the ring's size, canvas units

    void Fields(FieldVisitor& v) override;

    // Output
    float Horizontal() const override { return input.x; }
    float Vertical() const override { return input.y; }
    bool IsPointerDown() const override { return isPointerDown; }
    Vec2 Direction() const { return input; }
    float HandleRange() const { return handleRange; }
    void SetHandleRange(float range);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float zone);

    // Releasing
    // Before a menu or popup: the finger counts as lifted even if it stays on the screen.
    void ResetControlForMenu() override;
    // Before a rewarded video: the input is zeroed; the finger stays down and the ring stays shown, so a held
    // joystick gives input again only at its next drag event.
    void ResetControl() override;
    void SetShown(bool shown) override { gameObject().SetActive(shown); }

    // Scripted input, for the autoplayer and tests that steer without a pointer: the output as if a finger
    // held the handle there (clamped to length 1; the dead zone applies).
    void SetScriptedInput(Vec2 value, bool pointerDown = true);

    // Pointer events
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // The handle follows the first move, not after a drag threshold.
    bool UseDragThreshold() const override { return false; }

protected:
    void Start() override;
    // Decides `input` from its length, its unit vector, the ring's radius and the canvas camera.
    virtual void HandleInput(float magnitude, Vec2 normalised, Vec2 ringRadius, Camera* camera);
    // The ring's anchored position that puts its centre under a screen point; zero when the point is not
    // on the joystick's plane.
    Vec2 ScreenPointToAnchoredPosition(Vec2 screen);
    void CentreHandle();
    void ShowRing(bool shown);

    Handle<Canvas> canvas;
    Handle<Camera> cam;  // the canvas camera when the canvas renders through one
};

// The joystick whose ring stays where the finger went down.
class FixedJoystick : public Joystick {
    PLUMBURY_COMPONENT(FixedJoystick, Joystick)
};
