/*
 * Fills one requirement line: the icon comes from the goods catalogue, the text from the caller,
 * and a missing handle leaves its half untouched.
 */
#include "game/stations/CounterHolderController.h"

#include "game/goods/MyObjectManager.h"

PLUMBURY_REGISTER_COMPONENT(CounterHolderController)

void CounterHolderController::Fields(FieldVisitor& v) {
    v("requirementTMP", requirementTMP);
    v("objectIconList", objectIconList);
}

void CounterHolderController::SetObjectFor(MyObjectType objectType) {
    MyObjectManager* catalogue = MyObjectManager::instance.Get();
    // The emptiness test must come before front(), which is undefined on an empty vector.
    if (!catalogue || objectIconList.empty()) return;
    if (Image* icon = objectIconList.front().Get()) catalogue->SetObjectIcon(objectType, *icon);
}

void CounterHolderController::UpdateRequirement(const std::string& inputText) {
    if (Label* label = requirementTMP.Get()) label->SetText(inputText);
}
