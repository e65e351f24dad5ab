#pragma once
// The app-wide skin catalogue (one SkinController child per skin): the worn skin's preference and
// dressing the player. Lives from the loading scene for the whole run; a later copy removes itself.

#include <vector>

#include "game/hud/SkinController.h"
#include "platform/core/Engine.h"

class MeshRenderer;

class SkinManager : public Component {
    PLUMBURY_COMPONENT(SkinManager, Component)
public:
    static constexpr const char* kSkinPreferencePref = "SkinPreference";
    static constexpr const char* kSkinsUnlockedPref = "NumberOfSkinsUnlocked";

    static inline Handle<SkinManager> instance;

    int numberOfSkinUnlocked = 0;

    const std::vector<Handle<SkinController>>& skinList() const { return skinList_; }
    SkinController* Skin(int index) const;

    void SetPreferredSkin(int index);
    int GetPreferredIndexSkin() const;
    // The worn skin on `skinnedMesh` and its icon on the HUD portrait.
    void AssignSkinPreference(MeshRenderer& skinnedMesh);

protected:
    void Awake() override;

private:
    std::vector<Handle<SkinController>> skinList_;
};
