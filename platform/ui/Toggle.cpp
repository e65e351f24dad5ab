/*
 * Keeps an on/off state in step with its graphic, its listeners and an optional group. The click
 * and both public setters go through Set, which writes the state and graphic first, so handlers
 * that run afterwards read the new value. Registration with the group follows OnEnable and
 * OnDisable.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

PLUMBURY_REGISTER_COMPONENT(Toggle)

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_ = group;
    // A disabled toggle only stores the group here; OnEnable registers it later.
    if (group && IsActiveAndEnabled()) {
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* group = group_.Get();
    bool inGroup = group && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    if (!on && inGroup && !group->allowSwitchOff) {
        // The group must keep one on: refuse when this is the only one.
        bool otherOn = false;
        for (Toggle* t : group->ActiveToggles())
            if (t != this) otherOn = true;
        if (!otherOn) return;
    }
    isOn_ = on;
    UpdateGraphic();
    // The other members turn off, and their listeners run, before this toggle's own listeners hear
    // of the change.
    if (on && inGroup) group->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent& e) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("isOn", isOn_);
    v("graphic", graphic);
    v("group", group_);
    v("onValueChanged", onValueChanged);
}

void Toggle::Awake() {
    Selectable::Awake();
    onValueChanged.ValidateCalls(*this, "onValueChanged");
}

void Toggle::OnEnable() {
    UpdateGraphic();
    if (ToggleGroup* group = group_.Get()) {
        group->Register(*this);
        // A toggle enabled while on takes over from the member that was on.
        if (isOn_ && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* group = group_.Get()) group->Unregister(*this);
}
