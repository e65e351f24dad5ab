/*
 * Supplies the hat-specific parts of a cosmetic: its two asset addresses, the rule for hats owned
 * without a purchase, and the loading of its mesh onto a renderer.
 */
#include "game/hud/HatController.h"

#include "platform/visuals/MeshRenderer.h"

PLUMBURY_REGISTER_COMPONENT(HatController)

void HatController::Fields(FieldVisitor& v) {
    CosmeticController::Fields(v);
    v("hatAddressableSprite", hatAddressableSprite);
    v("hatMeshAddressable", hatMeshAddressable);
    v("hatCostType", hatCostType);
    v("hatNameForPreference", hatNameForPreference);
}

void HatController::Awake() {
    // Both addresses are copied from the editor-set fields before the base Awake runs, so that it
    // already finds them in place.
    icon.address = hatAddressableSprite;
    icon.failurePrefix = "Addressable HatController ";
    mesh.address = hatMeshAddressable;
    CosmeticController::Awake();
}

bool HatController::OwnedByCatalogue() const {
    if (hatCostType == HatCostType::OwnedFromStart) return true;
    switch (hatNameForPreference) {
        // The event hats everyone has from the start.
        case HatName::HatFlower:
        case HatName::HatRabbit:
        case HatName::HatWitch:
        case HatName::HatSanta:
        case HatName::HatElf:
        case HatName::HatCNY:
        case HatName::HatHeart:
        case HatName::HatAnniv:
        case HatName::HatEasterBasket:
        case HatName::HatUncleSam:
            return true;
        default:
            return false;
    }
}

void HatController::AssignHat(MeshRenderer& meshFilter) {
    // The load may finish after the renderer is gone, so the callback keeps a handle and does
    // nothing once it is empty.
    Handle<MeshRenderer> target(&meshFilter);
    mesh.Request(
        [target](const AssetAddress& a) {
            if (MeshRenderer* r = target.Get()) r->SetMesh(a);
        },
        this);
}
