// The sound manager: music and effects must follow the player's settings, dim under menus, go quiet for an
// ad and come back after it (also when the ad was watched from a menu), world sounds must be dropped when
// every positional source is busy, and sounds loaded by address must play once loaded while requests made
// during the load are dropped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mart/GameManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/scenes/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/scenes/ContentDir.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/visuals/Camera.h"
#include "tests/mart/AppTestEnv.h"
#include "tests/platform/SaveTestDir.h"

namespace {

// Runs a sound manager in an engine that the tests step by hand, and checks it through source
// volumes and the plays that Audio records. SetUp provides the clips and an asset list,
// MakeManager builds the manager with its sources, and the tests then drive it through static
// calls. Preferences must be set before the manager is made, because it reads them as it starts.
// Music and some effects load by address, so the engine has to be stepped before they can be
// heard.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lists only the clips that are loaded by address. The others are handed to the manager
        // directly and need just the registration below.
        SaveTestDir::WriteText(content_.Root() / "assets.json", R"({"audio": {
            "music/mart": {"length": 30},
            "sfx/unlock": {"length": 0.3},
            "sfx/factory": {"length": 0.3}}})");
        ContentDir::Set(content_.Root());
        // Music lasts 30 seconds, so it does not run out during a test. Effects last 0.2 seconds,
        // which the test with busy sources relies on.
        for (const char* clip : {"music/mart", "sfx/tap", "sfx/kaching", "sfx/unlock", "sfx/factory", "sfx/burst0",
                                 "sfx/burst1", "sfx/burst2"})
            Audio::Get().RegisterClip(AudioClip{clip, std::string(clip) == "music/mart" ? 30.0f : 0.2f});
    }
    // The content folder is a process-wide setting, so it must not go on pointing at this test's
    // folder.
    void TearDown() override { ContentDir::Reset(); }

    // The loading scene's sound manager with three positional sources below it.
    SoundManager* MakeManager(GameObject** objOut = nullptr) {
        GameObject* obj = engine.CreateObject("SoundManager");
        // Stays inactive until the sources and sound fields are in place, so the manager starts
        // with all of them set.
        obj->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            auto* source = engine.CreateObject("World" + std::to_string(i), obj)->AddComponent<AudioSource>();
            // Keeps the source from playing by itself when the parent is activated, which would
            // make it look busy.
            source->playOnAwake = false;
            source->spatialBlend = 1;
        }
        auto* s = obj->AddComponent<SoundManager>();
        s->musicAddressable = {"music/mart"};
        s->tapSound = {"sfx/tap"};
        // This factor and the 0.5 below are multiplied with the player's effects volume. They
        // differ so that a test can tell which one was used.
        s->tapSFXVolume = 0.8f;
        s->cashierKaChingSFX = {"sfx/kaching"};
        s->cashierKaChingSFXVolume = 0.5f;
        s->unlockAddressableSFX = {"sfx/unlock"};
        s->factoryUpgradeAddressableSFX = {"sfx/factory"};
        s->cashBurstSFXList = {{"sfx/burst0"}, {"sfx/burst1"}, {"sfx/burst2"}};
        obj->SetActive(true);
        if (objOut) *objOut = obj;
        return s;
    }
    // Starts with the music playing (its load done).
    SoundManager* MakePlayingManager() {
        SoundManager* s = MakeManager();
        // Needs music to be on, because with it off the track is not loaded and would not start.
        engine.StepUntil([&] { return s->MusicSource()->IsPlaying(); }, 10);
        return s;
    }
    void StepSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest whole step, so a product slightly below a whole number
        // does not lose one: 0.55 seconds give 33 steps.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.Step();
    }
    static std::vector<float> EffectVolumes(const SoundManager& s) {
        // The general effects source comes first, then the positional ones, four values with this
        // fixture. The music source is left out because it follows its own level.
        std::vector<float> v{s.SfxSource()->volume};
        for (auto& h : s.PositionalSources()) v.push_back(h->volume);
        return v;
    }

    AppTestEnv env;
    SaveTestDir content_;
    // Declared last and so destroyed first, while the environment and content folder that its
    // objects use still exist.
    Engine engine;
};

