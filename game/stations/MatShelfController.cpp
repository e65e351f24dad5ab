/*
 * Stacks goods on a shelf's mat and keeps two counts of them: currentProgress moves when a good is
 * handed over, CurrentProgressForAnim when it has landed. ReceiveInput parents a good to the next
 * place, reports the stock to the shelf and starts the flight; the end of the flight finds the
 * good's record in arrivals_ and goes on to FinishArrival. ReduceInputObject takes the top good
 * off again and settles an unfinished flight first. The places must be found before goods arrive,
 * because their number is the capacity.
 */
#include "game/stations/MatShelfController.h"

#include <algorithm>

#include "game/goods/MyObjectController.h"
#include "game/mart/EventManager.h"
#include "game/stations/ShelfController.h"
#include "game/stations/SlotController.h"
#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(MatShelfController)

namespace {
// The slide ends before the turn: a good counts as landed after 0.35 s and goes on turning for
// another 0.15 s.
constexpr float kSlideTurnDuration = 0.5f;
constexpr float kSlideDuration = 0.35f;
}  // namespace

void MatShelfController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("jumpHeight", jumpHeight);
    v("animDuration", animDuration);
    v("shelfInstance", shelfInstance);
}

void MatShelfController::InitiateSlotController() {
    SlotControllerList.clear();
    for (SlotInputShelfController* slot : GetComponentsInChildren<SlotInputShelfController>()) SlotControllerList.emplace_back(slot);
    objectTypeReq = static_cast<int>(SlotControllerList.size());
    placesFound_ = true;
    if (ShelfController* shelf = shelfInstance.Get()) shelf->UpdateMaxShelf(objectTypeReq);
}

// InitiateSlotController is public and may have run before this start. The places are then not
// searched again, but the shelf still gets the capacity.
void MatShelfController::OnExtraStart() {
    if (!placesFound_) InitiateSlotController();
    else if (ShelfController* shelf = shelfInstance.Get()) shelf->UpdateMaxShelf(objectTypeReq);
}

// ---------------------------------------------------------------- Receiving

bool MatShelfController::CheckSlot(MyObjectType inputObjectType) {
    // Goods in the air already use up capacity: with 6 places, 5 goods lying and 1 flying,
    // currentProgress is 6 and the next good is refused.
    return inputObjectType == objectType && objectTypeReq - currentProgress > 0;
}

void MatShelfController::ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) {
    // Raised for each good received while the trigger is enabled, before the counts change.
    if (enableTriggerEvent) EventManager::TriggerEvent(triggerEventName);
    SlotController* slot = GetNextTransform();
    currentSlot = Handle<SlotController>(slot);
    if (slot) slot->isSlotOccupied = true;
    Transform& place = slot ? slot->transform() : transform();
    objectInput.transform().SetParent(&place, true);
    objectInput.slotControllerInstance = Handle<SlotController>(slot);
    objectInput.matInstance = Handle<MatController>(this);
    AddObjectInput(objectInput);
    ++SlotIndex;
    ++currentProgress;
    if (ShelfController* shelf = shelfInstance.Get()) shelf->UpdateShelfAmountWith(currentProgress);
    objectInput.ResetScale();

    // A move left over from the carrier would pull the good away from its new place.
    Tween::KillTweensOf(objectInput.transform());
    // An invisible good needs no flight, so it is placed and counted as landed within this call
    // and never enters arrivals_.
    if (!objectInput.isObjectVisible) {
        objectInput.transform().SetRotation(place.Rotation());
        objectInput.transform().SetLocalPosition(MyObjectController::vectorZero);
        if (shouldPlayHaptic) VibrateLight();
        FinishArrival();
        return;
    }
    arrivals_.push_back({Handle<MyObjectController>(&objectInput), shouldPlayHaptic});
    Handle<MatShelfController> self(this);
    Handle<MyObjectController> goodHandle(&objectInput);
    // The record in arrivals_ decides whether a landing still counts. If ReduceInputObject has
    // already settled this flight, the record is gone and nothing is counted twice. The handles
    // cover a mat or good destroyed during the flight.
    auto landed = [self, goodHandle] {
        MatShelfController* mat = self.Get();
        MyObjectController* g = goodHandle.Get();
        if (!mat || !g) return;
        auto it = mat->FindArrival(*g);
        if (it == mat->arrivals_.end()) return;
        const bool haptic = it->haptic;
        mat->arrivals_.erase(it);
        if (haptic) mat->VibrateLight();
        mat->FinishArrival();
    };
    if (jumpHeight > 0) {
        Tween::Rotate(objectInput.transform(), place.Rotation(), animDuration);
        Tween::LocalJump(objectInput.transform(), MyObjectController::vectorZero, jumpHeight, 1, animDuration)->OnComplete(landed);
    } else {
        Tween::Rotate(objectInput.transform(), place.Rotation(), kSlideTurnDuration);
        Tween::LocalMove(objectInput.transform(), MyObjectController::vectorZero, kSlideDuration)->OnComplete(landed);
    }
}

