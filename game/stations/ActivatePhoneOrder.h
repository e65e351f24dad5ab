#pragma once
// The unlock-chain step that switches order cars on in this mart.

#include "game/mart/MasterController.h"

class ActivatePhoneOrder : public MasterController {
    PLUMBURY_COMPONENT(ActivatePhoneOrder, MasterController)
public:
    void ActivateObject(GameObject* theActivator, float anyDelay) override;
};
