/*
 * Keeps a pressed flag, derives a tint from it and the interactable state, and pushes that tint to
 * a graphic. While enabled, the widget is registered with the UiEvents it found in OnEnable;
 * disabling or destroying it takes it off again.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiKind.h"

PLUMBURY_REGISTER_COMPONENT(Selectable)

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Color Selectable::CurrentTint() const {
    if (transition == Transition::None) return Color::White();
    // Checked before pressed_, so a widget switched off in mid-press shows as disabled.
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::RefreshTint() {
    if (transition == Transition::None) return;
    Graphic* g = targetGraphic.Get();
    // Stopping here keeps the tint from falling on the widget's own graphic instead.
    if (!g && !targetGraphic.Id().IsNull()) return;  // the graphic it named is gone
    if (!g) {
        // The object's own first graphic; components are only ever added after it, so it stays first
        // until it goes.
        g = ownGraphic_.Get();
        if (!g) {
            g = UiKind::Get<Graphic>(gameObject());
            ownGraphic_ = Handle<Graphic>(g);
        }
    }
    if (g) g->SetTint(CurrentTint());
}

void Selectable::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    pressed_ = true;
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEvent& e) {
    // Released without an interactable check, or a widget disabled during a press would stay
    // pressed.
    pressed_ = false;
    RefreshTint();
}

void Selectable::Fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("transition", transition);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("targetGraphic", targetGraphic);
}

void Selectable::Awake() {
    UiBehaviour::Awake();
    RefreshTint();
}

void Selectable::OnEnable() {
    events_ = &UiEvents::Current();
    events_->AddSelectable(*this);
}

Selectable::~Selectable() {
    if (events_) events_->RemoveSelectable(*this);
}

void Selectable::OnDisable() {
    if (events_) events_->RemoveSelectable(*this);
    // Cleared so that the destructor does not unregister a second time.
    events_ = nullptr;
    pressed_ = false;
    RefreshTint();
}
