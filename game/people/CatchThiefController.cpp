/*
 * A trigger volume that moves with a followed object and ends a chase at the first thief it
 * touches. It tells the player first and the thief second, then switches itself off.
 */
#include "game/people/CatchThiefController.h"

#include "game/mart/GameManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/people/ThiefCashAgentController.h"
#include "platform/physics/Physics.h"

PLUMBURY_REGISTER_COMPONENT(CatchThiefController)

void CatchThiefController::Fields(FieldVisitor& v) {
    v("playerInstance", playerInstance);
    v("followTransform", followTransform);
}

void CatchThiefController::Update() {
    if (const GameObject* follow = followTransform.Get()) transform().SetPosition(follow->transform.Position());
}

void CatchThiefController::OnTriggerEnter(Collider& other) {
    if (other.gameObject().Layer() != kThiefLayer) return;
    auto* thief = other.gameObject().GetComponent<ThiefCashAgentController>();
    // The touched collider may sit on another object than the thief's component, so its
    // rigidbody's object is tried next.
    if (!thief)
        if (Rigidbody* body = other.AttachedRigidbody()) thief = body->gameObject().GetComponent<ThiefCashAgentController>();
    if (!thief) return;
    PlayerHumanController* player = playerInstance.Get();
    if (!player)
        if (GameManager* gm = GameManager::instance.Get()) player = gm->playerHumanInstance.Get();
    if (!player) return;
    player->CaughtThief(thief->transform());
    thief->GotCaught(player->Chase().freezeThiefCaughtDuration, *player);
    // Ends both following and catching until something activates the object again.
    gameObject().SetActive(false);
}
