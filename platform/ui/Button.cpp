/*
 * Passes a pointer click on to the onClick listeners while interactable; Fields and Awake run
 * Selectable's version first.
 */
#include "platform/ui/Button.h"

PLUMBURY_REGISTER_COMPONENT(Button)

void Button::OnPointerClick(const PointerEvent& e) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("onClick", onClick);
}

void Button::Awake() {
    Selectable::Awake();
    onClick.ValidateCalls(*this, "onClick");
}
