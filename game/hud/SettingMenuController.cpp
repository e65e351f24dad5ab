/*
 * Mirrors the audio, vibration and joystick settings in paired on and off objects and two sliders,
 * and turns presses and slider moves into calls to the sound manager, the player or the platform
 * services. Awake connects the sliders, then Start reads the stored state and draws it. From then
 * on isMusicOn and isSFXOn are the menu's own copies and must change together with the sound
 * manager's state, while vibration and joystick mode are read from their owners at each redraw.
 */
#include "game/hud/SettingMenuController.h"

#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/MyVantor.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/services/Device.h"
#include "platform/services/PublisherSdk.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

PLUMBURY_REGISTER_COMPONENT(SettingMenuController)

namespace {
constexpr std::string_view kMailSubjectStart = "My Plumbury - ";
constexpr std::string_view kMailBody = "Dear Developer,\r\n";

// Null without a game manager or a player in it; the joystick is then drawn as dynamic and a press
// on its button changes nothing.
PlayerHumanController* Player() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}
}  // namespace

// The on/off flags and volumes are not visited, because Start reads them from the sound manager;
// canvasMgrInstance is not visited either and stays null until code sets it.
void SettingMenuController::Fields(FieldVisitor& v) {
    v("joystickIsDynamic", joystickIsDynamic);
    v("joystickIsFixed", joystickIsFixed);
    v("vibrateIsOn", vibrateIsOn);
    v("vibrateIsOff", vibrateIsOff);
    v("musicOnButton", musicOnButton);
    v("musicOffButton", musicOffButton);
    v("sfxOnButton", sfxOnButton);
    v("sfxOffButton", sfxOffButton);
    v("musicSlider", musicSlider);
    v("sfxSlider", sfxSlider);
    v("versionText", versionText);
    v("privacyPolicyUrl", privacyPolicyUrl);
    v("tikTokUrl", tikTokUrl);
    v("instagramUrl", instagramUrl);
    v("twitterUrl", twitterUrl);
    v("discordUrl", discordUrl);
    v("supportAddress", supportAddress);
}

void SettingMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressFixedJoystickButton", &SettingMenuController::OnPressFixedJoystickButton);
    t.Bind("OnPressMusicButton", &SettingMenuController::OnPressMusicButton);
    t.Bind("OnPressSFXButton", &SettingMenuController::OnPressSFXButton);
    t.Bind("OnPressVibrateButton", &SettingMenuController::OnPressVibrateButton);
    t.Bind("OnPressPrivacySettingButton", &SettingMenuController::OnPressPrivacySettingButton);
    t.Bind("OnPressPrivacyPolicyButton", &SettingMenuController::OnPressPrivacyPolicyButton);
    t.Bind("OnPressTikTokButton", &SettingMenuController::OnPressTikTokButton);
    t.Bind("OnPressInstragramButton", &SettingMenuController::OnPressInstragramButton);
    t.Bind("OnPressTwitterButton", &SettingMenuController::OnPressTwitterButton);
    t.Bind("OnPressDiscordButton", &SettingMenuController::OnPressDiscordButton);
    t.Bind("OnPressCreditButton", &SettingMenuController::OnPressCreditButton);
    t.Bind("OnPressContactUsButton", &SettingMenuController::OnPressContactUsButton);
    t.Bind("OnPressCloseButton", &SettingMenuController::OnPressCloseButton);
}

void SettingMenuController::Show(const Handle<GameObject>& obj, bool shown) const {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}

// An empty link is reported with the component's name and nothing is opened.
void SettingMenuController::OpenLink(const std::string& url) const {
    if (url.empty()) {
        Log::Warning(Name() + ": the link of this button is not set");
        return;
    }
    Device::Instance().OpenUrl(url);
}

// ================================================================ Start

void SettingMenuController::Awake() {
    MenuController::Awake();
    // The sliders report their value to code listeners only.
    Handle<SettingMenuController> self(this);
    // The listener holds a handle rather than this, so a value reported after the menu is gone is
    // dropped.
    if (Slider* s = musicSlider.Get())
        s->onValueChanged.AddListener([self](float v) {
            if (SettingMenuController* m = self.Get()) m->OnMusicVolumeChange(v);
        });
    if (Slider* s = sfxSlider.Get())
        s->onValueChanged.AddListener([self](float v) {
            if (SettingMenuController* m = self.Get()) m->OnSFXVolumeChange(v);
        });
}

