#pragma once
// The spinning loading icon on an ad button, shown while no video is available: one turn a second about its
// own z axis, on unscaled time (it spins while the game is paused), for as long as it is enabled.

#include "platform/core/Engine.h"

class LoadingAdsButton : public Component {
    PLUMBURY_COMPONENT(LoadingAdsButton, Component)
public:
    static constexpr float kTurnSeconds = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
