/*
 * Remembers its toggles through handles and switches the others off when one turns on. It writes
 * their state directly rather than through Toggle::Set, whose refusal to leave the group empty
 * would not fit here.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

PLUMBURY_REGISTER_COMPONENT(ToggleGroup)

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.Get())
            if (t->IsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool saved = allowSwitchOff;
    // Toggle::Set refuses to turn off the last one while this is false, so it is lifted for the
    // loop.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->Set(false, notify);
    allowSwitchOff = saved;
}

void ToggleGroup::Register(Toggle& toggle) {
    for (auto& h : toggles_)
        if (h.Get() == &toggle) return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Handles whose toggle is gone are swept out as well.
    std::erase_if(toggles_, [&](const Handle<Toggle>& h) { return !h.Get() || h.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* t : ActiveToggles())
        if (t != &toggle) {
            t->isOn_ = false;
            t->UpdateGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

void ToggleGroup::Fields(FieldVisitor& v) { v("allowSwitchOff", allowSwitchOff); }
