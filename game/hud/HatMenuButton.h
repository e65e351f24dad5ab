#pragma once
// The HUD button that opens the customise screen; its badge works as every menu button's.

#include "game/hud/MyMenuButton.h"

class HatMenuButton : public MyMenuButton {
    PLUMBURY_COMPONENT(HatMenuButton, MyMenuButton)
};
