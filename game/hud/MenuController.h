#pragma once
// Base of the game's full-screen menus. The HUD hub makes each menu once and afterwards only shows and hides
// it; a menu's state (scroll position, selected tab) lives until the scene ends.

#include "platform/core/Engine.h"

class MenuController : public Component {
    PLUMBURY_COMPONENT(MenuController, Component)
public:
    // Called from the menu's creation step; no menu overrides it.
    virtual void OnExtraAwakeMethod() {}
    // Called by whoever shows the menu, after showing its object; nothing to do in the base.
    virtual void ShowMenu() {}
    // Hides the menu's object at once; the delay is not used.
    virtual void HideMenuWithDelay(float delay);

protected:
    void Awake() override { OnExtraAwakeMethod(); }
};
