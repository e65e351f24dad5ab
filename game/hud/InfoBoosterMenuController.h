#pragma once
// The booster info screen, opened by the HUD's info button; made anew for every showing.

#include "platform/core/Engine.h"

class InfoBoosterMenuController : public Component {
    PLUMBURY_COMPONENT(InfoBoosterMenuController, Component)
public:
    static void RegisterMethods(MethodTable& t);
    void OnPressCloseButton();
};
