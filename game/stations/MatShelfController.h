#pragma once
// The stock mat in front of a shelf: carriers drop the shelf's kind onto its places up to the number of
// places; customers take goods from the top. Every change of the stock is reported to the shelf.

#include <string>
#include <vector>

#include "game/stations/MatController.h"

class ShelfController;

class MatShelfController : public MatController {
    PLUMBURY_COMPONENT(MatShelfController, MatController)
public:
    // Set from the shelf
    MyObjectType objectType = MyObjectType::Wheat;
    int objectTypeReq = 0;  // capacity: the number of places
    Handle<ShelfController> shelfInstance;

    // Editor-set
    float jumpHeight = 5;       // world units; 0 or less turns and slides instead
    float animDuration = 0.35f;  // seconds of the arrival jump

    bool enableTriggerEvent = false;
    std::string triggerEventName;
    Handle<SlotController> currentSlot;  // the place of the last good received

    void Fields(FieldVisitor& v) override;

    // The places: the SlotInputShelfController markers among the active children, in order.
    void InitiateSlotController();
    // A good straight onto the next place without animation (the stock put back at start).
    void ReceiveInputOnStart(MyObjectController& objectInput);
    // The top good, no longer on the mat; null when it is empty. A top good still in the air lands first,
    // so its landing is counted before it leaves.
    MyObjectController* ReduceInputObject();
    // The top good or null.
    MyObjectController* GetObject();
    // Takes every good of another mat, in order (nothing in the game calls it).
    void TransferObject(MatController& matInstance);

    // MatController
    bool CheckSlot(MyObjectType inputObjectType) override;
    void ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) override;
    void SetTriggerWhenDropOff(const std::string& inputTriggerName) override;
    void DeactivateTrigger(TaskAction taskType) override;
    void InstantiateMatUI() override {}
    void SteppedOn() override;
    void SteppedAway() override;

    int GoodsInFlight() const { return static_cast<int>(arrivals_.size()); }

protected:
    void OnExtraAwake() override {}
    void OnExtraStart() override;

private:
    struct Arrival {
        Handle<MyObjectController> good;
        bool haptic = false;
    };
    void FinishArrival();
    std::vector<Arrival>::iterator FindArrival(const MyObjectController& good);

    std::vector<Arrival> arrivals_;
    bool placesFound_ = false;
};
