#pragma once
// The packing box at a cashier desk: while packing runs it takes the customer's basket apart one good per
// packing interval, each good jumping onto the next place in the box, and tells the desk when the basket
// is empty.

#include <vector>

#include "game/mart/MartLinks.h"
#include "platform/motion/Animation.h"
#include "game/stations/SlotController.h"

class CashierController;
class MatCustomer;
class MyObjectController;

class BoxController : public Component {
    PLUMBURY_COMPONENT(BoxController, Component)
public:
    static constexpr float kJumpHeight = 4;
    static constexpr float kJumpDuration = 0.5f;  // at speed 1

    // Places inside the box, among the children (inactive ones included) at creation.
    std::vector<Handle<SlotInputController>> slotInputList;
    bool shouldStartPacking = false;
    float packingRate = 0.02f;          // seconds between two packed goods at speed 1 (editor) [> 0]
    float modifiedPackingRate = 0.02f;  // packingRate / the current speed
    float currentPackingRate = 0;       // seconds since the last packed good
    Handle<MatCustomer> matAgentInstance;  // the basket being emptied
    int slotIndex = 0;                   // next place, used modulo slotLength; never reset
    int slotLength = 0;
    // Editor-set: the lid ("StartProduction" closes, "StopProduction" opens) and the two looks.
    Handle<Animator> boxAnimator;
    Handle<GameObject> closedBoxObj;
    Handle<GameObject> openBoxObj;
    Handle<CashierController> cashierInstance;  // set by the desk
    float currentSpeedMultiplier = 1;
    bool isStillAnimating = false;  // not used by the box
    std::vector<Handle<MyObjectController>> objectInputList;  // goods packed into the current box
    bool isCashierWorkerExisted = false;
    bool isUsingAnimator = true;
    int _triggerStartProduction = 0;
    int _triggerStopProduction = 0;
    Handle<MyObjectController> tempObject;
    Handle<GameObject> currentSlotTransform;

    void Fields(FieldVisitor& v) override;

    // Packing (the desk and the customer)
    // Starts emptying `matCustomer` into a fresh box; `speedMultiplier` speeds packing and jumps [> 0].
    void StartPacking(MatCustomer& matCustomer, float speedMultiplier, bool inputCashierWorkerExisted);
    void CloseBox();
    // The customer took the box: the closed look, its goods hidden.
    void SwapBox();
    // Open look again, ready for the next customer (also when the pool hands the box out again).
    void ResetForNewUse();

protected:
    void Awake() override;
    void Update() override;

private:
    void PackOne();
};
