#pragma once
// On each volume slider of the settings menu: letting the slider go stores the volumes.

#include "platform/core/Engine.h"
#include "platform/ui/UiEvents.h"

class SettingMenuController;

class MySlider : public Component, public PointerUpHandler {
    PLUMBURY_COMPONENT(MySlider, Component)
public:
    Handle<SettingMenuController> settingMenuInstance;

    void Fields(FieldVisitor& v) override;
    void OnPointerUp(const PointerEvent& e) override;
};
