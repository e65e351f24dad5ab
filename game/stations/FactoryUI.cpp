/*
 * Fills the card over a mat and passes over a label, icon or catalogue that is not there, so
 * callers need no checks of their own.
 */
#include "game/stations/FactoryUI.h"

#include "game/goods/MyObjectManager.h"

PLUMBURY_REGISTER_COMPONENT(FactoryUI)

void FactoryUI::Fields(FieldVisitor& v) {
    v("requirementTMP", requirementTMP);
    v("objectIcon", objectIcon);
}

void FactoryUI::CreateRequirementFor(MyObjectType objectType) {
    MyObjectManager* catalogue = MyObjectManager::instance.Get();
    if (Image* icon = objectIcon.Get(); icon && catalogue) catalogue->SetObjectIcon(objectType, *icon);
}

void FactoryUI::UpdateRequirement(const std::string& inputText) {
    if (Label* label = requirementTMP.Get()) label->SetText(inputText);
}

std::string FactoryUI::GetRequirementText() const {
    const Label* label = requirementTMP.Get();
    // Without a label the text reads as empty.
    return label ? label->text : std::string();
}