// ---------------------------------------------------------------- Music settings

TEST_F(SoundManagerTest, MusicOffAtStartLoadsNothingUntilSwitchedOn) {
    // Set before the manager exists, since the setting is read at its start.
    Prefs::Instance().SetFlag("MusicOnPref", false);
    SoundManager* s = MakeManager();
    StepSeconds(0.2);
    EXPECT_FALSE(Assets::IsLoading("music/mart"));
    EXPECT_TRUE(Audio::Get().PlaysOf("music/mart").empty());

    SoundManager::SetMusicOn(true);
    // Switching music on is what begins the load, so playback has to wait for the steps that
    // follow.
    EXPECT_TRUE(Assets::IsLoading("music/mart"));
    ASSERT_TRUE(engine.StepUntil([&] { return s->MusicSource()->IsPlaying(); }, 10));
    auto plays = Audio::Get().PlaysOf("music/mart");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    // The fallback is false, so true can come only from a stored setting.
    EXPECT_TRUE(Prefs::Instance().GetFlag("MusicOnPref", false));
}

TEST_F(SoundManagerTest, MusicStartsAtThePlayersLevelInPlay) {
    Prefs::Instance().SetFloat("MusicVolume", 0.5f);
    SoundManager* s = MakePlayingManager();
    EXPECT_FLOAT_EQ(s->MusicSource()->volume, 0.5f);
}

TEST_F(SoundManagerTest, TurningMusicOffSilencesItAndOnAgainRestartsTheTrack) {
    SoundManager* s = MakePlayingManager();
    StepSeconds(2);
    SoundManager::SetMusicOn(false);
    EXPECT_FLOAT_EQ(s->MusicSource()->volume, 0);
    // Switching off only takes the volume to 0 and lets the source run on, so volume and playing
    // state have to be checked apart.
    EXPECT_TRUE(s->MusicSource()->IsPlaying());
    EXPECT_FALSE(Prefs::Instance().GetFlag("MusicOnPref", true));

    // This call flips the setting, so from off it turns music on. The track then starts a second
    // play from 0 instead of going on from its two seconds.
    SoundManager::ChangeMusicStatus();
    EXPECT_TRUE(SoundManager::IsMusicOn());
    EXPECT_EQ(Audio::Get().PlaysOf("music/mart").size(), 2u);
    EXPECT_NEAR(s->MusicSource()->PlaybackTime(), 0, 1e-9);
    EXPECT_FLOAT_EQ(s->MusicSource()->volume, 1);
}

TEST_F(SoundManagerTest, MusicSwitchedOffWhileItLoadsStaysSilent) {
    SoundManager* s = MakeManager();
    // The load is already under way here. When it finishes, the setting has to be looked at again,
    // or the music would start although it is off.
    SoundManager::SetMusicOn(false);
    StepSeconds(0.2);
    EXPECT_FALSE(s->MusicSource()->IsPlaying());
    SoundManager::SetMusicOn(true);  // loaded now: plays at once
    EXPECT_TRUE(s->MusicSource()->IsPlaying());
}

