/*
 * Rewrites this object's position from the player's x and z and its own y, and leaves it alone
 * while there is no player.
 */
#include "game/people/FollowController.h"

PLUMBURY_REGISTER_COMPONENT(FollowController)

void FollowController::Fields(FieldVisitor& v) { v("playerTransform", playerTransform); }

void FollowController::LateUpdate() {
    GameObject* player = playerTransform.Get();
    if (!player) return;
    const Vec3 target = player->transform.Position();
    pos = transform().Position();
    pos.x = target.x;
    pos.z = target.z;
    transform().SetPosition(pos);
}
