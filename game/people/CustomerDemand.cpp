/*
 * Fills, clears and totals a shopper's demand, held as two lists in which the same index means the
 * same entry.
 */
#include "game/people/CustomerDemand.h"

PLUMBURY_REGISTER_COMPONENT(CustomerDemand)

void CustomerDemand::Fields(FieldVisitor& v) {
    v("objectTypeList", objectTypeList);
    v("objectTypeReqList", objectTypeReqList);
    v("demandUnachievable", demandUnachievable);
    v("demandToHelpPlayers", demandToHelpPlayers);
}

void CustomerDemand::CreateNewDemand(const std::vector<MyObjectType>& types, const std::vector<int>& counts) {
    objectTypeList = types;
    objectTypeReqList = counts;
}

void CustomerDemand::Reset() {
    objectTypeList.clear();
    objectTypeReqList.clear();
    demandUnachievable = false;
    demandToHelpPlayers = false;
}

void CustomerDemand::TestChangingDemand() {
    objectTypeList = {MyObjectType::Bread, MyObjectType::Milk};
    objectTypeReqList = {10, 20};
}

// Adds up to EntryCount, the length of the shorter list, so lists of unequal length are not read
// past their end. Counts of 10 and 20 give 30; no entries give 0.
int CustomerDemand::TotalCount() const {
    int total = 0;
    for (int i = 0; i < EntryCount(); ++i) total += objectTypeReqList[static_cast<size_t>(i)];
    return total;
}
