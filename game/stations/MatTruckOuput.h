#pragma once
// The load of the harvester's truck: the harvester fills it and empties it. The same places and stack as a
// pick-up mat, without a trigger of its own and without task events.

#include <vector>

#include "game/stations/SlotController.h"

class MyObjectController;

class MatTruckOuput : public Component {
    PLUMBURY_COMPONENT(MatTruckOuput, Component)
public:
    std::vector<Handle<SlotController>> outputSlotControllerList;
    bool isCashOnly = false;
    int matIndex = 0;
    std::vector<Handle<MyObjectController>> myObjectList;  // bottom first
    int outputLimit = 0;
    Handle<MyObjectController> cashTempObj;

    void Fields(FieldVisitor& v) override;

    // The output places among the active children, numbered in hierarchy order.
    void InitiateOutputSlots();
    int GetNumberOfOutputSlots() const { return static_cast<int>(outputSlotControllerList.size()); }
    int GetOutputAmount() const { return static_cast<int>(myObjectList.size()); }
    void UpdateOutputLimit(int amount) { outputLimit = amount; }
    void GiveObject(MyObjectController* good);

    virtual void RemoveLastObject();
    virtual MyObjectController* GetObject();
    // The first free place among the first min(outputLimit, places) places; null when all are taken.
    virtual SlotController* GetNextOutputSlotController();

protected:
    void Awake() override;
};
