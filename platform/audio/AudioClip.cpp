/*
 * Passes the clip's fields by name to a visitor.
 */
#include "platform/audio/AudioClip.h"

void AudioClip::Fields(FieldVisitor& v) {
    v("address", address);
    v("length", length);
    v("waveform", waveform);
    v("frequency", frequency);
    v("endFrequency", endFrequency);
    v("gain", gain);
}
