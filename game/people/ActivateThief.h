#pragma once
// The unlock-chain step that lets thieves come to this mart.

#include "game/mart/MasterController.h"

class ActivateThief : public MasterController {
    PLUMBURY_COMPONENT(ActivateThief, MasterController)
public:
    void ActivateObject(GameObject* theActivator, float anyDelay) override;
};
