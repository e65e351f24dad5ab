#pragma once
// An on/off switch flipped by a click; in a group, turning one on turns the others off.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiSignal.h"

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
    PLUMBURY_COMPONENT(Toggle, Selectable)
public:
    // Shown while on (the check mark); its component is enabled and disabled with the state.
    Handle<Graphic> graphic;
    UiSignal<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Listeners hear of a change. In a group that does not allow all off, turning off the one that is on
    // is refused.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEvent& e) override;

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};