void SettingMenuController::Start() {
    // App version 1.2 with type 3 gives "v1.2-3"; the support mail later takes its version from
    // this label.
    if (Label* l = versionText.Get())
        l->SetText(Format("v{0}-{1}", Device::AppVersion(), static_cast<int>(MyVantor::ABNoTouchType)));
    UpdateAudioPrefTheFirstTime();
    UpdateVibrateButton();
    UpdateJoystickPreference();
}

void SettingMenuController::UpdateAudioPrefTheFirstTime() {
    // The flags and volumes are read before anything is drawn, because the button updates below
    // show these copies.
    isSFXOn = SoundManager::IsSfxOn();
    isMusicOn = SoundManager::IsMusicOn();
    sfxVolume = SoundManager::GetSfxVolumeFromPrefs();
    musicVolume = SoundManager::GetMusicVolumeFromPrefs();
    UpdateMusicButton();
    UpdateSFXButton();
    const SoundManager* sound = SoundManager::Instance();
    // A channel that is off shows 0 while musicVolume keeps the stored level. Setting the slider
    // with a notification would run OnMusicVolumeChange and replace that level with the 0 drawn
    // here.
    if (Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(isMusicOn && sound ? sound->musicVolume : 0);
    if (Slider* s = sfxSlider.Get()) s->SetValueWithoutNotify(isSFXOn && sound ? sound->sfxVolume : 0);
}

void SettingMenuController::UpdateVibrateButton() {
    const bool on = GameSingleton::IsVibrateOn();
    Show(vibrateIsOn, on);
    Show(vibrateIsOff, !on);
}

void SettingMenuController::UpdateJoystickPreference() {
    const PlayerHumanController* player = Player();
    const bool fixed = player && player->IsFixedJoystickOn();
    Show(joystickIsFixed, fixed);
    Show(joystickIsDynamic, !fixed);
}

void SettingMenuController::UpdateMusicButton() {
    Show(musicOnButton, isMusicOn);
    Show(musicOffButton, !isMusicOn);
}

void SettingMenuController::UpdateSFXButton() {
    Show(sfxOnButton, isSFXOn);
    Show(sfxOffButton, !isSFXOn);
}

// ================================================================ Sliders

void SettingMenuController::OnMusicVolumeChange(float volume) {
    musicVolume = volume;
    SoundManager::ChangeMusicVolumeTo(volume, true);
    const bool silent = MathF::Approximately(volume, 0);
    // True just when the flag and the slider disagree. Dragging from 0.4 to 0 with music on
    // switches it off, moving on to 0.1 switches it back on, and going from 0.1 to 0.2 changes the
    // volume alone.
    if (silent == isMusicOn) {
        // The channel follows the slider, so the music button and the sound manager agree.
        isMusicOn = !silent;
        SoundManager::SetMusicOn(isMusicOn);
        UpdateMusicButton();
    }
}

void SettingMenuController::OnSFXVolumeChange(float volume) {
    sfxVolume = volume;
    SoundManager::ChangeSfxVolumeTo(volume);
    const bool silent = MathF::Approximately(volume, 0);
    // The same test as for music: the channel switches when the slider reaches or leaves zero, not
    // between two audible levels.
    if (silent == isSFXOn) {
        isSFXOn = !silent;
        SoundManager::SetSFXOn(isSFXOn);
        UpdateSFXButton();
    }
}

void SettingMenuController::UpdateSliderValue() { SoundManager::ApplyMusicAndSfxVolume(); }

// ================================================================ Buttons

void SettingMenuController::OnPressFixedJoystickButton() {
    SoundManager::PlayTapSfx();
    // The player has to act before the redraw, which reads the mode back from it; in the other
    // order the menu would show the former mode.
    if (PlayerHumanController* player = Player()) player->UpdateJoystickPreference();
    UpdateJoystickPreference();
}

void SettingMenuController::OnPressMusicButton() {
    isMusicOn = !isMusicOn;
    // Moved without a notification so that switching off does not store 0 as the volume. From 0.6,
    // one press puts the slider at 0 and the next puts it back at 0.6.
    if (Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(isMusicOn ? musicVolume : 0);
    // The new state is not passed along, unlike with SetMusicOn, so the menu's flag must match the
    // sound manager before the press to match it afterwards.
    SoundManager::ChangeMusicStatus();
    SoundManager::PlayTapSfx();
    UpdateMusicButton();
}

void SettingMenuController::OnPressSFXButton() {
    isSFXOn = !isSFXOn;
    if (Slider* s = sfxSlider.Get()) s->SetValueWithoutNotify(isSFXOn ? sfxVolume : 0);
    SoundManager::ChangeSfxStatus();
    // Played after the switch, so the tap is requested under the new state of the effects channel;
    // the vibration and link buttons play it first.
    SoundManager::PlayTapSfx();
    UpdateSFXButton();
}

void SettingMenuController::OnPressVibrateButton() {
    SoundManager::PlayTapSfx();
    // GameSingleton owns the setting, so it has to change before the redraw reads it.
    GameSingleton::UpdateVibrate();
    UpdateVibrateButton();
}

void SettingMenuController::OnPressPrivacySettingButton() {
    SoundManager::PlayTapSfx();
    PublisherSdk::Instance().ShowPrivacySettings();
}

void SettingMenuController::OnPressPrivacyPolicyButton() {
    SoundManager::PlayTapSfx();
    OpenLink(privacyPolicyUrl);
}

void SettingMenuController::OnPressTikTokButton() {
    SoundManager::PlayTapSfx();
    OpenLink(tikTokUrl);
}

void SettingMenuController::OnPressInstragramButton() {
    SoundManager::PlayTapSfx();
    OpenLink(instagramUrl);
}

void SettingMenuController::OnPressTwitterButton() {
    SoundManager::PlayTapSfx();
    OpenLink(twitterUrl);
}

void SettingMenuController::OnPressDiscordButton() {
    SoundManager::PlayTapSfx();
    OpenLink(discordUrl);
}

void SettingMenuController::OnPressCreditButton() {
    SoundManager::PlayTapSfx();
    // canvasMgrInstance leads to the credits; without a hub the press gives the tap sound and
    // nothing else.
    if (CanvasManager* hub = canvasMgrInstance.Get()) hub->ShowCreditMenu();
}

// Form-encoding writes a space as "+" and a real plus as "%2B", so each "+" still in the encoded
// text stands for a space and can be replaced without doubt: "a b+c" becomes "a+b%2Bc" and then
// "a%20b%2Bc". The result grows by two characters per space beyond the reserved size.
std::string SettingMenuController::MyEscapeURL(std::string_view text) {
    std::string encoded = Device::FormEncode(text);
    std::string out;
    out.reserve(encoded.size());
    for (char c : encoded) {
        if (c == '+') out += "%20";
        else out += c;
    }
    return out;
}

std::string SettingMenuController::SupportMailLink(std::string_view address, std::string_view version,
                                                   std::string_view model) {
    // Version "v1.2-3" and model "X1" give the subject "My Plumbury - v1.2-3 X1".
    std::string subject(kMailSubjectStart);
    subject += version;
    subject += ' ';
    subject += model;
    // Subject and body are escaped one by one, before joining, so that an "&" inside either does
    // not start a new field and the separators themselves stay unescaped. The address is inserted
    // as it stands.
    return "mailto:" + std::string(address) + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(kMailBody);
}

void SettingMenuController::OnPressContactUsButton() {
    SoundManager::PlayTapSfx();
    // Tested here because the finished link starts with "mailto:" and is never empty, so the check
    // in OpenLink would not notice a lacking address.
    if (supportAddress.empty()) {
        Log::Warning(Name() + ": no support address is set");
        return;
    }
    // Taken from the label so that the mail quotes the version the player sees; without a label
    // the version part is empty.
    const Label* version = versionText.Get();
    OpenLink(SupportMailLink(supportAddress, version ? version->text : std::string(), Device::Model()));
}

void SettingMenuController::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    SoundManager::GameIsInGameplayMode();
    HideMenuWithDelay(0);
}
