#pragma once
// One row of the upgrade menu's machine or animal page: the station's icon and name with its stack and
// speed buttons; a station not yet unlocked shows "???" in black.

#include <string>

#include "platform/core/Engine.h"

class FactoryController;
class FactoryUpgradeHolder;
class Image;
class Label;
class UpgradeMenuController;

class FactoryUpgradeCombine : public Component {
    PLUMBURY_COMPONENT(FactoryUpgradeCombine, Component)
public:
    // Editor-set
    Handle<Label> machineNameTMP;
    Handle<Image> iconImage;
    Handle<FactoryUpgradeHolder> stackUpgradeHolder;
    Handle<FactoryUpgradeHolder> speedUpgradeHolder;

    // Bound
    Handle<FactoryController> factoryInstance;
    std::string translatedName;

    void Fields(FieldVisitor& v) override;

    void SetFactory(FactoryController& factory, UpgradeMenuController* menu);
    void UpdateHolder();
};
