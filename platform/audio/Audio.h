#pragma once
// Sound: clips by address, sources and the listener, and the log of what played. Game rules only start and
// stop sources; the window backend plays the same sources' voices, headless runs only keep the log.

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

// One start of a sound, as the game asked for it.
struct AudioPlayRecord {
    uint64_t serial = 0;  // 1, 2, ... in play order
    std::string clip;     // address
    std::string source;   // the source's object name
    bool oneShot = false;
    bool loop = false;
    float volume = 0;       // source volume x one-shot scale
    float heardVolume = 0;  // after mute, the listener's volume and distance
    float pitch = 1;
    float spatialBlend = 0;
    Vec3 position{};    // the source's world position when it started
    double time = 0;    // unscaled engine time when it started
};

// The sound state of one engine: clip catalogue, listener level and pause, registered sources and the
// play log. Made on first use; steps sources at the start of each frame by unscaled time, so a sound
// started during a frame counts its length from the next one.
class Audio : public EngineSystem {
public:
    // Records kept; older ones are dropped so long runs stay bounded.
    static constexpr size_t kLogCapacity = 4096;

    Audio();
    // The running engine's audio.
    static Audio& Get();

    // Clips: registered here, or described in the asset catalogue (content/assets.json, "audio") and taken
    // from there on first use.
    void RegisterClip(AudioClip clip);
    const AudioClip* FindClip(std::string_view address) const;
    // The registered length, or AudioClip::kDefaultLength (with one warning per unknown address).
    double ClipLength(std::string_view address);
    // A JSON array of clips (their fields); returns one line per bad entry.
    std::vector<std::string> LoadClipCatalogue(std::string_view json);

    // Listener-wide level and pause (AudioListener's statics)
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool IsPaused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    // The play log, oldest first.
    const std::deque<AudioPlayRecord>& PlayLog() const { return log_; }
    void ClearPlayLog() { log_.clear(); }
    // Records of one clip address, oldest first.
    std::vector<AudioPlayRecord> PlaysOf(std::string_view clip) const;

    // Sources and listeners, registered while enabled
    std::vector<AudioSource*> Sources() const;
    // The first enabled listener; none: spatial sources are heard at full level.
    AudioListener* Listener() const;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    // Writes a start to the log and returns its serial.
    uint64_t Record(const AudioSource& source, const std::string& clip, bool oneShot, float volumeScale);

    uint32_t Phases() const override { return PhaseBit(Phase::Input); }
    void Step(Phase phase, double scaledDt, double unscaledDt) override;

private:
    std::map<std::string, AudioClip, std::less<>> clips_;
    std::set<std::string, std::less<>> warnedUnknown_;
    float volume_ = 1;
    bool paused_ = false;
    std::deque<AudioPlayRecord> log_;
    uint64_t nextSerial_ = 1;
    std::vector<Handle<AudioSource>> sources_;
    std::vector<Handle<AudioListener>> listeners_;
};
