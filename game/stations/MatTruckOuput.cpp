/*
 * Keeps the truck's load as a stack beside a numbered list of places. Filling asks for a free
 * place and then records the good with GiveObject; emptying reads the top with GetObject and takes
 * it off with RemoveLastObject. The stack and the occupied marks are separate, and no method here
 * changes a mark.
 */
#include "game/stations/MatTruckOuput.h"

#include <algorithm>

#include "game/goods/MyObjectController.h"

PLUMBURY_REGISTER_COMPONENT(MatTruckOuput)

void MatTruckOuput::Fields(FieldVisitor& v) {
    v("matIndex", matIndex);
    v("outputLimit", outputLimit);
}

void MatTruckOuput::Awake() {
    InitiateOutputSlots();
    myObjectList.clear();
}

void MatTruckOuput::InitiateOutputSlots() {
    outputSlotControllerList.clear();
    for (SlotOutputController* slot : GetComponentsInChildren<SlotOutputController>()) {
        slot->slotIndex = static_cast<int>(outputSlotControllerList.size());
        outputSlotControllerList.emplace_back(slot);
    }
}

void MatTruckOuput::GiveObject(MyObjectController* good) {
    if (good) myObjectList.emplace_back(good);
}

// The good stays on the stack, so repeated calls return the same one until RemoveLastObject runs.
MyObjectController* MatTruckOuput::GetObject() {
    while (!myObjectList.empty() && !myObjectList.back()) myObjectList.pop_back();
    cashTempObj = myObjectList.empty() ? Handle<MyObjectController>() : myObjectList.back();
    return cashTempObj.Get();
}

void MatTruckOuput::RemoveLastObject() {
    while (!myObjectList.empty() && !myObjectList.back()) myObjectList.pop_back();
    if (!myObjectList.empty()) myObjectList.pop_back();
}

SlotController* MatTruckOuput::GetNextOutputSlotController() {
    // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
    // number. Limit 5 with 3 places gives 3; limit -1 gives 0 and the result is null.
    const size_t usable = std::min(static_cast<size_t>(std::max(outputLimit, 0)), outputSlotControllerList.size());
    for (size_t i = 0; i < usable; ++i) {
        SlotController* slot = outputSlotControllerList[i].Get();
        if (slot && !slot->isSlotOccupied) return slot;
    }
    return nullptr;
}
