#pragma once
// The HUD's shop button: its dot shows while the shop has not been seen or today's free gift waits.

#include "game/hud/MyMenuButton.h"

class ShopMenuButton : public MyMenuButton {
    PLUMBURY_COMPONENT(ShopMenuButton, MyMenuButton)
public:
    void UpdateNotifButton() override;

protected:
    void Start() override { UpdateNotifButton(); }
};
