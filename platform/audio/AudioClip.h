#pragma once
// A sound named by its content address. Headless runs need only its length; the window synthesizes its
// samples from the tone described here.

#include <string>

#include "platform/core/Fields.h"

enum class AudioWaveform { Sine, Square, Triangle, Saw, Noise };
PLUMBURY_ENUM_NAMES(AudioWaveform, "Sine", "Square", "Triangle", "Saw", "Noise");

struct AudioClip {
    // Length given to addresses the catalogue does not know.
    static constexpr float kDefaultLength = 1.0f;

    std::string address;  // "sfx/tap", "music/mart"
    float length = kDefaultLength;  // seconds at pitch 1 [Limit: > 0]
    AudioWaveform waveform = AudioWaveform::Sine;
    float frequency = 440;     // Hz at the start
    float endFrequency = 440;  // Hz at the end; a sweep when it differs
    float gain = 1;            // loudness of the synthesized tone, 0 to 1

    void Fields(FieldVisitor& v);
};
