#pragma once
// The drop-off mat in front of a machine, pen or pond: it takes the one kind the machine consumes, up to the
// machine's input capacity. Each good jumps onto the next input place; the card above the mat shows the
// good's icon and "landed/capacity"; the machine takes goods back from the top when a cycle starts.

#include <string>
#include <vector>

#include "platform/motion/Tween.h"
#include "game/stations/FactoryUI.h"
#include "game/stations/MatController.h"

class FactoryController;

class MatInputController : public MatController {
    PLUMBURY_COMPONENT(MatInputController, MatController)
public:
    // Editor-set
    Handle<GameObject> requirementTextSlot;  // where the card stands; the mat itself when unset
    float jumpHeight = 3;                    // world units; 0 or less slides instead of jumping
    float animDuration = 0.35f;              // seconds of the arrival jump

    // Set by the factory
    MyObjectType objectType = MyObjectType::Wheat;
    int objectTypeReq = 0;          // capacity [>= 0]
    Handle<FactoryController> factoryInstance;  // the factory fed by this mat
    int matInputIndex = 0;          // which of the factory's input mats this is

    Vec3 originalFactoryScale{1, 1, 1};  // the machine's local scale at start
    bool enableTriggerEvent = false;
    std::string triggerEventName;
    Handle<FactoryUI> factoryUIInstance;  // made on first use
    Handle<SlotController> currentSlot;    // the place of the last good received

    void Fields(FieldVisitor& v) override;

    // Kind and capacity (the factory)
    // Changes the kind taken; the card shows its icon.
    void SetObjectType(MyObjectType type);
    // The capacity; the card shows it, with the upgrade animation when asked. The full flag follows the
    // new capacity, so a raised capacity takes goods again.
    void UpdateMatInputRequirement(int amount, bool shouldAnimate);
    FactoryController* Factory() const;

    // Consuming (the factory, when a cycle starts)
    // The top good, no longer on the mat; null when the mat is empty. A top good still in the air lands at
    // once first, so its landing is counted before it leaves and the card never under-reads.
    MyObjectController* ReduceInputObject();

    // The card
    void UpdateMatUI(bool shouldAnimate);
    // Hidden at once, back after 1 s at twice its size, then down to its size after a further 0.25 s.
    void UpdateMatUIForUpgrade();

    // MatController
    bool CheckSlot(MyObjectType inputObjectType) override;
    void ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) override;
    void AfterReceiveInput() override;
    void SetTriggerWhenDropOff(const std::string& inputTriggerName) override;
    void DeactivateTrigger(TaskAction taskType) override;
    void InitialiseMatUIForFirstUse() override;
    void InstantiateMatUI() override;
    void TurnOffCWRequirement() override;
    void TurnOnCWRequirement() override;
    void ActionOnceRequirementIsFulfilled(int index) override {}
    void SteppedOn() override;
    void SteppedAway() override;

    // Goods received whose arrival has not ended yet.
    int GoodsInFlight() const { return static_cast<int>(arrivals_.size()); }

protected:
    void OnExtraAwake() override;
    void OnExtraStart() override;

private:
    struct Arrival {
        Handle<MyObjectController> good;
        bool haptic = false;
    };

    void StartArrival(MyObjectController& good, Transform& place, bool shouldPlayHaptic);
    // The arrival's end: counted as landed, the full flag, the factory told (unless it is the one taking the
    // good), the card refreshed.
    void FinishArrival(MyObjectController& good, bool notifyFactory);
    std::vector<Arrival>::iterator FindArrival(const MyObjectController& good);

    std::vector<Arrival> arrivals_;
    Vec3 cardScale_{1, 1, 1};
    std::string factorySB;
};
