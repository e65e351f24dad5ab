#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).

#include <vector>

#include "platform/ui/UiBehaviour.h"

class Toggle;

class ToggleGroup : public UiBehaviour {
    PLUMBURY_COMPONENT(ToggleGroup, UiBehaviour)
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The toggles that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    // Toggles join while enabled.
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // A member turned on: every other member turns off.
    void NotifyToggleOn(Toggle& toggle, bool notify);

    void Fields(FieldVisitor& v) override;

private:
    std::vector<Handle<Toggle>> toggles_;
};