std::vector<MatShelfController::Arrival>::iterator MatShelfController::FindArrival(const MyObjectController& good) {
    return std::find_if(arrivals_.begin(), arrivals_.end(), [&](const Arrival& a) { return a.good.Id() == good.Id(); });
}

// IsInputSlotFull follows landed goods, not promised ones: with 4 places, 4 goods handed over and
// 3 landed, the flag waits for the fourth landing.
void MatShelfController::FinishArrival() {
    ++CurrentProgressForAnim;
    if (CurrentProgressForAnim >= objectTypeReq) IsInputSlotFull = true;
    AfterReceiveInput();
}

// Both counts rise together since nothing flies. Unlike ReceiveInput, this raises no task event,
// sends the shelf no stock report and skips AfterReceiveInput.
void MatShelfController::ReceiveInputOnStart(MyObjectController& objectInput) {
    SlotController* slot = GetNextTransform();
    ++currentProgress;
    ++CurrentProgressForAnim;
    if (slot) slot->isSlotOccupied = true;
    objectInput.gameObject().SetLayer(0);
    objectInput.transform().SetParent(slot ? &slot->transform() : &transform(), false);
    objectInput.transform().SetLocalPosition(Vec3::Zero());
    objectInput.transform().SetLocalRotation(Quat::Identity());
    objectInput.slotControllerInstance = Handle<SlotController>(slot);
    objectInput.matInstance = Handle<MatController>(this);
    AddObjectInput(objectInput);
    ++SlotIndex;
    if (CurrentProgressForAnim >= objectTypeReq) IsInputSlotFull = true;
}

// Handles of destroyed goods are dropped from the top first; dead ones further down stay until
// they come to the top.
MyObjectController* MatShelfController::GetObject() {
    while (!ObjectInputList.empty() && !ObjectInputList.back()) ObjectInputList.pop_back();
    return ObjectInputList.empty() ? nullptr : ObjectInputList.back().Get();
}

MyObjectController* MatShelfController::ReduceInputObject() {
    MyObjectController* top = GetObject();
    if (!top) return nullptr;
    // A top good still flying is landed on the spot, without its vibration. With 4 handed over and
    // 3 landed, FinishArrival raises the landed count to 4 and the lines below lower both counts
    // to 3. Without this step the landed count would fall to 2 with three goods on the mat.
    if (auto it = FindArrival(*top); it != arrivals_.end()) {
        arrivals_.erase(it);
        Tween::KillTweensOf(top->transform());
        if (SlotController* slot = top->slotControllerInstance.Get()) top->transform().SetRotation(slot->transform().Rotation());
        top->transform().SetLocalPosition(MyObjectController::vectorZero);
        FinishArrival();
    }
    currentProgress = std::max(0, currentProgress - 1);
    CurrentProgressForAnim = std::max(0, CurrentProgressForAnim - 1);
    if (ShelfController* shelf = shelfInstance.Get()) shelf->UpdateShelfAmountWith(currentProgress);
    ObjectInputList.pop_back();
    // Must come after FinishArrival, which may just have set the flag.
    IsInputSlotFull = false;
    SlotIndex = std::max(0, SlotIndex - 1);
    return top;
}

void MatShelfController::TransferObject(MatController& matInstance) {
    // Loops over a copy, so the loop stays valid if picking a good up changes the other mat's
    // list.
    std::vector<Handle<MyObjectController>> goods = matInstance.ObjectInputList;
    for (const auto& h : goods)
        if (MyObjectController* good = h.Get()) {
            good->GetPickedUpByPlayer();
            ReceiveInputOnStart(*good);
        }
}

// ---------------------------------------------------------------- Carriers and tasks

void MatShelfController::SteppedOn() {
    if (ShelfController* shelf = shelfInstance.Get()) shelf->SteppedOn();
}

void MatShelfController::SteppedAway() {
    if (ShelfController* shelf = shelfInstance.Get()) shelf->SteppedAway();
}

void MatShelfController::SetTriggerWhenDropOff(const std::string& inputTriggerName) {
    triggerEventName = inputTriggerName;
    enableTriggerEvent = true;
    if (ShelfController* shelf = shelfInstance.Get()) shelf->TurnOnArrowFromTrigger();
}

void MatShelfController::DeactivateTrigger(TaskAction /*taskType*/) {
    enableTriggerEvent = false;
    if (ShelfController* shelf = shelfInstance.Get()) shelf->TurnOffArrowAfterTrigger();
}
