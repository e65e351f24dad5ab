/*
 * Enters the listener in the audio system while it is enabled and takes it out on disable; the
 * static level and pause calls forward to that same system.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/Audio.h"

PLUMBURY_REGISTER_COMPONENT(AudioListener)

float AudioListener::Volume() { return Audio::Get().Volume(); }
void AudioListener::SetVolume(float volume) { Audio::Get().SetVolume(volume); }
bool AudioListener::IsPaused() { return Audio::Get().IsPaused(); }
void AudioListener::SetPaused(bool paused) { Audio::Get().SetPaused(paused); }

void AudioListener::OnEnable() { Audio::Get().Add(*this); }

void AudioListener::OnDisable() {
    if (auto* audio = Engine::Current().FindSystem<Audio>()) audio->Remove(*this);
}
