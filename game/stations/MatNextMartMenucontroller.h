#pragma once
// The van's confirm pop-up: fades in on real time, and sends the van off or closes.

#include "platform/core/Engine.h"

class CanvasGroup;
class MatNextStore;

class MatNextMartMenucontroller : public Component {
    PLUMBURY_COMPONENT(MatNextMartMenucontroller, Component)
public:
    static constexpr float kFadeSeconds = 0.25f;

    Handle<MatNextStore> matNextStore;
    Handle<CanvasGroup> canvasGroup;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Fades in; a pop-up already up stays as it is.
    void Show();
    void OnPressGoToNextMart();
    void OnPressCloseButton();
};
