#pragma once
// What one shopper (or the order car) wants: parallel lists of goods kinds and counts, one entry per kind,
// with the two marks the customer director puts on scripted demands. Placed in a scene below the director
// as the scripted demand list; made from a template for each basket.

#include <algorithm>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class CustomerDemand : public Component {
    PLUMBURY_COMPONENT(CustomerDemand, Component)
public:
    // Same length; counts [>= 1]. Generated demands never repeat a kind.
    std::vector<MyObjectType> objectTypeList;
    std::vector<int> objectTypeReqList;
    // The scripted entry could not be supplied by the store when it was handed out.
    bool demandUnachievable = false;
    // A help demand, slipped in while too many customers want what the store cannot supply.
    bool demandToHelpPlayers = false;

    void Fields(FieldVisitor& v) override;

    // Copies the lists in (nothing in the game calls it).
    void CreateNewDemand(const std::vector<MyObjectType>& types, const std::vector<int>& counts);
    // No entries, both marks cleared.
    void Reset();
    // Bread x 10 and Milk x 20 (nothing in the game calls it).
    void TestChangingDemand();

    int EntryCount() const { return static_cast<int>(std::min(objectTypeList.size(), objectTypeReqList.size())); }
    // The goods of all entries together.
    int TotalCount() const;
};
