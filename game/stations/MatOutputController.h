#pragma once
// Base of every mat that hands goods out (a machine's, plot's or pen's output place; the desk's cash pile):
// producers put a good on the first free place below the output limit and hand it over, carriers standing
// on the mat take the top good. Not a MatController: carriers find it on layer 11.

#include <string>
#include <vector>

#include "game/stations/SlotController.h"
#include "game/stations/TaskAction.h"

class FactoryController;
class MyObjectController;
class PlayerController;

class MatOutputController : public Component {
    PLUMBURY_COMPONENT(MatOutputController, Component)
public:
    // Output places, numbered in hierarchy order at creation.
    std::vector<Handle<SlotController>> outputSlotControllerList;
    // The mat holds cash; carriers collect from it as cash.
    bool isCashOnly = false;
    int matIndex = 0;  // not read by the game
    // The goods on the mat, bottom first.
    std::vector<Handle<MyObjectController>> myObjectList;
    // How many places may be used: the producer's stack capacity.
    int outputLimit = 0;
    int outputSlotLength = 0;
    // Tutorial task hooks. Nothing fires on the waiting flag.
    bool enableWaitingForPlatesTriggerEvent = false;
    bool enableTriggerEvent = false;
    std::string triggerEventName;
    Handle<MyObjectController> cashTempObj;  // the last good handed out by GetObject

    void Fields(FieldVisitor& v) override;

    // Places and goods
    int GetNumberOfOutputSlots() const { return static_cast<int>(outputSlotControllerList.size()); }
    int GetOutputAmount() const { return static_cast<int>(myObjectList.size()); }
    void UpdateOutputLimit(int amount) { outputLimit = amount; }
    // The producer has put the good on a place and marked it occupied.
    void GiveObject(MyObjectController* inputObject);

    // Tutorial tasks
    // A pick-up task: the arrow of the factory over the mat points at the mat.
    virtual void SetTriggerWhenPickUp(const std::string& inputTriggerName);
    virtual void SetTriggerForProduction(const std::string& inputTriggerName);
    void SetTriggerForWaiting(const std::string& inputTriggerName);
    virtual void DeactivateTrigger(TaskAction taskType);

    // Carriers: GetObject, then RemoveLastObject and their own pick-up.
    // Fires the task event when enabled, then the top good leaves the list (nothing on an empty mat).
    virtual void RemoveLastObject();
    // Cash piles only: the top note flies to `pos` and credits the carrier.
    virtual void GetCash(Vec3 pos, PlayerController& playerInstance) {}
    // The top good, or null.
    virtual MyObjectController* GetObject();
    // The first free place among the first min(outputLimit, places) places; null when all are taken.
    virtual SlotController* GetNextOutputSlotController();

protected:
    void Awake() override;
    // The factory this mat belongs to, found above it.
    FactoryController* FactoryAbove() const;
    // The height at which tutorial arrows stand (the mart manager's globalPosForArrowUI).
    float ArrowHeight() const;
    // Drops goods destroyed from outside off the top of the list.
    void TrimDeadTop();
};
