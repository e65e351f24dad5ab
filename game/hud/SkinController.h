#pragma once
// One skin of the catalogue under SkinManager: a body mesh in another colour, held directly, and its icon;
// its unlock state lives in "Skin.es3".

#include "game/hud/CosmeticController.h"
#include "game/hud/CosmeticTypes.h"

class MeshRenderer;

class SkinController : public CosmeticController {
    PLUMBURY_COMPONENT(SkinController, CosmeticController)
public:
    static constexpr const char* kSaveFile = "Skin.es3";

    AssetAddress skinAddressableSprite;
    AssetAddress skinMesh;
    SkinCostType skinCostType = SkinCostType::IsUnlocked;
    SkinName skinNameForPreference = SkinName::SkinBlue;

    void Fields(FieldVisitor& v) override;

    bool OwnedByCatalogue() const override { return skinCostType == SkinCostType::OwnedFromStart; }
    const char* SaveFileName() const override { return kSaveFile; }
    int skinIndex() const { return index; }

    void AssignSkin(MeshRenderer& skinnedMesh);
    void UnlockSkin() { Unlock(); }

protected:
    void Awake() override;
};
