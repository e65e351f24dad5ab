/*
 * Plays music and sound effects through one live instance, which the static play and settings
 * calls look up, doing nothing when it is missing. Awake claims that instance, gathers the
 * children's sources into a pool for positional clips, adds one source for music and one for
 * interface clips, and restores the stored settings; sounds asked for before that are dropped.
 * Effect requests end in PlayInterfaceSound, PlayPositional or PlayLoaded, which all check the
 * effects switch. The menu flag picks the music level and holds back positional clips not marked
 * for menus, while the ad flag keeps the effect sources at zero.
 */
#include "game/mart/SoundManager.h"

#include <algorithm>

#include "game/mart/GameManager.h"
#include "game/mart/PersistentSingleton.h"
#include "game/people/PlayerHumanController.h"
#include "platform/scenes/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"

PLUMBURY_REGISTER_COMPONENT(SoundManager)

void SoundManager::Fields(FieldVisitor& v) {
    // The player's own levels, musicVolume and sfxVolume, are left out of this list because Awake
    // reads them from Prefs.
    v("menuMusicVolume", menuMusicVolume);
    v("gameMusicVolume", gameMusicVolume);
    v("tapSound", tapSound);
    v("tapSFXVolume", tapSFXVolume);
    v("tapCancelSound", tapCancelSound);
    v("tapCancelSFXVolume", tapCancelSFXVolume);
    v("dailySpinRewardSFX", dailySpinRewardSFX);
    v("dailySpinningSFX", dailySpinningSFX);
    v("unlockSFX", unlockSFX);
    v("unlockSFXVolume", unlockSFXVolume);
    v("unlockAddressableSFX", unlockAddressableSFX);
    v("unlockWorkerSFX", unlockWorkerSFX);
    v("unlockWorkerSFXVolume", unlockWorkerSFXVolume);
    v("upgradeWorkerSFX", upgradeWorkerSFX);
    v("upgradeWorkerSFXVolume", upgradeWorkerSFXVolume);
    v("factoryUpgradeSFX", factoryUpgradeSFX);
    v("factoryUpgradeSFXVolume", factoryUpgradeSFXVolume);
    v("factoryUpgradeAddressableSFX", factoryUpgradeAddressableSFX);
    v("storeTileUnlockSFX", storeTileUnlockSFX);
    v("storeTileUnlockSFXVolume", storeTileUnlockSFXVolume);
    v("storeTileUnlockAddressableSFX", storeTileUnlockAddressableSFX);
    v("carDrivingSFX", carDrivingSFX);
    v("carDrivingSFXVolume", carDrivingSFXVolume);
    v("boxPickUpSFX", boxPickUpSFX);
    v("boxPickUpSFXVolume", boxPickUpSFXVolume);
    v("carHonkSFX", carHonkSFX);
    v("carHonkSFXVolume", carHonkSFXVolume);
    v("cashierKaChingSFX", cashierKaChingSFX);
    v("cashierKaChingSFXVolume", cashierKaChingSFXVolume);
    v("boxPopUpSFX", boxPopUpSFX);
    v("boxPopUpSFXVolume", boxPopUpSFXVolume);
    v("cashBurstSFXList", cashBurstSFXList);
    v("cashBurstVolume", cashBurstVolume);
    v("music", music);
    v("musicAddressable", musicAddressable);
}

// ---------------------------------------------------------------- Creation

void SoundManager::Awake() {
    // A duplicate removes only itself: its object may carry components of the loading scene that stay.
    if (!PersistentSingleton::Claim(_instance, *this, PersistentSingleton::Duplicate::DestroyComponent)) return;

    // Inactive children are collected too; PlayPositional tests each source when it needs one. The
    // two sources added below sit on this object itself, so they never join the pool and a
    // positional clip cannot take over the music source.
    for (auto& child : gameObject().Children())
        for (AudioSource* source : child->GetComponentsInChildren<AudioSource>(true))
            audioSourceArray.emplace_back(source);

    auto* musicSource = gameObject().AddComponent<AudioSource>();
    musicSource->playOnAwake = false;
    musicSource->loop = true;
    _musicAudio = Handle<AudioSource>(musicSource);
    auto* sfxSource = gameObject().AddComponent<AudioSource>();
    sfxSource->playOnAwake = false;
    _sfxAudio = Handle<AudioSource>(sfxSource);

    // Without stored values, as on a first run, music and effects are on at full level. The volume
    // is set even when music is off, so the new source starts silent rather than at its default
    // level.
    const Prefs& prefs = Prefs::Instance();
    isMusicOn = prefs.GetFlag("MusicOnPref", true);
    musicVolume = prefs.GetFloat("MusicVolume", 1);
    ApplyMusicVolume(isMusicOn ? ModeMusicLevel() : 0);
    if (isMusicOn) PlayMusic();

    isSfxOn = prefs.GetFlag("SfxOnPref", true);
    sfxVolume = prefs.GetFloat("SFXVolume", 1);
    ApplyEffectVolumes();
}

