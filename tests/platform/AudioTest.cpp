// Audio sources and the play log: what each start records, when a sound ends (length, pitch, loops, time
// scale, pauses), one-shots counting as playing, disabled sources, the clip catalogue and heard volume.

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearKept();
        Audio& audio = Audio::Get();
        audio.RegisterClip({"sfx/tap", 0.25f});
        audio.RegisterClip({"sfx/unlock", 1.0f});
        audio.RegisterClip({"music/mart", 2.0f});
        audio.ClearPlayLog();
    }
    void TearDown() override { Log::SetQuiet(false); }

    AudioSource* Make(const std::string& name, const std::string& clip = "", Vec3 position = {}) {
        GameObject* o = engine.CreateObject(name);
        o->transform.SetPosition(position);
        o->SetActive(false);
        AudioSource* s = o->AddComponent<AudioSource>();
        s->clip = {clip};
        s->playOnAwake = false;
        o->SetActive(true);
        return s;
    }
    // Frames until the source stops playing, up to `limit`.
    int FramesUntilSilent(AudioSource* s, int limit = 1000) {
        int n = 0;
        while (s->IsPlaying() && n < limit) {
            engine.Step();
            ++n;
        }
        return n;
    }

    Engine engine;
};

TEST_F(AudioTest, OneShotAndLoopAreLogged) {
    // Tests of the sound manager read the log, so each start must be there with what the game asked for.
    AudioSource* music = Make("SoundManager", "music/mart");
    music->loop = true;
    music->volume = 0.8f;
    music->Play();
    AudioSource* world = Make("Positional", "", {1, 2, 3});
    world->volume = 0.5f;
    world->PlayOneShot("sfx/unlock", 0.6f);

    const auto& log = Audio::Get().PlayLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].clip, "music/mart");
    EXPECT_EQ(log[0].source, "SoundManager");
    EXPECT_FALSE(log[0].oneShot);
    EXPECT_TRUE(log[0].loop);
    EXPECT_FLOAT_EQ(log[0].volume, 0.8f);
    EXPECT_EQ(log[1].clip, "sfx/unlock");
    EXPECT_EQ(log[1].source, "Positional");
    EXPECT_TRUE(log[1].oneShot);
    EXPECT_FLOAT_EQ(log[1].volume, 0.3f);
    EXPECT_EQ(log[1].position, Vec3(1, 2, 3));
    EXPECT_LT(log[0].serial, log[1].serial);
    EXPECT_TRUE(world->clip.Empty());  // a one-shot leaves the main clip alone

    // The loop is still going long after its length; the one-shot is over.
    engine.StepSeconds(5);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(world->IsPlaying());
    EXPECT_EQ(Audio::Get().PlaysOf("music/mart").size(), 1u);  // a loop is one start

    Audio::Get().ClearPlayLog();
    EXPECT_TRUE(Audio::Get().PlayLog().empty());
}

struct EndCase {
    const char* name;
    const char* clip;
    bool oneShot;
    float pitch;
    double timeScale;
    int frames;  // frames of 1/60 s until silent
};

class AudioEndTest : public AudioTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AudioEndTest, NonLoopingSoundEndsAfterItsLength) {
    // A positional source is reused once it stops playing, so it must stop when its clip ends, on
    // unscaled time (sound goes on while the game is paused by time scale) and at its pitch.
    const EndCase& k = GetParam();
    AudioSource* s = Make("Source", k.oneShot ? "" : k.clip);
    s->pitch = k.pitch;
    engine.SetTimeScale(k.timeScale);
    if (k.oneShot) s->PlayOneShot(k.clip);
    else s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(FramesUntilSilent(s), k.frames);
}

