#pragma once
// Stand-in for the device's haptic engine: what would have played is recorded, newest last. The player's
// vibration setting is the game's to apply; the switch here is the device's (no motor, or turned off).
// Main thread only.

#include <cstddef>
#include <deque>

enum class HapticPreset { LightImpact, MediumImpact, HeavyImpact, Selection, Success, Failure };

// One request to the haptic engine. Amplitude and frequency are 0 to 1 (clamped); duration in seconds.
struct HapticRecord {
    enum class Kind { Preset, Emphasis, Constant, Stop };
    Kind kind = Kind::Preset;
    HapticPreset preset = HapticPreset::LightImpact;  // Kind::Preset only
    float amplitude = 0;
    float frequency = 0;
    float duration = 0;  // Kind::Constant only
};

class Haptics {
public:
    static constexpr size_t kMaxKept = 10000;

    static Haptics& Instance();

    // Playing (nothing is recorded while disabled)
    void PlayPreset(HapticPreset preset);
    // One short pulse.
    void PlayEmphasis(float amplitude, float frequency);
    // A constant pattern for `durationSeconds` (negative counts as 0), until Stop.
    void PlayConstant(float amplitude, float frequency, float durationSeconds);
    void Stop();

    // Device switch
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }

    // Recorded requests
    const std::deque<HapticRecord>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    void Reset();

    static const char* PresetName(HapticPreset preset);

private:
    void Record(const HapticRecord& record);

    bool enabled_ = true;
    std::deque<HapticRecord> played_;
};
