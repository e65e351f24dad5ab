#pragma once
// One hat of the catalogue under HatManager: its icon and mesh (both loaded on first need), its price and
// its unlock state in "Hat.es3".

#include "game/hud/CosmeticController.h"
#include "game/hud/CosmeticTypes.h"

class MeshRenderer;

class HatController : public CosmeticController {
    PLUMBURY_COMPONENT(HatController, CosmeticController)
public:
    static constexpr const char* kSaveFile = "Hat.es3";

    AssetAddress hatAddressableSprite;
    AssetAddress hatMeshAddressable;
    HatCostType hatCostType = HatCostType::IsUnlocked;
    HatName hatNameForPreference = HatName::HatEmpty;

    void Fields(FieldVisitor& v) override;

    bool OwnedByCatalogue() const override;
    const char* SaveFileName() const override { return kSaveFile; }
    int hatIndex() const { return index; }

    // The hat's mesh on `meshFilter`, at once when loaded, else when its load completes.
    void AssignHat(MeshRenderer& meshFilter);
    void UnlockHat() { Unlock(); }

    AssetOnDemand mesh;

protected:
    void Awake() override;
};
