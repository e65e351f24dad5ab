#pragma once
// A requirement line widget: a good's icon and a text beside it.

#include <string>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class CounterHolderController : public Component {
    PLUMBURY_COMPONENT(CounterHolderController, Component)
public:
    // Editor-set
    Handle<Label> requirementTMP;
    std::vector<Handle<Image>> objectIconList;  // one image

    void Fields(FieldVisitor& v) override;

    // The good's icon from the goods catalogue.
    void SetObjectFor(MyObjectType objectType);
    Label* GetRequirementText() const { return requirementTMP.Get(); }
    void UpdateRequirement(const std::string& inputText);
};