TEST_F(SoundManagerTest, SettingsAreReadBackAtTheNextStart) {
    SoundManager* first = MakePlayingManager();
    SoundManager::ChangeMusicVolumeTo(0.3f, true);
    // A volume of 0 also counts as effects being off, which is why IsSfxOn is false below without
    // a separate switch.
    SoundManager::ChangeSfxVolumeTo(0);
    SoundManager::ApplyMusicAndSfxVolume();
    EXPECT_FLOAT_EQ(SoundManager::GetMusicVolumeFromPrefs(), 0.3f);
    EXPECT_FLOAT_EQ(SoundManager::GetSfxVolumeFromPrefs(), 0);
    EXPECT_TRUE(SoundManager::IsMusicOn());
    EXPECT_FALSE(SoundManager::IsSfxOn());

    // The app starts again on the same preferences.
    Destroy(&first->gameObject());
    env.Relaunch();
    SoundManager* s = MakeManager();
    EXPECT_FALSE(SoundManager::IsSfxOn());
    EXPECT_FLOAT_EQ(s->sfxVolume, 0);
    EXPECT_FLOAT_EQ(s->musicVolume, 0.3f);
    // The stored 0 must reach the sources at the start, not only the setting, or effects would be
    // heard until the slider moved.
    for (float v : EffectVolumes(*s)) EXPECT_FLOAT_EQ(v, 0);
    ASSERT_TRUE(engine.StepUntil([&] { return s->MusicSource()->IsPlaying(); }, 10));
    EXPECT_FLOAT_EQ(s->MusicSource()->volume, 0.3f);
}

// ---------------------------------------------------------------- Menus

struct FadeCase {
    const char* name;
    float musicVolume;
    float menuLevel;  // after 0.5 s in a menu
    float playLevel;  // after 0.5 s back in play
};

class MenuFadeTest : public SoundManagerTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(MenuFadeTest, OpeningAMenuFadesToEightTenthsInHalfASecondAndClosingFadesBack) {
    Prefs::Instance().SetFloat("MusicVolume", GetParam().musicVolume);
    SoundManager* s = MakePlayingManager();
    SoundManager::GameIsInMenuMode();
    // The mode changes at once, while the volume takes half a second to follow.
    EXPECT_TRUE(SoundManager::IsInMenuMode());
    StepSeconds(0.25);
    EXPECT_LT(s->MusicSource()->volume, GetParam().musicVolume);
    EXPECT_GT(s->MusicSource()->volume, GetParam().menuLevel);
    // The checks fall at 0.25, 0.45 and 0.55 seconds. The volume must still be above the menu
    // level at the second and exactly on it at the third, which places the end of the fade near
    // 0.5.
    StepSeconds(0.2);
    EXPECT_GT(s->MusicSource()->volume, GetParam().menuLevel);
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(s->MusicSource()->volume, GetParam().menuLevel);

    SoundManager::GameIsInGameplayMode();
    StepSeconds(0.55);
    EXPECT_FLOAT_EQ(s->MusicSource()->volume, GetParam().playLevel);
    EXPECT_FALSE(SoundManager::MenuMode());
}

