/*
 * Opens a mono float device at 44100 Hz in the constructor and, on each Mix, synthesizes enough
 * samples from the Audio singleton's sources to refill SDL's queue. Mix reads each voice's clip,
 * time and volume from the engine but keeps the waveform phase itself, in phases_, so a tone
 * carries on across calls. A zero device_ marks a failed opening and turns Mix into a no-op.
 */
#include "app/window/AudioOut.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace {
constexpr int kRate = 44100;
constexpr double kQueueAhead = 0.08;  // seconds of sound kept queued: enough to ride out a slow frame
constexpr double kFade = 0.005;       // seconds of fade at both ends of a clip, against clicks
}  // namespace

AudioOut::AudioOut() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("no sound: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // Passing 0 for the allowed changes makes SDL convert from this exact format, so Mix can count
    // on kRate and mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Info(std::string("no sound device: ") + SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

AudioOut::~AudioOut() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOut::Mix(double dt) {
    if (device_ == 0) return;
    double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (sizeof(float) * kRate);
    // Tops the queue up to this frame plus kQueueAhead: with dt 0.02 and 0.05 s queued, 0.02 +
    // 0.08 - 0.05 = 0.05 s, about 2205 samples.
    int count = static_cast<int>(std::max(0.0, std::min(dt, 0.1) + kQueueAhead - queued) * kRate);
    if (count <= 0) return;
    std::vector<float> out(static_cast<size_t>(count), 0.0f);
    Audio& audio = Audio::Get();
    std::map<uint64_t, double> stillPlaying;
    if (!audio.IsPaused()) {
        for (AudioSource* source : audio.Sources()) {
            float heard = source->HeardVolume();
            std::vector<const AudioSource::Voice*> voices;
            if (const AudioSource::Voice* v = source->MainVoice()) voices.push_back(v);
            for (const AudioSource::Voice& v : source->OneShots()) voices.push_back(&v);
            for (const AudioSource::Voice* v : voices) {
                const AudioClip* clip = audio.FindClip(v->clip);
                if (!clip || heard * v->volumeScale <= 0) continue;
                double phase = phases_.count(v->serial) ? phases_[v->serial] : 0.0;
                float level = heard * v->volumeScale * clip->gain * audio.Volume();
                for (int i = 0; i < count; ++i) {
                    double t = std::fmod(v->time + static_cast<double>(i) / kRate, std::max(1e-3, v->length));
                    double f = clip->frequency + (clip->endFrequency - clip->frequency) * (t / std::max(1e-3, v->length));
                    // Summing cycles sample by sample keeps the wave unbroken while the sweep
                    // changes f.
                    phase += f / kRate;
                    double x = phase - std::floor(phase);
                    float s;
                    switch (clip->waveform) {
                        case AudioWaveform::Sine: s = static_cast<float>(std::sin(2 * M_PI * x)); break;
                        case AudioWaveform::Square: s = x < 0.5 ? 1.0f : -1.0f; break;
                        case AudioWaveform::Triangle: s = static_cast<float>(4 * std::fabs(x - 0.5) - 1); break;
                        case AudioWaveform::Saw: s = static_cast<float>(2 * x - 1); break;
                        default:
                            // Unsigned overflow simply wraps here; the top 24 bits are scaled to
                            // -1 up to just under 1.
                            noise_ = noise_ * 1664525u + 1013904223u;
                            s = static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;
                    }
                    double edge = std::min(t, v->length - t);
                    float envelope = edge < kFade ? static_cast<float>(std::max(0.0, edge) / kFade) : 1.0f;
                    // The factor 0.3 leaves headroom: three voices at full level reach 0.9 before
                    // the clamp.
                    out[static_cast<size_t>(i)] += s * level * envelope * 0.3f;
                }
                stillPlaying[v->serial] = phase - std::floor(phase);
            }
        }
    }
    // Swapping in the map of voices just mixed forgets ended ones; a pause forgets them all, while
    // silence is still queued.
    phases_.swap(stillPlaying);
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    SDL_QueueAudio(device_, out.data(), static_cast<Uint32>(out.size() * sizeof(float)));
}
