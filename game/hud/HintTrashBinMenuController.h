#pragma once
// The trash-bin hint: fades in, pops its icon, and on OK shows the trash bin and closes for good.

#include "platform/core/Engine.h"

class CanvasGroup;

class HintTrashBinMenuController : public Component {
    PLUMBURY_COMPONENT(HintTrashBinMenuController, Component)
public:
    static constexpr float kFadeSeconds = 0.25f;

    Handle<CanvasGroup> canvasGroup;
    Handle<GameObject> iconTransform;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void OnPressOkButton();

protected:
    void OnEnable() override;
};