INSTANTIATE_TEST_SUITE_P(Levels, MenuFadeTest,
                         ::testing::Values(FadeCase{"Full", 1.0f, 0.8f, 1.0f}, FadeCase{"Half", 0.5f, 0.4f, 0.5f}),
                         [](const ::testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, WorldSoundsAreSilentInMenusButCashBurstsPlay) {
    MakePlayingManager();
    SoundManager::GameIsInMenuMode();
    SoundManager::PlayCashierKaChing({1, 0, 0});
    // Index 1 picks the second burst in the list, so the play is looked up under "sfx/burst1".
    SoundManager::PlayCashBurst({}, 1);
    EXPECT_TRUE(Audio::Get().PlaysOf("sfx/kaching").empty());
    EXPECT_EQ(Audio::Get().PlaysOf("sfx/burst1").size(), 1u);
}

// ---------------------------------------------------------------- Ads and pause

enum class SoundStep { Menu, CloseMenu, Ad, CloseAd, SfxOff };

struct SequenceCase {
    const char* name;
    std::vector<SoundStep> steps;
    // Level and pause are separate: an ad pauses the music but leaves its volume, so "AdInPlay"
    // expects 1.0 and paused.
    float musicLevel;
    bool musicPaused;
    float effectLevel;  // every effect source
};

class SoundSequenceTest : public SoundManagerTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(SoundSequenceTest, EndsWithTheLevelsOfTheLastState) {
    SoundManager* s = MakePlayingManager();
    // 0.6 is neither silence nor full volume, so effects that come back at the wrong level after
    // an ad are noticed.
    SoundManager::ChangeSfxVolumeTo(0.6f);
    for (SoundStep step : GetParam().steps) {
        switch (step) {
            case SoundStep::Menu: SoundManager::GameIsInMenuMode(); break;
            case SoundStep::CloseMenu: SoundManager::GameIsInGameplayMode(); break;
            case SoundStep::Ad: GameManager::PauseGame(); break;
            case SoundStep::CloseAd: GameManager::ResumeGame(); break;
            case SoundStep::SfxOff: SoundManager::SetSFXOn(false); break;
        }
        // Longer than the half-second fade, so each step starts from a settled level and the
        // checks see the final one.
        StepSeconds(0.6);
    }
    EXPECT_FLOAT_EQ(s->MusicSource()->volume, GetParam().musicLevel);
    EXPECT_EQ(s->MusicSource()->IsPaused(), GetParam().musicPaused);
    for (float v : EffectVolumes(*s)) EXPECT_FLOAT_EQ(v, GetParam().effectLevel);
}

INSTANTIATE_TEST_SUITE_P(
    States, SoundSequenceTest,
    ::testing::Values(
        SequenceCase{"AdInPlay", {SoundStep::Ad}, 1.0f, true, 0},
        SequenceCase{"AdInPlayClosed", {SoundStep::Ad, SoundStep::CloseAd}, 1.0f, false, 0.6f},
        SequenceCase{"MenuThenAd", {SoundStep::Menu, SoundStep::Ad}, 0.8f, true, 0},
        // Effects come back after an ad watched from a menu, before the menu closes.
        SequenceCase{"MenuThenAdThenCloseAd", {SoundStep::Menu, SoundStep::Ad, SoundStep::CloseAd}, 0.8f, false, 0.6f},
        SequenceCase{"MenuAdCloseAdCloseMenu",
                     {SoundStep::Menu, SoundStep::Ad, SoundStep::CloseAd, SoundStep::CloseMenu}, 1.0f, false, 0.6f},
        SequenceCase{"EffectsOffStayOffAfterAnAd", {SoundStep::SfxOff, SoundStep::Ad, SoundStep::CloseAd}, 1.0f, false, 0}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, AnAdPausesTheMusicWhereItIsAndTimeStandsStill) {
    SoundManager* s = MakePlayingManager();
    StepSeconds(1);
    GameManager::PauseGame();
    // Read after the pause, so it is the position that must hold through the three seconds below.
    const double at = s->MusicSource()->PlaybackTime();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    StepSeconds(3);
    EXPECT_DOUBLE_EQ(s->MusicSource()->PlaybackTime(), at);
    SoundManager::PlayTapSfx();
    // The tap is still played and recorded during an ad, only at a heard volume of 0. With effects
    // switched off no play is recorded at all.
    EXPECT_FLOAT_EQ(Audio::Get().PlaysOf("sfx/tap").back().heardVolume, 0);

    GameManager::ResumeGame();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(s->MusicSource()->IsPlaying());
    StepSeconds(1);
    EXPECT_NEAR(s->MusicSource()->PlaybackTime(), at + 1, 1e-6);
}

TEST_F(SoundManagerTest, ResumeDoesNotStartMusicThatWasNotPausedForTheAd) {
    SoundManager* s = MakePlayingManager();
    // Stopped before the ad, so the pause finds nothing playing and the resume must not start the
    // track.
    s->MusicSource()->Stop();
    GameManager::PauseGame();
    GameManager::ResumeGame();
    EXPECT_FALSE(s->MusicSource()->IsPlaying());
}

// ---------------------------------------------------------------- Effects

TEST_F(SoundManagerTest, TheEffectsSliderMutesEverySourceAtZeroAndRaisingItRestoresThem) {
    SoundManager* s = MakePlayingManager();
    SoundManager::ChangeSfxVolumeTo(0);
    for (float v : EffectVolumes(*s)) EXPECT_FLOAT_EQ(v, 0);
    SoundManager::ChangeSfxVolumeTo(0.7f);
    // The level is set on the sources again and not just stored, so the muting at 0 does not last.
    for (float v : EffectVolumes(*s)) EXPECT_FLOAT_EQ(v, 0.7f);
}

TEST_F(SoundManagerTest, EffectsAreHeardAtTheSliderTimesTheirOwnFactor) {
    MakePlayingManager();
    SoundManager::ChangeSfxVolumeTo(0.5f);
    SoundManager::PlayTapSfx();
    SoundManager::PlayCashierKaChing({2, 0, 3});
    auto tap = Audio::Get().PlaysOf("sfx/tap");
    auto kaching = Audio::Get().PlaysOf("sfx/kaching");
    ASSERT_EQ(tap.size(), 1u);
    ASSERT_EQ(kaching.size(), 1u);
    // The slider times the sound's own factor: 0.5 * 0.8 = 0.4 for the tap and 0.5 * 0.5 = 0.25
    // for the cashier.
    EXPECT_FLOAT_EQ(tap[0].volume, 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(kaching[0].volume, 0.5f * 0.5f);
    EXPECT_EQ(kaching[0].position, (Vec3{2, 0, 3}));
}

TEST_F(SoundManagerTest, EffectsOffPlayNothing) {
    MakePlayingManager();
    // Flips the setting, which is on at the start, so effects are off from here.
    SoundManager::ChangeSfxStatus();
    SoundManager::PlayTapSfx();
    SoundManager::PlayCashierKaChing({});
    SoundManager::PlayUnlockSfx({});
    EXPECT_TRUE(Audio::Get().PlaysOf("sfx/tap").empty());
    EXPECT_TRUE(Audio::Get().PlaysOf("sfx/kaching").empty());
    // The request is refused before loading starts, so the sound cannot turn up late once effects
    // are on again.
    EXPECT_FALSE(Assets::IsLoading("sfx/unlock"));
}

TEST_F(SoundManagerTest, WithEveryPositionalSourceBusyANewWorldSoundIsDropped) {
    MakePlayingManager();
    // Four requests in one frame meet three sources, so the fourth finds none free and is dropped
    // instead of cutting off another sound.
    for (int i = 0; i < 4; ++i) SoundManager::PlayCashierKaChing({static_cast<float>(i), 0, 0});
    EXPECT_EQ(Audio::Get().PlaysOf("sfx/kaching").size(), 3u);
    StepSeconds(0.25);  // the clips (0.2 s) have ended
    // The sources are free again, so this play is the fourth recorded. The dropped request was not
    // kept for later.
    SoundManager::PlayCashierKaChing({9, 0, 0});
    EXPECT_EQ(Audio::Get().PlaysOf("sfx/kaching").size(), 4u);
}

TEST_F(SoundManagerTest, CashBurstIndexesOutsideTheListPlayTheNearestEnd) {
    MakePlayingManager();
    // The list has indexes 0 to 2, so 7 plays the last burst and -1 the first.
    SoundManager::PlayCashBurst({}, 7);
    SoundManager::PlayCashBurst({}, -1);
    EXPECT_EQ(Audio::Get().PlaysOf("sfx/burst2").size(), 1u);
    EXPECT_EQ(Audio::Get().PlaysOf("sfx/burst0").size(), 1u);
    // An empty list has no nearest end to fall back on. The call must simply return, and the test
    // passes if it does.
    SoundManager::Instance()->cashBurstSFXList.clear();
    SoundManager::PlayCashBurst({}, 0);
}

// ---------------------------------------------------------------- Loaded by address

TEST_F(SoundManagerTest, AnUnlockSoundPlaysOnceLoadedAndRequestsDuringTheLoadAreDropped) {
    MakePlayingManager();
    SoundManager::PlayUnlockSfx({1, 0, 0});
    // The first request is still loading, so this one is dropped. The single play at {1, 0, 0}
    // below shows that it did not replace the first position either.
    SoundManager::PlayUnlockSfx({2, 0, 0});
    EXPECT_TRUE(Audio::Get().PlaysOf("sfx/unlock").empty());
    ASSERT_TRUE(engine.StepUntil([] { return !Audio::Get().PlaysOf("sfx/unlock").empty(); }, 10));
    auto plays = Audio::Get().PlaysOf("sfx/unlock");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].position, (Vec3{1, 0, 0}));

    // The clip is loaded by now, so the play is recorded within the call, without another step.
    SoundManager::PlayUnlockSfx({3, 0, 0});
    plays = Audio::Get().PlaysOf("sfx/unlock");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].position, (Vec3{3, 0, 0}));
}

