#pragma once
// Plays what the engine's audio sources are playing through the sound card: each clip is a synthesized
// tone (waveform, frequency sweep, gain from the asset catalogue), mixed on the main thread each frame and
// queued a little ahead. Without a sound device the window runs silent.

#include <cstdint>
#include <map>

class AudioOut {
public:
    AudioOut();
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    bool IsOpen() const { return device_ != 0; }
    // Mixes and queues the sound of the frame that just ran (`dt` seconds).
    void Mix(double dt);

private:
    uint32_t device_ = 0;
    std::map<uint64_t, double> phases_;  // per playing voice (its play-log serial), in cycles
    uint32_t noise_ = 22222;
};
