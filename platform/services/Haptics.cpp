/*
 * Turns each play or stop call into a HapticRecord with cleaned-up values and passes it to Record,
 * the one place that checks the device switch and bounds the queue. Nothing is played.
 */
#include "platform/services/Haptics.h"

#include <algorithm>
#include <cmath>

namespace {
// Out-of-range and NaN inputs are what a caller's arithmetic produces by mistake; the motor only takes 0..1.
float Unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

Haptics& Haptics::Instance() {
    static Haptics instance;
    return instance;
}

const char* Haptics::PresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Failure: return "Failure";
    }
    return "LightImpact";
}

void Haptics::PlayPreset(HapticPreset preset) {
    HapticRecord r;
    r.kind = HapticRecord::Kind::Preset;
    r.preset = preset;
    Record(r);
}

void Haptics::PlayEmphasis(float amplitude, float frequency) {
    HapticRecord r;
    r.kind = HapticRecord::Kind::Emphasis;
    r.amplitude = Unit(amplitude);
    r.frequency = Unit(frequency);
    Record(r);
}

void Haptics::PlayConstant(float amplitude, float frequency, float durationSeconds) {
    HapticRecord r;
    r.kind = HapticRecord::Kind::Constant;
    r.amplitude = Unit(amplitude);
    r.frequency = Unit(frequency);
    // NaN is tested first because std::max would hand it back: its comparison with 0 is false. A
    // duration of -2 becomes 0; there is no upper limit.
    r.duration = std::isnan(durationSeconds) ? 0.0f : std::max(durationSeconds, 0.0f);
    Record(r);
}

// A stop is an entry of its own in the queue; the requests before it stay recorded.
void Haptics::Stop() {
    HapticRecord r;
    r.kind = HapticRecord::Kind::Stop;
    Record(r);
}

void Haptics::Reset() {
    enabled_ = true;
    played_.clear();
}

// Requests made while disabled are dropped, not held back for later. At kMaxKept the oldest record
// goes first.
void Haptics::Record(const HapticRecord& record) {
    if (!enabled_) return;
    if (played_.size() >= kMaxKept) played_.pop_front();
    played_.push_back(record);
}