// ---------------------------------------------------------------- Music

float SoundManager::ModeMusicLevel() const { return musicVolume * (_isMenuMode ? menuMusicVolume : gameMusicVolume); }

// Sets the level at once. The running fade is ended first, since it would otherwise go on writing
// its own values over this one.
void SoundManager::ApplyMusicVolume(float level) {
    musicFade_.Kill();
    if (AudioSource* source = _musicAudio.Get()) source->volume = level;
}

// Replaces a fade still under way, so opening and closing a menu quickly leaves one tween on the
// volume, starting from wherever the last one had got to.
void SoundManager::FadeMusicTo(float level) {
    musicFade_.Kill();
    if (AudioSource* source = _musicAudio.Get()) musicFade_ = Tween::To(*source, &AudioSource::volume, level, kMenuFadeSeconds);
}

// Works in two passes. With a clip present it starts the track from the beginning; without one it
// loads the clip by address, stores it in music and calls itself again. The second pass repeats
// the isMusicOn test and reads the level afresh, so a setting or menu changed during the load is
// respected.
void SoundManager::PlayMusic() {
    if (!isMusicOn) return;
    AudioSource* source = _musicAudio.Get();
    if (!source) return;
    if (!music.Empty()) {
        // At the level of the mode it starts in, so that switching it on in the settings menu starts dimmed.
        ApplyMusicVolume(ModeMusicLevel());
        source->clip = music;
        source->Play();
        _isMainMusicPaused = false;
        return;
    }
    // One load at a time: a second call during the load would start the track twice.
    if (musicAddressable.Empty() || Assets::IsLoading(musicAddressable.address)) return;
    // The load may finish after this object is destroyed, so the callback goes through a handle
    // and not through this.
    Handle<SoundManager> self(this);
    Assets::LoadAsync(musicAddressable.address, [self](const AssetLoad& load) {
        SoundManager* s = self.Get();
        if (!s) return;
        // After a failed load music stays empty, so the next PlayMusic call tries again.
        if (!load.Succeeded()) {
            Log::Warning(std::string("PlayMusic ") + EnumName(load.status));
            return;
        }
        s->music = AssetAddress{load.address};
        // Switched off while loading: kept for later, not started.
        s->PlayMusic();
    }, this);
}

bool SoundManager::IsMusicOn() {
    const SoundManager* s = Instance();
    return s && s->isMusicOn;
}

bool SoundManager::IsSfxOn() {
    const SoundManager* s = Instance();
    return s && s->isSfxOn;
}

// Reads the stored level, not the live one: a change made by ChangeMusicVolumeTo shows here only
// after ApplyMusicAndSfxVolume has stored it.
float SoundManager::GetMusicVolumeFromPrefs() { return Prefs::Instance().GetFloat("MusicVolume", 1); }

float SoundManager::GetSfxVolumeFromPrefs() { return Prefs::Instance().GetFloat("SFXVolume", 1); }

// Goes through SetMusicOn so that the stored flag and the source's volume change together with the
// switch.
void SoundManager::ChangeMusicStatus() {
    if (SoundManager* s = Instance()) SetMusicOn(!s->isMusicOn);
}

void SoundManager::ChangeSfxStatus() {
    if (SoundManager* s = Instance()) SetSFXOn(!s->isSfxOn);
}

void SoundManager::SetMusicOn(bool on) {
    SoundManager* s = Instance();
    // Leaving early when nothing changes also keeps the track from jumping back to its start, as
    // PlayMusic restarts it.
    if (!s || s->isMusicOn == on) return;
    s->isMusicOn = on;
    Prefs::Instance().SetFlag("MusicOnPref", on);
    if (on) {
        s->ApplyMusicVolume(s->ModeMusicLevel());
        s->PlayMusic();
    } else {
        s->ApplyMusicVolume(0);
    }
}

