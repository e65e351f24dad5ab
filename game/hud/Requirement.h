#pragma once
// A goods kind and an amount set in the editor; kept as data, no rule reads it.

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class Requirement : public Component {
    PLUMBURY_COMPONENT(Requirement, Component)
public:
    MyObjectType objectType = MyObjectType::Wheat;
    int amount = 0;

    void Fields(FieldVisitor& v) override {
        v("objectType", objectType);
        v("amount", amount);
    }
};
