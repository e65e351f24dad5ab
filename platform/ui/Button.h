#pragma once
// A widget that runs its listeners when clicked (pressed and released over it) while interactable.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiSignal.h"

class Button : public Selectable, public PointerClickHandler {
    PLUMBURY_COMPONENT(Button, Selectable)
public:
    UiSignal<> onClick;

    void OnPointerClick(const PointerEvent& e) override;

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
};
