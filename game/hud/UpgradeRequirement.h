#pragma once
// A goods kind and an amount set in the editor; kept as data, no rule reads it.

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class UpgradeRequirement : public Component {
    PLUMBURY_COMPONENT(UpgradeRequirement, Component)
public:
    MyObjectType objectTypeForUpgrade = MyObjectType::Wheat;
    int amount = 0;

    void Fields(FieldVisitor& v) override {
        v("objectTypeForUpgrade", objectTypeForUpgrade);
        v("amount", amount);
    }
};
