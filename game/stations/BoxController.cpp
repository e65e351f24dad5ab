/*
 * Moves goods from a customer's basket into the box on a timer and reports to the desk once no
 * good is left. StartPacking arms the timer, Update calls PackOne at each interval, and the empty
 * basket disarms it. The lid and the open and closed looks are separate steps called from outside,
 * with ResetForNewUse undoing both.
 */
#include "game/stations/BoxController.h"

#include "platform/motion/Tween.h"
#include "game/goods/MyObjectController.h"
#include "game/people/MatCustomer.h"
#include "game/stations/CashierController.h"

PLUMBURY_REGISTER_COMPONENT(BoxController)

void BoxController::Fields(FieldVisitor& v) {
    v("packingRate", packingRate);
    v("boxAnimator", boxAnimator);
    v("closedBoxObj", closedBoxObj);
    v("openBoxObj", openBoxObj);
    v("isUsingAnimator", isUsingAnimator);
}

void BoxController::Awake() {
    slotInputList.clear();
    for (SlotInputController* slot : GetComponentsInChildren<SlotInputController>(true)) slotInputList.emplace_back(slot);
    slotLength = static_cast<int>(slotInputList.size());
    _triggerStartProduction = Animator::StringToHash("StartProduction");
    _triggerStopProduction = Animator::StringToHash("StopProduction");
}

void BoxController::StartPacking(MatCustomer& matCustomer, float speedMultiplier, bool inputCashierWorkerExisted) {
    // Emptied for each customer, so SwapBox hides only the goods packed since this call.
    objectInputList.clear();
    matAgentInstance = Handle<MatCustomer>(&matCustomer);
    // Zero or a negative multiplier counts as 1, since both the interval and the jump time are
    // divided by it. At 2, an interval of 0.02 becomes 0.01.
    currentSpeedMultiplier = speedMultiplier > 0 ? speedMultiplier : 1;
    modifiedPackingRate = packingRate / currentSpeedMultiplier;
    shouldStartPacking = true;
    isCashierWorkerExisted = inputCashierWorkerExisted;
}

void BoxController::Update() {
    if (!shouldStartPacking) return;
    currentPackingRate += Time::DeltaTime();
    if (currentPackingRate < modifiedPackingRate) return;
    PackOne();
    // Surplus time is dropped, so at most one good is packed per frame, however short the
    // interval.
    currentPackingRate = 0;
}

void BoxController::PackOne() {
    MatCustomer* basket = matAgentInstance.Get();
    MyObjectController* good = basket ? basket->GetObject() : nullptr;
    if (!good) {
        // Cleared before the desk is told, so a new StartPacking made from within that call would
        // not be switched off again.
        shouldStartPacking = false;
        if (CashierController* desk = cashierInstance.Get()) desk->CloseBoxAndAskCustomerToPickUp();
        return;
    }
    tempObject = Handle<MyObjectController>(good);
    objectInputList.emplace_back(good);
    basket->ReduceInput(good->myObjectType);
    // Ends any motion the good still has, which would otherwise compete with the jump into the
    // box.
    Tween::KillTweensOf(good->transform());

    // A box without places keeps its goods at its own origin.
    SlotInputController* slot = slotLength > 0 ? slotInputList[static_cast<size_t>(slotIndex % slotLength)].Get() : nullptr;
    // Counts on across customers: with 4 places, a box left at index 6 starts the next customer at
    // place 2.
    ++slotIndex;
    Transform& place = slot ? slot->transform() : transform();
    currentSlotTransform = Handle<GameObject>(&place.gameObject());
    good->transform().SetParent(&place, true);
    good->JumpLocallyToBox(Vec3::Zero(), kJumpHeight, place.Rotation(), kJumpDuration / currentSpeedMultiplier);
}

void BoxController::CloseBox() {
    if (Animator* lid = boxAnimator.Get(); lid && isUsingAnimator) lid->SetTrigger(_triggerStartProduction);
}

void BoxController::SwapBox() {
    if (GameObject* open = openBoxObj.Get()) open->SetActive(false);
    if (GameObject* closed = closedBoxObj.Get()) closed->SetActive(true);
    for (const Handle<MyObjectController>& h : objectInputList)
        if (MyObjectController* good = h.Get()) good->SetVisible(false);
}

void BoxController::ResetForNewUse() {
    if (GameObject* closed = closedBoxObj.Get()) closed->SetActive(false);
    if (GameObject* open = openBoxObj.Get()) open->SetActive(true);
    if (Animator* lid = boxAnimator.Get(); lid && isUsingAnimator) lid->SetTrigger(_triggerStopProduction);
}
