#pragma once
// The store statistics panel: the mart's total sales, customers and items sold.

#include "platform/core/Engine.h"

class Label;

class StatsMenuController : public Component {
    PLUMBURY_COMPONENT(StatsMenuController, Component)
public:
    Handle<Label> totalSalesTMP;
    Handle<Label> customerVisitedTMP;
    Handle<Label> itemsSoldTMP;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // From the mart's customer director.
    void UpdateStats();
    void OnPressBackButton();
};
