#pragma once
// Base of the widgets a player works (buttons, sliders, toggles, text inputs): the interactable switch,
// the pressed state and an optional colour tint on a target graphic.

#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvents.h"

class Selectable : public UiBehaviour, public PointerDownHandler, public PointerUpHandler {
    PLUMBURY_COMPONENT(Selectable, UiBehaviour)
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // Tints multiplied into the target graphic's colour by state.
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The graphic the tint goes to; the object's own graphic when left unset.
    Handle<Graphic> targetGraphic;

    // Whether the player can work it now: its own switch, active and enabled, and every canvas group
    // above allowing interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    // The tint for the current state, and pushing it to the target graphic (the UI system does this each
    // frame; widgets do it on their own state changes).
    Color CurrentTint() const;
    void RefreshTint();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    void Fields(FieldVisitor& v) override;

    ~Selectable() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
    friend class UiEvents;
    UiEvents* events_ = nullptr;  // refreshes its tint each frame while enabled
    Handle<Graphic> ownGraphic_;  // the graphic on its own object, looked up once
    int tintSlot_ = -1;
};

PLUMBURY_ENUM_NAMES(Selectable::Transition, "None", "ColorTint");
