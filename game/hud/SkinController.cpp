/*
 * Hands a skin's icon address to the cosmetic base class and puts the skin's mesh on a body
 * renderer.
 */
#include "game/hud/SkinController.h"

#include "platform/visuals/MeshRenderer.h"

PLUMBURY_REGISTER_COMPONENT(SkinController)

void SkinController::Fields(FieldVisitor& v) {
    CosmeticController::Fields(v);
    v("skinAddressableSprite", skinAddressableSprite);
    v("skinMesh", skinMesh);
    v("skinCostType", skinCostType);
    v("skinNameForPreference", skinNameForPreference);
}

void SkinController::Awake() {
    // Filled in before the base Awake runs, so the address and failure text are already there for
    // it.
    icon.address = skinAddressableSprite;
    icon.failurePrefix = "Addressable SkinController ";
    CosmeticController::Awake();
}

void SkinController::AssignSkin(MeshRenderer& body) {
    // Without a mesh address the body keeps the mesh it has.
    if (!skinMesh.Empty()) body.SetMesh(skinMesh);
}
