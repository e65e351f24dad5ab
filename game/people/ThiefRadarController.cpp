/*
 * Turns and scales the arrow each frame toward the tracked thief, between StartTrackingThief and
 * the moment the object is disabled or the thief's handle no longer resolves.
 */
#include "game/people/ThiefRadarController.h"

#include <algorithm>
#include <cmath>

PLUMBURY_REGISTER_COMPONENT(ThiefRadarController)

void ThiefRadarController::Fields(FieldVisitor& v) { v("followTransform", followTransform); }

void ThiefRadarController::StartTrackingThief(Transform& inputTransform) {
    thiefTransform = Handle<GameObject>(&inputTransform.gameObject());
    shouldStartFollow = true;
}

void ThiefRadarController::OnDisable() {
    thiefTransform.Reset();
    shouldStartFollow = false;
}

void ThiefRadarController::Update() {
    const GameObject* thief = thiefTransform.Get();
    if (!shouldStartFollow || !thief) return;
    const Vec3 here = transform().Position();
    const Vec3 there = thief->transform.Position();
    distance = (there - here).Length();
    // Size follows distance up to a cap: 7.5 units gives scale 0.5, 30 units gives 1.
    const float s = std::min(distance / kFullSizeDistance, 1.0f);
    transform().SetLocalScale({s, s, s});
    // Straight above or below there is no horizontal direction to face, so the last heading stays.
    if (std::abs(there.x - here.x) > 1e-5f || std::abs(there.z - here.z) > 1e-5f)
        transform().LookAt(Vec3{there.x, here.y, there.z});
}
