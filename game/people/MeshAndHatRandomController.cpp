/*
 * Dresses a character from templates placed under one hat slot. Awake picks the body mesh and the
 * ordinary hat, and TurnOnThiefHat later puts a second hat in the same slot and scales the two in
 * opposite directions. Both hat objects exist from then on.
 */
#include "game/people/MeshAndHatRandomController.h"

#include "platform/visuals/MeshRenderer.h"

PLUMBURY_REGISTER_COMPONENT(MeshAndHatRandomController)

void MeshAndHatRandomController::Fields(FieldVisitor& v) {
    v("meshList", meshList);
    v("hatList", hatList);
    v("thiefHat", thiefHat);
    v("skinnedMeshRenderer", skinnedMeshRenderer);
    v("hatSlotTransform", hatSlotTransform);
    v("currentHatTransform", currentHatTransform);
}

void MeshAndHatRandomController::Awake() {
    if (MeshRenderer* body = skinnedMeshRenderer.Get(); body && !meshList.empty())
        body->SetMesh(meshList[static_cast<size_t>(Random::Range(0, static_cast<int>(meshList.size())))]);
    GameObject* slot = hatSlotTransform.Get();
    // A hat handle that is already set means a hat has been given, so no second one is stacked in
    // the slot. The body mesh above is drawn regardless.
    if (hatList.empty() || !slot || currentHatTransform) return;
    const GameObject* pick = hatList[static_cast<size_t>(Random::Range(0, static_cast<int>(hatList.size())))].Get();
    if (!pick) return;
    GameObject* hat = Instantiate(*pick, &slot->transform);
    if (!hat) return;
    hat->transform.SetLocalPosition(Vec3::Zero());
    hat->transform.SetLocalScale({1, 1, 1});
    currentHatTransform = Handle<GameObject>(hat);
}

void MeshAndHatRandomController::TurnOnThiefHat() {
    GameObject* slot = hatSlotTransform.Get();
    const GameObject* original = thiefHat.Get();
    if (!slot || !original) return;
    GameObject* worn = thiefHatWorn_.Get();
    if (!worn) {
        worn = Instantiate(*original, &slot->transform);
        if (!worn) return;
        worn->transform.SetLocalPosition(Vec3::Zero());
        thiefHatWorn_ = Handle<GameObject>(worn);
    }
    worn->SetActive(true);
    // Growth starts from zero on a repeat call too, so the kept hat plays its entrance again.
    worn->transform.SetLocalScale(Vec3::Zero());
    Tween::Scale(worn->transform, 1.0f, kHatSwapSeconds);
    if (GameObject* current = currentHatTransform.Get()) Tween::Scale(current->transform, 0.0f, kHatSwapSeconds);
}