// Changes the live level without storing it, which suits a slider being dragged. The caller says
// which mode's factor to use; _isMenuMode is not read. With volume 0.5, isMenu true and the
// default menu factor of 0.8, the source gets 0.4.
void SoundManager::ChangeMusicVolumeTo(float volume, bool isMenu) {
    SoundManager* s = Instance();
    if (!s) return;
    s->musicVolume = volume;
    // Music that is off stays silent; switching it on later starts at this level.
    if (s->isMusicOn) s->ApplyMusicVolume(volume * (isMenu ? s->menuMusicVolume : s->gameMusicVolume));
}

void SoundManager::ApplyMusicAndSfxVolume() {
    SoundManager* s = Instance();
    if (!s) return;
    Prefs::Instance().SetFloat("MusicVolume", s->musicVolume);
    Prefs::Instance().SetFloat("SFXVolume", s->sfxVolume);
    // The switches follow from the levels: a level of about 0 turns its switch off, and anything
    // else turns it on. Music that is already on plays through, since SetMusicOn ignores an
    // unchanged value.
    SetMusicOn(!MathF::Approximately(s->musicVolume, 0));
    SetSFXOn(!MathF::Approximately(s->sfxVolume, 0));
}

// ---------------------------------------------------------------- Effects settings

void SoundManager::ApplyEffectVolumes() {
    // Clip factors are not part of this level. Interface clips hand theirs to PlayOneShot, and
    // PlayPositional multiplies its own in when a clip starts.
    const float level = isSfxOn && !isAdOn ? sfxVolume : 0;
    if (AudioSource* source = _sfxAudio.Get()) source->volume = level;
    for (auto& h : audioSourceArray)
        if (AudioSource* source = h.Get()) source->volume = level;
}

void SoundManager::SetSFXOn(bool on) {
    SoundManager* s = Instance();
    if (!s) return;
    s->isSfxOn = on;
    Prefs::Instance().SetFlag("SfxOnPref", on);
    s->ApplyEffectVolumes();
}

// Negative input becomes 0; there is no upper limit here. Like the music level, the value is not
// stored until ApplyMusicAndSfxVolume runs.
void SoundManager::ChangeSfxVolumeTo(float volume) {
    SoundManager* s = Instance();
    if (!s) return;
    s->sfxVolume = std::max(volume, 0.0f);
    s->ApplyEffectVolumes();
}

// ---------------------------------------------------------------- Menus and ads

void SoundManager::GameIsInMenuMode() {
    SoundManager* s = Instance();
    if (!s) return;
    // Set even when no music is playing, because PlayMusic takes its starting level from this flag
    // and PlayPositional uses it to drop world sounds.
    s->_isMenuMode = true;
    AudioSource* source = s->_musicAudio.Get();
    if (s->isMusicOn && source && source->IsPlaying()) s->FadeMusicTo(s->musicVolume * s->menuMusicVolume);
}

void SoundManager::GameIsInGameplayMode() {
    SoundManager* s = Instance();
    if (!s) return;
    s->_isMenuMode = false;
    AudioSource* source = s->_musicAudio.Get();
    if (s->isMusicOn && source && source->IsPlaying()) s->FadeMusicTo(s->musicVolume * s->gameMusicVolume);
}

bool SoundManager::IsInMenuMode() {
    const SoundManager* s = Instance();
    return s && s->_isMenuMode;
}

void SoundManager::PauseMusic() {
    SoundManager* s = Instance();
    if (!s) return;
    AudioSource* source = s->_musicAudio.Get();
    // The flag is raised only for a track that was really playing, so ResumeMusic does not start
    // one that was never running.
    if (source && source->IsPlaying()) {
        source->Pause();
        s->_isMainMusicPaused = true;
    }
}

void SoundManager::ResumeMusic() {
    SoundManager* s = Instance();
    if (!s || !s->_isMainMusicPaused) return;
    if (AudioSource* source = s->_musicAudio.Get()) source->UnPause();
    s->_isMainMusicPaused = false;
}

