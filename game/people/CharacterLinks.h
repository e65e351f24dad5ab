#pragma once
// What the characters ask of classes not built yet: the hat and skin managers. Each interface is mixed
// into the class named in its comment and goes when that class is built; until then the characters find it
// on the object that class registers with GameManager (LinkOf in game/mart/MartLinks.h) or on a handle set
// in the scene, and skip the call when nothing implements it.

#include "game/mart/MartLinks.h"
#include "platform/core/Engine.h"

// The hat and skin managers (HatManager, SkinManager), app-wide: they put the chosen hat or skin on the
// character's meshes.
// Goes when the hats and skins are built.
class HatPreferenceLink {
public:
    virtual ~HatPreferenceLink() = default;
    virtual void AssignHatPreference(GameObject& hatMesh) = 0;
};

// Goes when the hats and skins are built.
class SkinPreferenceLink {
public:
    virtual ~SkinPreferenceLink() = default;
    virtual void AssignSkinPreference(GameObject& skinnedMesh) = 0;
};