INSTANTIATE_TEST_SUITE_P(Clips, AudioEndTest,
                         ::testing::Values(EndCase{"MainClip", "sfx/unlock", false, 1, 1, 60},
                                           EndCase{"OneShot", "sfx/unlock", true, 1, 1, 60},
                                           EndCase{"ShortOneShot", "sfx/tap", true, 1, 1, 15},
                                           EndCase{"DoublePitch", "sfx/unlock", false, 2, 1, 30},
                                           EndCase{"TimeScaleZero", "sfx/unlock", false, 1, 0, 60},
                                           EndCase{"UnknownClipDefaultLength", "sfx/nowhere", true, 1, 1, 60}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(AudioTest, PauseHoldsAndUnPauseResumesWhereItStopped) {
    // Music paused for an ad must resume from the same point, not restart or run out while paused.
    AudioSource* music = Make("Music", "music/mart");
    music->Play();
    engine.StepSeconds(0.5);
    music->Pause();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->IsPaused());
    engine.StepSeconds(10);
    EXPECT_NEAR(music->PlaybackTime(), 0.5, 1e-6);
    music->UnPause();
    EXPECT_EQ(FramesUntilSilent(music), 90);
    EXPECT_EQ(Audio::Get().PlaysOf("music/mart").size(), 1u);
}

TEST_F(AudioTest, ListenerPauseHoldsEverySource) {
    // The global pause must hold every sound, and they must carry on afterwards.
    AudioSource* a = Make("A", "sfx/unlock");
    a->Play();
    AudioSource* b = Make("B");
    b->PlayOneShot("sfx/unlock");
    AudioListener::SetPaused(true);
    engine.StepSeconds(3);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    AudioListener::SetPaused(false);
    EXPECT_EQ(FramesUntilSilent(a), 60);
    EXPECT_FALSE(b->IsPlaying());
}

TEST_F(AudioTest, StopEndsOneShotsAndPlayRestarts) {
    // Stop must silence one-shots too, and Play on a playing source starts it again from the top.
    AudioSource* s = Make("S", "music/mart");
    s->Play();
    s->PlayOneShot("sfx/unlock");
    engine.StepSeconds(0.5);
    s->Play();
    EXPECT_EQ(s->PlaybackTime(), 0);
    EXPECT_EQ(s->OneShots().size(), 1u);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->OneShots().empty());
    EXPECT_EQ(s->MainVoice(), nullptr);
}

TEST_F(AudioTest, DisabledSourceDoesNotPlayAndDeactivationStops) {
    // A sound asked of a hidden source must not be logged as played, and hiding a source must silence it.
    AudioSource* s = Make("S", "sfx/unlock");
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot("sfx/tap");
    EXPECT_TRUE(Audio::Get().PlayLog().empty());
    EXPECT_EQ(Log::KeptLines().size(), 2u);

    s->SetEnabled(true);
    s->Play();
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysEachActivation) {
    // Sources set to play on awake must start when their object is activated, each time.
    GameObject* o = engine.CreateObject("Jingle");
    o->SetActive(false);
    AudioSource* s = o->AddComponent<AudioSource>();
    s->clip = {"sfx/tap"};
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(Audio::Get().PlaysOf("sfx/tap").size(), 2u);
}

TEST_F(AudioTest, HeardVolumeFollowsMuteListenerAndDistance) {
    // Muted, master-volume and far-away sounds must be heard quieter, and the log must say so.
    GameObject* ears = engine.CreateObject("Player");
    ears->AddComponent<AudioListener>();
    AudioSource* s = Make("S", "", {0, 0, 4});
    s->volume = 0.5f;
    EXPECT_FLOAT_EQ(s->HeardVolume(), 0.5f);  // 2D: distance does not matter
    s->spatialBlend = 1;
    EXPECT_FLOAT_EQ(s->HeardVolume(), 0.125f);  // min distance 1 over 4
    s->spatialBlend = 0.5f;
    EXPECT_FLOAT_EQ(s->HeardVolume(), 0.3125f);
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(s->HeardVolume(), 0.15625f);
    s->PlayOneShot("sfx/tap", 2);
    EXPECT_FLOAT_EQ(Audio::Get().PlayLog().back().heardVolume, 0.3125f);
    s->mute = true;
    EXPECT_EQ(s->HeardVolume(), 0);
}

TEST_F(AudioTest, CatalogueGivesLengthsAndReportsBadEntries) {
    // Clip lengths come from content; bad entries must be reported, unknown addresses warned about once.
    Audio& audio = Audio::Get();
    auto errors = audio.LoadClipCatalogue(R"([
        {"address": "sfx/coin", "length": 0.4, "waveform": "Square", "frequency": 880, "endFrequency": 1320},
        {"length": 2},
        {"address": "sfx/bad", "length": 0}
    ])");
    EXPECT_EQ(errors.size(), 2u);
    ASSERT_NE(audio.FindClip("sfx/coin"), nullptr);
    EXPECT_EQ(audio.FindClip("sfx/coin")->waveform, AudioWaveform::Square);
    EXPECT_DOUBLE_EQ(audio.ClipLength("sfx/coin"), 0.4f);
    EXPECT_DOUBLE_EQ(audio.ClipLength("sfx/bad"), AudioClip::kDefaultLength);
    EXPECT_TRUE(Log::KeptLines().empty());
    audio.ClipLength("sfx/missing");
    audio.ClipLength("sfx/missing");
    EXPECT_EQ(Log::KeptLines().size(), 1u);
    EXPECT_EQ(audio.LoadClipCatalogue("{}").size(), 1u);
}

}  // namespace