void SoundManager::MuteSfxForAds() {
    SoundManager* s = Instance();
    if (!s) return;
    s->isAdOn = true;
    // With effects off the sources are already at 0, so recording the flag is enough.
    if (s->isSfxOn) s->ApplyEffectVolumes();
}

void SoundManager::UnmuteSfxForAds() {
    SoundManager* s = Instance();
    if (!s) return;
    // Must be cleared before ApplyEffectVolumes, which reads it and would otherwise keep the
    // sources at 0.
    s->isAdOn = false;
    // Also with a menu open (most ads start from one): menus silence world sounds by not playing them,
    // never by muting the sources.
    if (s->isSfxOn) s->ApplyEffectVolumes();
}

// ---------------------------------------------------------------- Interface sounds

void SoundManager::PlayInterfaceSound(const AssetAddress& clip, float factor) {
    // The factor travels with the clip, so the shared source's volume stays at the effects level
    // for the next sound.
    if (!isSfxOn || clip.Empty()) return;
    if (AudioSource* source = _sfxAudio.Get()) source->PlayOneShot(clip, factor);
}

void SoundManager::PlayTapSfx() {
    if (SoundManager* s = Instance()) s->PlayInterfaceSound(s->tapSound, s->tapSFXVolume);
}

void SoundManager::PlayCancelSfx() {
    if (SoundManager* s = Instance()) s->PlayInterfaceSound(s->tapCancelSound, s->tapCancelSFXVolume);
}

void SoundManager::PlayUpgradeSFX(Vec3 position) {
    SoundManager* s = Instance();
    if (!s || !s->isSfxOn) return;
    // The effect source is a component of this object, so moving the object is what places the
    // sound. The switch is tested first so that nothing moves for a sound that will not play.
    s->transform().SetPosition(position);
    s->PlayInterfaceSound(s->upgradeWorkerSFX, s->upgradeWorkerSFXVolume);
}

void SoundManager::PlaySpinTheWheelSFX() {
    if (SoundManager* s = Instance()) s->PlayInterfaceSound(s->dailySpinningSFX, 1);
}

void SoundManager::PlayDailySpinReward() {
    if (SoundManager* s = Instance()) s->PlayInterfaceSound(s->dailySpinRewardSFX, 1);
}

// ---------------------------------------------------------------- World sounds

void SoundManager::PlayPositional(const AssetAddress& clip, Vec3 position, float volume, bool evenInMenu) {
    if (clip.Empty() || (_isMenuMode && !evenInMenu) || !isSfxOn) return;
    AudioSource* free = nullptr;
    for (auto& h : audioSourceArray) {
        AudioSource* source = h.Get();
        // The first idle source in list order is taken. Busy ones are not interrupted, so with the
        // whole pool playing the new sound is dropped.
        if (source && source->IsActiveAndEnabled() && !source->IsPlaying()) {
            free = source;
            break;
        }
    }
    if (!free) return;
    free->clip = clip;
    // A source keeps its settings from earlier use, so loop, volume and position are all set again
    // before Play.
    free->loop = false;
    // During an ad the volume is left at the 0 set by MuteSfxForAds; writing it here would make
    // the clip audible over the ad. Otherwise sfxVolume 0.5 with a clip factor of 0.6 gives 0.3.
    if (!isAdOn) free->volume = sfxVolume * volume;
    free->transform().SetPosition(position);
    free->Play();
}

void SoundManager::PlaySfxInArray(const AssetAddress& clip, Vec3 position, float volume) {
    if (SoundManager* s = Instance()) s->PlayPositional(clip, position, volume, false);
}

void SoundManager::PlaySfxMenuInArray(const AssetAddress& clip, Vec3 position, float volume) {
    if (SoundManager* s = Instance()) s->PlayPositional(clip, position, volume, true);
}

void SoundManager::PlayCashierKaChing(Vec3 position) {
    if (SoundManager* s = Instance()) s->PlayPositional(s->cashierKaChingSFX, position, s->cashierKaChingSFXVolume, false);
}

void SoundManager::PlayBoxPopUpSfx(Vec3 position) {
    if (SoundManager* s = Instance()) s->PlayPositional(s->boxPopUpSFX, position, s->boxPopUpSFXVolume, false);
}

void SoundManager::PlayBoxPickUpSfx(Vec3 position) {
    if (SoundManager* s = Instance()) s->PlayPositional(s->boxPickUpSFX, position, s->boxPickUpSFXVolume, false);
}

