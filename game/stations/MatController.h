#pragma once
// Base of every mat that receives from carriers: drop-off mats, shelf mats, trash mats, unlock mats and the
// order car's trunk. Carriers and tutorial tasks talk to any mat through its virtual operations; the base
// keeps the stack every such mat shares (the goods received, the slot index, the places).
//
// Two counters: currentProgress counts goods or cash the moment they are sent, so capacity tests never
// overfill a mat with goods still in the air; CurrentProgressForAnim counts them when they land, and is what
// labels, full flags and completion read.
//
// Order: OnExtraAwake when the mat is created; at its start step CheckIfUnlocked, then StartMethod, which
// makes the stack, sets up the mat's label and runs OnExtraStart. Subclasses override the hooks, not the
// order.

#include <string>
#include <vector>

#include "game/mart/MasterController.h"
#include "game/mart/SharedTypes.h"
#include "game/stations/SlotController.h"
#include "game/stations/TaskAction.h"

class MyObjectController;

class MatController : public MasterController {
    PLUMBURY_COMPONENT(MatController, MasterController)
public:
    // Goods on the stack, which is also the index of the next free place.
    int SlotIndex = 0;
    // The mat takes cash, not goods (unlock mats); carriers pay it.
    bool IsRequestingCash = false;
    // The stack's places, bottom first; filled by each subclass at its start.
    std::vector<Handle<SlotController>> SlotControllerList;
    int currentProgress = 0;
    int CurrentProgressForAnim = 0;
    // The goods lying on the mat, bottom first.
    std::vector<Handle<MyObjectController>> ObjectInputList;
    bool IsInputSlotFull = false;
    int matIndex = 0;  // not read by the game

    void Fields(FieldVisitor& v) override;

    // Saving (the mat's own record)
    virtual void SaveData() {}
    virtual void LoadData() {}

    // Creation and start hooks
    virtual void OnExtraAwake() {}
    virtual void CheckIfUnlocked() {}
    virtual void OnExtraStart() {}
    virtual void StartMethod();

    // Tutorial tasks: fire the named event when the mat completes, or on every drop-off; stop when done.
    virtual void SetTriggerWhenCompleted(const std::string& inputTriggerName, TaskAction taskType) {}
    virtual void SetTriggerWhenDropOff(const std::string& inputTriggerName) {}
    virtual void DeactivateTrigger(TaskAction taskType) {}

    // The mat's label or requirement card
    virtual void InitialiseMatUIForFirstUse() {}
    virtual void InstantiateMatUI() {}
    virtual void PulsatingCash() {}
    virtual void StopPulsatingCash() {}
    virtual void TurnOffCWRequirement() {}
    virtual void TurnOnCWRequirement() {}
    virtual void ActionOnceRequirementIsFulfilled(int index) {}

    // A light haptic pulse (plays only with vibration on).
    virtual void VibrateLight();

    // Receiving
    virtual void AddObjectInput(MyObjectController& objectInput);
    // One good from a carrier, who has asked CheckSlot and drops the good from its own stack afterwards.
    virtual void ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) {}
    // One cash object standing for `cashAmount` units (unlock payment).
    virtual void ReceiveCash(MyObjectController& objectInput, int cashAmount, bool shouldPlayHaptic) {}
    // An arrival animation has ended.
    virtual void AfterReceiveInput() {}
    // May the mat take a good of this kind now? Carriers drop nothing where this is false.
    virtual bool CheckSlot(MyObjectType inputObjectType) { return false; }
    // Cash still wanted.
    virtual int RemainingAmountForCash() { return 0; }
    virtual void SteppedOn() {}
    virtual void SteppedAway() {}

    // The place for the next good: the one at SlotIndex, or the last place once SlotIndex is at or past the
    // end (goods beyond the last place pile on it); null for a mat without places.
    SlotController* GetNextTransform() const;
    int GetCurrentProgress() const { return currentProgress; }

protected:
    void Awake() override;
    void Start() override;
};
