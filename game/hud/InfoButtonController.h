#pragma once
// The HUD's booster info button.

#include "platform/core/Engine.h"

class InfoButtonController : public Component {
    PLUMBURY_COMPONENT(InfoButtonController, Component)
public:
    static void RegisterMethods(MethodTable& t);
    void OnPressInfoButton();
};