TEST_F(SoundManagerTest, AFailedLoadIsLoggedWithItsStatus) {
    SoundManager* s = MakePlayingManager();
    // This address is not in the asset list written by SetUp, so its load has to fail.
    s->unlockAddressableSFX = {"sfx/missing"};
    Log::SetQuiet(true);
    // Lines kept from earlier would otherwise count in the search below.
    Log::ClearKept();
    SoundManager::PlayUnlockSfx({});
    StepSeconds(0.1);
    Log::SetQuiet(false);
    bool found = false;
    for (const auto& line : Log::KeptLines()) found = found || line.find("PlayUnlockSFX Failed") != std::string::npos;
    EXPECT_TRUE(found);
    Log::ClearKept();
}

TEST_F(SoundManagerTest, TheFactoryUpgradeSoundPlaysAtTheCurrentPlayer) {
    MakePlayingManager();
    engine.CreateObject("GameManager")->AddComponent<GameManager>();
    GameObject* player = engine.CreateObject("Player");
    // Far from the position passed in below, so the recorded play shows which of the two was used.
    player->transform.SetPosition({5, 0, 5});
    player->AddComponent<PlayerHumanController>();  // registers itself with the manager
    SoundManager::PlayFactoryUpgradeSfx({-1, 0, -1});
    ASSERT_TRUE(engine.StepUntil([] { return !Audio::Get().PlaysOf("sfx/factory").empty(); }, 10));
    EXPECT_EQ(Audio::Get().PlaysOf("sfx/factory")[0].position, (Vec3{5, 0, 5}));

    // After travel the old player is gone: the given position is used rather than a stale one.
    Destroy(player);
    // The clip stays loaded after the first play, so this one is recorded at once and can be
    // checked without stepping.
    SoundManager::PlayFactoryUpgradeSfx({-1, 0, -1});
    EXPECT_EQ(Audio::Get().PlaysOf("sfx/factory").back().position, (Vec3{-1, 0, -1}));
    // The manager instance is static, so it is cleared here for the tests that follow.
    GameManager::instance.Reset();
}

// ---------------------------------------------------------------- Singleton

TEST_F(SoundManagerTest, ADuplicateRemovesOnlyItsOwnComponent) {
    SoundManager* first = MakePlayingManager();
    GameObject* other = engine.CreateObject("LoadingSceneAgain");
    auto* keep = other->AddComponent<Camera>();
    // A handle can be asked whether its component still exists, which a plain pointer to a removed
    // component could not answer.
    Handle<SoundManager> duplicate(other->AddComponent<SoundManager>());
    engine.Step();
    EXPECT_FALSE(duplicate.IsAlive());
    // The camera shares the object with the duplicate. Removing the whole object instead of the
    // one component would take it away too.
    EXPECT_EQ(other->GetComponent<Camera>(), keep);
    EXPECT_EQ(SoundManager::Instance(), first);
}

}  // namespace
