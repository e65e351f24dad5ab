#pragma once
// The app-wide audio player, a persistent singleton of the loading scene: looping music and interface sounds
// on two sources of its own, world sounds on the positional sources among its children. It keeps the
// player's music and effects settings, dims the music while a menu is open, mutes the effects while an ad
// plays (or the game is paused for one), and loads some clips by address on first use: a request made
// while that load runs is dropped.
//
// Levels: music plays at musicVolume x menuMusicVolume in menus and musicVolume x gameMusicVolume in play;
// every effect is heard at sfxVolume x its own factor.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"

class SoundManager : public Component {
    PLUMBURY_COMPONENT(SoundManager, Component)
public:
    // Music levels, 0 to 1.
    float menuMusicVolume = 0.8f;
    float gameMusicVolume = 1;
    // The player's settings, 0 to 1 ("MusicVolume", "SFXVolume").
    float musicVolume = 1;
    float sfxVolume = 1;

    // Interface clips, each with its volume factor (editor-set).
    AssetAddress tapSound;
    float tapSFXVolume = 1;
    AssetAddress tapCancelSound;
    float tapCancelSFXVolume = 1;
    AssetAddress dailySpinRewardSFX;
    AssetAddress dailySpinningSFX;

    // Unlock clips. A clip with an address is loaded on first use; one set directly plays at once.
    AssetAddress unlockSFX;
    float unlockSFXVolume = 1;
    AssetAddress unlockAddressableSFX;
    AssetAddress unlockWorkerSFX;
    float unlockWorkerSFXVolume = 1;
    AssetAddress upgradeWorkerSFX;
    float upgradeWorkerSFXVolume = 1;
    AssetAddress factoryUpgradeSFX;
    float factoryUpgradeSFXVolume = 1;
    AssetAddress factoryUpgradeAddressableSFX;
    AssetAddress storeTileUnlockSFX;
    float storeTileUnlockSFXVolume = 1;
    AssetAddress storeTileUnlockAddressableSFX;

    // World clips, each with its volume factor.
    AssetAddress carDrivingSFX;
    float carDrivingSFXVolume = 1;
    AssetAddress boxPickUpSFX;
    float boxPickUpSFXVolume = 1;
    AssetAddress carHonkSFX;
    float carHonkSFXVolume = 1;
    AssetAddress cashierKaChingSFX;
    float cashierKaChingSFXVolume = 1;
    AssetAddress boxPopUpSFX;
    float boxPopUpSFXVolume = 1;
    std::vector<AssetAddress> cashBurstSFXList;
    float cashBurstVolume = 1;

    // Music: the clip once loaded, and its address.
    AssetAddress music;
    AssetAddress musicAddressable;

    bool isAdOn = false;  // effects muted for an ad

    void Fields(FieldVisitor& v) override;

    // The instance; every static operation below does nothing without one.
    static SoundManager* Instance() { return _instance.Get(); }

    // Settings (the settings screen)
    static bool IsMusicOn();
    static bool IsSfxOn();
    static float GetMusicVolumeFromPrefs();
    static float GetSfxVolumeFromPrefs();
    static void ChangeMusicStatus();
    static void ChangeSfxStatus();
    // On: the music (re)starts at the level of the current mode. Off: silent, the track goes on. Stored in
    // "MusicOnPref"; nothing happens when unchanged.
    static void SetMusicOn(bool on);
    // Stored in "SfxOnPref"; every effect source gets sfxVolume, or 0 when off.
    static void SetSFXOn(bool on);
    static void ChangeMusicVolumeTo(float volume, bool isMenu);
    // Above 0 the effects sound again; at 0 they are muted.
    static void ChangeSfxVolumeTo(float volume);
    // Stores both levels, then switches music and effects on or off by whether their level is above 0.
    static void ApplyMusicAndSfxVolume();

    // Menus and ads
    // Every screen opened over play: the music fades to the menu level in 0.5 s; world sounds are silent.
    static void GameIsInMenuMode();
    static void GameIsInGameplayMode();
    static bool IsInMenuMode();
    static bool MenuMode() { return IsInMenuMode(); }
    // Pauses a playing track; ResumeMusic resumes only a track paused this way, where it stopped.
    static void PauseMusic();
    static void ResumeMusic();
    // Effect sources at 0 while an ad plays; back to sfxVolume after it (menu open or not) when effects are on.
    static void MuteSfxForAds();
    static void UnmuteSfxForAds();

    // Interface sounds, on the effect source, while effects are on.
    static void PlayTapSfx();
    static void PlayCancelSfx();
    // The worker and player upgrade sound; the effect source moves to `position`.
    static void PlayUpgradeSFX(Vec3 position);
    static void PlaySpinTheWheelSFX();
    static void PlayDailySpinReward();

    // World sounds on a free positional source; dropped when every one is busy, with a menu open or with
    // effects off.
    static void PlayCashierKaChing(Vec3 position);
    static void PlayBoxPopUpSfx(Vec3 position);
    static void PlayBoxPickUpSfx(Vec3 position);
    static void PlayCarHonkSFX(Vec3 position);
    static void PlayCarDrivingAway(Vec3 position);
    // At the player's position.
    static void PlayUnlockWorker(Vec3 position);
    // `volume` is the clip's own factor; the effects level is applied here.
    static void PlaySfxInArray(const AssetAddress& clip, Vec3 position, float volume);
    // The same, also with a menu open.
    static void PlaySfxMenuInArray(const AssetAddress& clip, Vec3 position, float volume);

    // Loaded on first use
    static void PlayUnlockSfx(Vec3 position);
    // Both at the player's position, whatever position is given.
    static void PlayFactoryUpgradeSfx(Vec3 position);
    static void PlayStoreTileUnlockSfx(Vec3 position);

    // Cash and coupon bursts of the HUD, at the player's position, menu open or not. An index past the list
    // plays its last clip.
    static void PlayCashBurst(Vec3 position, int index);

    // Sources, for the window's mixer and tests.
    AudioSource* MusicSource() const { return _musicAudio.Get(); }
    AudioSource* SfxSource() const { return _sfxAudio.Get(); }
    const std::vector<Handle<AudioSource>>& PositionalSources() const { return audioSourceArray; }

    static constexpr double kMenuFadeSeconds = 0.5;

protected:
    void Awake() override;

private:
    // Which of the three loaded-on-first-use sounds a request is for.
    struct LoadedSound {
        AssetAddress SoundManager::*clip;
        AssetAddress SoundManager::*address;
        float SoundManager::*factor;
        const char* warning;
    };

    void PlayMusic();
    void ApplyMusicVolume(float level);
    void FadeMusicTo(float level);
    float ModeMusicLevel() const;
    // Effect source and positional sources at sfxVolume, or 0 when effects are off or an ad plays.
    void ApplyEffectVolumes();
    void PlayInterfaceSound(const AssetAddress& clip, float factor);
    void PlayLoaded(const LoadedSound& sound, Vec3 position);
    void PlayPositional(const AssetAddress& clip, Vec3 position, float volume, bool evenInMenu);
    // The running mart's player, asked at every use so that a destroyed one is never used.
    Vec3 PlayerPositionOr(Vec3 fallback) const;

    static inline Handle<SoundManager> _instance;

    Handle<AudioSource> _sfxAudio;
    Handle<AudioSource> _musicAudio;
    std::vector<Handle<AudioSource>> audioSourceArray;
    bool isSfxOn = true;
    bool isMusicOn = true;
    bool _isMainMusicPaused = false;
    bool _isMenuMode = false;
    TweenHandle musicFade_;
};
