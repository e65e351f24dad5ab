#pragma once
// The HUD button of the daily spin: its dot shows while today's free spin is unused. It resets the day's
// count when it finds a new day, at its start and whenever the wheel closes.

#include "game/hud/MyMenuButton.h"

class DailySpinButtonController : public MyMenuButton {
    PLUMBURY_COMPONENT(DailySpinButtonController, MyMenuButton)
public:
    int numberOfSpin = 0;

    void UpdateLimitAds();
    int GetNumberOfSpins() const { return numberOfSpin; }

protected:
    void Start() override { UpdateLimitAds(); }
};
