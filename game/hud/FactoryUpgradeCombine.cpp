/*
 * Fills one factory's entry in the upgrade menu: its icon, its name and two upgrade holders.
 * SetFactory must come first, because UpdateHolder does nothing until a factory is bound.
 */
#include "game/hud/FactoryUpgradeCombine.h"

#include "game/hud/FactoryUpgradeHolder.h"
#include "game/stations/FactoryController.h"
#include "platform/services/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(FactoryUpgradeCombine)

void FactoryUpgradeCombine::Fields(FieldVisitor& v) {
    v("machineNameTMP", machineNameTMP);
    v("iconImage", iconImage);
    v("stackUpgradeHolder", stackUpgradeHolder);
    v("speedUpgradeHolder", speedUpgradeHolder);
}

void FactoryUpgradeCombine::SetFactory(FactoryController& factory, UpgradeMenuController* menu) {
    factoryInstance = Handle<FactoryController>(&factory);
    // Both holders get the same factory and menu, and either may be absent. Binding refreshes
    // nothing in this class; the icon and name wait for UpdateHolder.
    if (FactoryUpgradeHolder* h = stackUpgradeHolder.Get()) h->Bind(factory, menu);
    if (FactoryUpgradeHolder* h = speedUpgradeHolder.Get()) h->Bind(factory, menu);
}

void FactoryUpgradeCombine::UpdateHolder() {
    FactoryController* f = factoryInstance.Get();
    if (!f) return;
    if (Image* icon = iconImage.Get()) icon->SetSprite(f->GetFactoryIconSprite().address);
    if (f->isUnlocked) {
        if (Image* icon = iconImage.Get()) icon->color = Color::White();
        translatedName = Localization::Instance().Translate(f->GetFactoryName());
        if (Label* l = machineNameTMP.Get()) l->SetText(translatedName);
    } else {
        if (Image* icon = iconImage.Get()) icon->color = Color::Black();
        if (Label* l = machineNameTMP.Get()) l->SetText("???");
    }
    if (FactoryUpgradeHolder* h = stackUpgradeHolder.Get()) h->UpdateHolder();
    if (FactoryUpgradeHolder* h = speedUpgradeHolder.Get()) h->UpdateHolder();
}