void SoundManager::PlayCarHonkSFX(Vec3 position) {
    if (SoundManager* s = Instance()) s->PlayPositional(s->carHonkSFX, position, s->carHonkSFXVolume, false);
}

void SoundManager::PlayCarDrivingAway(Vec3 position) {
    if (SoundManager* s = Instance()) s->PlayPositional(s->carDrivingSFX, position, s->carDrivingSFXVolume, false);
}

// The given position matters only as a fallback, when there is no GameManager or no player to
// place the sound at.
void SoundManager::PlayUnlockWorker(Vec3 position) {
    if (SoundManager* s = Instance())
        s->PlayPositional(s->unlockWorkerSFX, s->PlayerPositionOr(position), s->unlockWorkerSFXVolume, false);
}

void SoundManager::PlayCashBurst(Vec3 position, int index) {
    SoundManager* s = Instance();
    // An empty list has to be caught here: last would be -1, and std::clamp needs its lower bound
    // to be no greater than its upper one.
    if (!s || s->cashBurstSFXList.empty()) return;
    const int last = static_cast<int>(s->cashBurstSFXList.size()) - 1;
    // With three clips, index 5 plays clip 2 and index -1 plays clip 0.
    const auto& clip = s->cashBurstSFXList[static_cast<size_t>(std::clamp(index, 0, last))];
    s->PlayPositional(clip, s->PlayerPositionOr(position), s->cashBurstVolume, true);
}

Vec3 SoundManager::PlayerPositionOr(Vec3 fallback) const {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return fallback;
    PlayerHumanController* player = gm->playerHumanInstance.Get();
    return player ? player->transform().Position() : fallback;
}

// ---------------------------------------------------------------- Sounds loaded on first use

void SoundManager::PlayLoaded(const LoadedSound& sound, Vec3 position) {
    if (!isSfxOn) return;
    AudioSource* source = _sfxAudio.Get();
    if (!source) return;
    const AssetAddress& clip = this->*sound.clip;
    if (!clip.Empty()) {
        transform().SetPosition(position);
        source->PlayOneShot(clip, this->*sound.factor);
        return;
    }
    const AssetAddress& address = this->*sound.address;
    // Dropped while its load runs; the next request after it plays.
    if (address.Empty() || Assets::IsLoading(address.address)) return;
    Handle<SoundManager> self(this);
    // sound is captured by value because the callers pass a temporary that is gone when the load
    // ends. The position is the one at the time of the request, even if the player has moved
    // since.
    Assets::LoadAsync(address.address, [self, sound, position](const AssetLoad& load) {
        SoundManager* s = self.Get();
        if (!s) return;
        if (!load.Succeeded()) {
            Log::Warning(std::string(sound.warning) + EnumName(load.status));
            return;
        }
        // Storing the clip first is what lets the repeated call take the direct path above instead
        // of loading again. That call also tests isSfxOn anew, so effects switched off meanwhile
        // stay silent.
        s->*sound.clip = AssetAddress{load.address};
        s->PlayLoaded(sound, position);
    }, this);
}

void SoundManager::PlayUnlockSfx(Vec3 position) {
    if (SoundManager* s = Instance())
        s->PlayLoaded({&SoundManager::unlockSFX, &SoundManager::unlockAddressableSFX, &SoundManager::unlockSFXVolume,
                       "PlayUnlockSFX "},
                      position);
}

void SoundManager::PlayFactoryUpgradeSfx(Vec3 position) {
    if (SoundManager* s = Instance())
        s->PlayLoaded({&SoundManager::factoryUpgradeSFX, &SoundManager::factoryUpgradeAddressableSFX,
                       &SoundManager::factoryUpgradeSFXVolume, "PlayFactoryUpgradeSfx "},
                      s->PlayerPositionOr(position));
}

void SoundManager::PlayStoreTileUnlockSfx(Vec3 position) {
    if (SoundManager* s = Instance())
        s->PlayLoaded({&SoundManager::storeTileUnlockSFX, &SoundManager::storeTileUnlockAddressableSFX,
                       &SoundManager::storeTileUnlockSFXVolume, "PlayStoreTileUnlockSfx "},
                      s->PlayerPositionOr(position));
}
