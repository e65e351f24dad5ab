#pragma once
// The ears of the scene (on the player or the camera): spatial sources are heard by their distance to it.
// Also the global level and pause of all sound, as statics acting on the running engine.

#include "platform/core/Engine.h"

class AudioListener : public Component {
    PLUMBURY_COMPONENT(AudioListener, Component)
public:
    // Master level, 0 to 1, applied to every source.
    static float Volume();
    static void SetVolume(float volume);
    // Holds every source where it is (they still count as playing) until cleared.
    static bool IsPaused();
    static void SetPaused(bool paused);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
