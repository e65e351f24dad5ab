/*
 * Numbers the skin children, stores the worn skin in the preferences and dresses the player and
 * the HUD portrait with it. The stored value is the skin's SkinName, not its index, so reordering
 * the children does not change what is worn.
 */
#include "game/hud/SkinManager.h"

#include "game/hud/CanvasManager.h"
#include "game/hud/PlayerCustomisationController.h"
#include "game/mart/GameManager.h"
#include "game/mart/PersistentSingleton.h"
#include "platform/storage/Prefs.h"
#include "platform/visuals/MeshRenderer.h"

PLUMBURY_REGISTER_COMPONENT(SkinManager)

void SkinManager::Awake() {
    // A copy that fails the claim stops here with an empty list.
    if (!PersistentSingleton::Claim(instance, *this)) return;
    skinList_.clear();
    int i = 0;
    for (SkinController* skin : GetComponentsInChildren<SkinController>(true)) {
        // The index must equal the position in skinList_, since Skin looks skins up by position.
        skin->index = i++;
        skinList_.emplace_back(skin);
    }
    numberOfSkinUnlocked = Prefs::Instance().GetInt(kSkinsUnlockedPref, 0);
}

SkinController* SkinManager::Skin(int index) const {
    if (index < 0 || index >= static_cast<int>(skinList_.size())) return nullptr;
    return skinList_[static_cast<size_t>(index)].Get();
}

void SkinManager::SetPreferredSkin(int index) {
    if (SkinController* skin = Skin(index))
        Prefs::Instance().SetInt(kSkinPreferencePref, static_cast<int>(skin->skinNameForPreference));
}

int SkinManager::GetPreferredIndexSkin() const {
    const int name = Prefs::Instance().GetInt(kSkinPreferencePref, 0);
    // Stays 0, the first skin, when no name matches. The loop does not stop at a match, so if
    // entries 1 and 3 share the name, 3 is returned.
    int found = 0;
    for (size_t i = 0; i < skinList_.size(); ++i)
        if (const SkinController* s = skinList_[i].Get(); s && static_cast<int>(s->skinNameForPreference) == name)
            found = static_cast<int>(i);
    return found;
}

void SkinManager::AssignSkinPreference(MeshRenderer& skinnedMesh) {
    SkinController* skin = Skin(GetPreferredIndexSkin());
    if (!skin) return;
    // The body is dressed before the HUD is looked up, so a missing HUD or portrait costs just the
    // icon.
    skin->AssignSkin(skinnedMesh);
    GameManager* gm = GameManager::instance.Get();
    CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr;
    GameObject* portraitObj = hud ? hud->playerCustomisationInstance.Get() : nullptr;
    auto* portrait = portraitObj ? portraitObj->GetComponent<PlayerCustomisationController>() : nullptr;
    if (Image* img = portrait ? portrait->skinImage.Get() : nullptr) skin->AssignSprite(*img);
}
