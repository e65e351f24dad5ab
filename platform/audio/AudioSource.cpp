/*
 * Keeps the clocks of one main voice and a list of one-shots. Play and PlayOneShot ask the audio
 * system for the clip's length and record the start there; Advance then adds frame time and drops
 * voices that reach their end. A single paused flag holds the main voice and the one-shots
 * together.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(AudioSource)

namespace {
// Slack for lengths reached by summing frame times.
constexpr double kEndSlack = 1e-6;
}  // namespace

void AudioSource::Fields(FieldVisitor& v) {
    v("clip", clip);
    v("loop", loop);
    v("volume", volume);
    v("pitch", pitch);
    v("spatialBlend", spatialBlend);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
    v("playOnAwake", playOnAwake);
    v("mute", mute);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource \"" + (gameObject().Name()) + "\": cannot play while disabled");
        return;
    }
    if (clip.Empty()) return;
    Audio& audio = Audio::Get();
    main_ = {clip.address, 0, audio.ClipLength(clip.address), 1, 0};
    mainPlaying_ = true;
    // The flag is shared, so starting the main clip also releases one-shots that were held.
    paused_ = false;
    main_.serial = audio.Record(*this, clip.address, false, 1);
}

void AudioSource::Pause() {
    // With nothing to hold, the flag stays clear; otherwise the next one-shot would start paused.
    if (mainPlaying_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    mainPlaying_ = false;
    main_ = {};
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::PlayOneShot(std::string_view clipAddress, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource \"" + gameObject().Name() + "\": cannot play a one-shot while disabled");
        return;
    }
    if (clipAddress.empty()) return;
    Audio& audio = Audio::Get();
    std::string address(clipAddress);
    Voice v{address, 0, audio.ClipLength(address), std::max(volumeScale, 0.0f), 0};
    v.serial = audio.Record(*this, address, true, v.volumeScale);
    oneShots_.push_back(std::move(v));
}

bool AudioSource::IsPlaying() const { return !paused_ && (mainPlaying_ || !oneShots_.empty()); }

void AudioSource::SetPlaybackTime(double seconds) {
    // Seeking to the full length is allowed; the next Advance that moves then ends the clip, or
    // wraps it to 0 when it loops.
    if (mainPlaying_) main_.time = std::clamp(seconds, 0.0, main_.length);
}

float AudioSource::HeardVolume() const {
    if (mute) return 0;
    auto* audio = Engine::HasCurrent() ? Engine::Current().FindSystem<Audio>() : nullptr;
    float level = MathF::Clamp01(volume) * (audio ? audio->Volume() : 1.0f);
    float blend = MathF::Clamp01(spatialBlend);
    AudioListener* listener = audio ? audio->Listener() : nullptr;
    if (blend > 0 && listener) {
        // Inverse-distance roll-off: full up to minDistance, min/d beyond, held from maxDistance on.
        float lo = std::max(minDistance, 1e-3f);
        // Raised to `lo` if set lower, since std::clamp needs its bounds in order.
        float hi = std::max(maxDistance, lo);
        float d = std::clamp(Vec3::Distance(transform().Position(), listener->transform().Position()), lo, hi);
        // With minDistance 2, distance 8 and blend 0.5 the roll-off is 0.25 and the factor 0.625.
        level *= MathF::Lerp(1.0f, lo / d, blend);
    }
    return level;
}

void AudioSource::Advance(double dt) {
    if (paused_ || dt <= 0) return;
    // A negative pitch counts as 0: sounds hold, they do not run backwards.
    double step = dt * std::max(pitch, 0.0f);
    if (mainPlaying_) {
        main_.time += step;
        if (main_.time + kEndSlack >= main_.length) {
            if (loop) {
                // The overshoot is kept: a 2 s clip that reaches 2.2 goes on from 0.2.
                main_.time = std::fmod(main_.time, main_.length);
                if (main_.time + kEndSlack >= main_.length) main_.time = 0;
            } else {
                mainPlaying_ = false;
                main_ = {};
            }
        }
    }
    for (Voice& v : oneShots_) v.time += step;
    std::erase_if(oneShots_, [](const Voice& v) { return v.time + kEndSlack >= v.length; });
}

void AudioSource::OnEnable() {
    Audio::Get().Add(*this);
    if (playOnAwake && !clip.Empty()) Play();
}

void AudioSource::OnDisable() {
    // Voices are dropped, not held, so enabling again resumes nothing.
    Stop();
    if (auto* audio = Engine::Current().FindSystem<Audio>()) audio->Remove(*this);
}
