/*
 * Plays the tap sound on release, then has the settings menu take the slider values; with no menu
 * set, only the sound plays.
 */
#include "game/hud/MySlider.h"

#include "game/hud/SettingMenuController.h"
#include "game/mart/SoundManager.h"

PLUMBURY_REGISTER_COMPONENT(MySlider)

void MySlider::Fields(FieldVisitor& v) { v("settingMenuInstance", settingMenuInstance); }

void MySlider::OnPointerUp(const PointerEvent&) {
    SoundManager::PlayTapSfx();
    if (SettingMenuController* menu = settingMenuInstance.Get()) menu->UpdateSliderValue();
}
