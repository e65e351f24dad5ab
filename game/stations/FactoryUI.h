#pragma once
// The world-space card over a drop-off mat: the icon of the good the machine takes and "received/capacity".

#include <string>

#include "game/mart/SharedTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class FactoryUI : public Component {
    PLUMBURY_COMPONENT(FactoryUI, Component)
public:
    // Editor-set
    Handle<Label> requirementTMP;
    Handle<Image> objectIcon;

    void Fields(FieldVisitor& v) override;

    // The kind's icon from the goods catalogue.
    void CreateRequirementFor(MyObjectType objectType);
    void UpdateRequirement(const std::string& inputText);
    // The card's text as shown.
    std::string GetRequirementText() const;
};
