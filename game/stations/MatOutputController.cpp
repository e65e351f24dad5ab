/*
 * Holds finished goods as a stack and finds free places for new ones. GiveObject pushes, GetObject
 * looks at the top without removing it, and RemoveLastObject takes it off, so a pickup needs both
 * calls. The trigger setters arm a tutorial event that DeactivateTrigger disarms.
 */
#include "game/stations/MatOutputController.h"

#include <algorithm>

#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyVantor.h"
#include "game/stations/FactoryController.h"
#include "game/goods/MyObjectController.h"

PLUMBURY_REGISTER_COMPONENT(MatOutputController)

void MatOutputController::Fields(FieldVisitor& v) {
    v("matIndex", matIndex);
    v("outputLimit", outputLimit);
}

void MatOutputController::Awake() {
    outputSlotControllerList.clear();
    for (SlotOutputController* slot : GetComponentsInChildren<SlotOutputController>()) {
        // The index equals the slot's position in the list, because it is read before the slot is
        // added.
        slot->slotIndex = static_cast<int>(outputSlotControllerList.size());
        outputSlotControllerList.emplace_back(slot);
    }
    outputSlotLength = static_cast<int>(outputSlotControllerList.size());
    myObjectList.clear();
}

void MatOutputController::GiveObject(MyObjectController* inputObject) {
    if (inputObject) myObjectList.emplace_back(inputObject);
}

// Clears destroyed goods off the top only; one further down stays until it becomes the top.
void MatOutputController::TrimDeadTop() {
    while (!myObjectList.empty() && !myObjectList.back()) myObjectList.pop_back();
}

MyObjectController* MatOutputController::GetObject() {
    TrimDeadTop();
    cashTempObj = myObjectList.empty() ? Handle<MyObjectController>() : myObjectList.back();
    return cashTempObj.Get();
}

void MatOutputController::RemoveLastObject() {
    // Raised before the good leaves the list, and on every call until DeactivateTrigger.
    if (enableTriggerEvent) EventManager::TriggerEvent(triggerEventName);
    TrimDeadTop();
    if (!myObjectList.empty()) myObjectList.pop_back();
}

SlotController* MatOutputController::GetNextOutputSlotController() {
    // A negative limit becomes 0 before the cast, which would turn -1 into a huge size. With 5
    // places and a limit of 3, only the first 3 are tried.
    const size_t usable = std::min(static_cast<size_t>(std::max(outputLimit, 0)), outputSlotControllerList.size());
    for (size_t i = 0; i < usable; ++i) {
        SlotController* slot = outputSlotControllerList[i].Get();
        if (slot && !slot->isSlotOccupied) return slot;
    }
    return nullptr;
}

float MatOutputController::ArrowHeight() const {
    if (GameManager* gm = GameManager::instance.Get()) return gm->globalPosForArrowUI.y;
    return transform().Position().y;
}

FactoryController* MatOutputController::FactoryAbove() const {
    // The search starts at the parent, and the nearest factory wins.
    for (GameObject* o = gameObject().Parent(); o; o = o->Parent())
        if (auto* factory = o->GetComponent<FactoryController>()) return factory;
    return nullptr;
}

void MatOutputController::SetTriggerWhenPickUp(const std::string& inputTriggerName) {
    triggerEventName = inputTriggerName;
    enableTriggerEvent = true;
    if (MyVantor::ABTutorialType == ABTutorial::TutorialWithNoArrow) return;
    FactoryController* factory = FactoryAbove();
    if (!factory) return;
    Vec3 at = transform().Position();
    // The arrow stands over the mat's own x and z, at the height the GameManager sets when there
    // is one.
    at.y = ArrowHeight();
    factory->TurnOnArrowWithPosition(at);
}

void MatOutputController::SetTriggerForProduction(const std::string& inputTriggerName) {
    triggerEventName = inputTriggerName;
    enableTriggerEvent = true;
    if (MyVantor::ABTutorialType == ABTutorial::TutorialWithNoArrow) return;
    if (FactoryController* factory = FactoryAbove()) factory->TurnOnArrow();
}

void MatOutputController::SetTriggerForWaiting(const std::string& inputTriggerName) {
    triggerEventName = inputTriggerName;
    // The event name is shared with the other setters but this flag is separate, so this call
    // alone does not make RemoveLastObject raise the event.
    enableWaitingForPlatesTriggerEvent = true;
}

void MatOutputController::DeactivateTrigger(TaskAction /*taskType*/) {
    enableTriggerEvent = false;
    enableWaitingForPlatesTriggerEvent = false;
    if (FactoryController* factory = FactoryAbove()) factory->TurnOffArrowAfterTrigger();
}
