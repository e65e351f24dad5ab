#pragma once
// The settings menu: music and effects on/off with their volume sliders, vibration, the joystick mode,
// the privacy screens, the social links, the credits and the support mail. The HUD hub makes it once and
// afterwards only shows it.

#include <string>
#include <string_view>

#include "game/hud/MenuController.h"

class CanvasManager;
class Label;
class Slider;

class SettingMenuController : public MenuController {
    PLUMBURY_COMPONENT(SettingMenuController, MenuController)
public:
    // ---------------------------------------------------------------- Editor-set
    Handle<CanvasManager> canvasMgrInstance;  // set again by the hub on every open
    // Objects shown by state
    Handle<GameObject> joystickIsDynamic, joystickIsFixed, vibrateIsOn, vibrateIsOff, musicOnButton, musicOffButton,
        sfxOnButton, sfxOffButton;
    Handle<Slider> musicSlider;  // 0 to 1
    Handle<Slider> sfxSlider;
    Handle<Label> versionText;
    // Where the link buttons lead (editor data)
    std::string privacyPolicyUrl;
    std::string tikTokUrl;
    std::string instagramUrl;
    std::string twitterUrl;
    std::string discordUrl;
    std::string supportAddress;

    // ---------------------------------------------------------------- State
    bool isSFXOn = true;
    bool isMusicOn = true;
    float sfxVolume = 1;    // 0 to 1
    float musicVolume = 1;  // 0 to 1

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // The support mail: "mailto:" address "?subject=" the escaped subject "&body=" the escaped body.
    static std::string SupportMailLink(std::string_view address, std::string_view versionText, std::string_view model);
    // Form-encoding with every "+" written as "%20", as mail programs read a subject.
    static std::string MyEscapeURL(std::string_view text);

    // Refreshing
    void UpdateAudioPrefTheFirstTime();
    void UpdateVibrateButton();
    void UpdateJoystickPreference();
    void UpdateMusicButton();
    void UpdateSFXButton();

    // Sliders: while moved, and once let go (MySlider)
    void OnMusicVolumeChange(float volume);
    void OnSFXVolumeChange(float volume);
    void UpdateSliderValue();

    // Buttons
    void OnPressFixedJoystickButton();
    void OnPressMusicButton();
    void OnPressSFXButton();
    void OnPressVibrateButton();
    void OnPressPrivacySettingButton();
    void OnPressPrivacyPolicyButton();
    void OnPressTikTokButton();
    void OnPressInstragramButton();
    void OnPressTwitterButton();
    void OnPressDiscordButton();
    void OnPressCreditButton();
    void OnPressContactUsButton();
    void OnPressCloseButton();

protected:
    void Awake() override;
    void Start() override;

private:
    void Show(const Handle<GameObject>& obj, bool shown) const;
    void OpenLink(const std::string& url) const;
};
