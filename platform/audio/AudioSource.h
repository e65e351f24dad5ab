#pragma once
// A place sounds come from: one main clip (music, a loop, a positional effect) plus any number of
// one-shots on top. Playback runs on unscaled time, so sound goes on at time scale 0; pausing is explicit
// (Pause, or AudioListener::SetPaused for everything). Every start is written to the play log (Audio.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

class AudioSource : public Component {
    PLUMBURY_COMPONENT(AudioSource, Component)
public:
    AssetAddress clip;          // the main clip
    bool loop = false;
    float volume = 1;           // 0 to 1
    float pitch = 1;            // playback rate; 0 holds the sound where it is [Limit: >= 0]
    float spatialBlend = 0;     // 0: heard the same everywhere; 1: fully by distance to the listener
    float minDistance = 1;      // full loudness up to here (world units) [Limit: > 0]
    float maxDistance = 500;    // no quieter beyond here [Limit: >= minDistance]
    bool playOnAwake = true;    // plays the main clip each time the source is enabled
    bool mute = false;

    void Fields(FieldVisitor& v) override;

    // The main clip. Play starts it from the beginning (again, if it plays); a disabled source does not
    // play (a warning). Stop also ends the one-shots; Pause holds them too.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Plays a clip once over whatever plays, at volume x volumeScale; `clip` is left as it is.
    void PlayOneShot(std::string_view clipAddress, float volumeScale = 1);
    void PlayOneShot(const AssetAddress& clipAddress, float volumeScale = 1) { PlayOneShot(clipAddress.address, volumeScale); }

    // The main clip or a one-shot is sounding (not paused, not ended).
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Seconds into the main clip; setting it moves a playing or paused clip.
    double PlaybackTime() const { return main_.time; }
    void SetPlaybackTime(double seconds);
    // Volume as heard: volume, mute, the listener's volume and distance (for spatial sources).
    float HeardVolume() const;

    // What the window plays from. The main voice exists while the main clip plays or is paused.
    struct Voice {
        std::string clip;
        double time = 0;    // seconds into the clip
        double length = 0;  // seconds of the clip
        float volumeScale = 1;
        uint64_t serial = 0;  // its play-log record
    };
    const Voice* MainVoice() const { return mainPlaying_ ? &main_ : nullptr; }
    const std::vector<Voice>& OneShots() const { return oneShots_; }

    // Moves playback on by `dt` seconds of unscaled time; the audio system calls it once a frame.
    void Advance(double dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool mainPlaying_ = false;
    bool paused_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};
