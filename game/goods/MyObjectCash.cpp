/*
 * Runs a banknote knocked loose by a bump: it falls under physics, then flies back to the player.
 * GetDroppedFromBump prepares the body and collider, AddImpact throws the note and starts a timer,
 * and the timer or a ground contact triggers AutoCollectByPlayer, whichever comes first. The
 * collected_ flag lets only the first of them through until the next drop.
 */
#include "game/goods/MyObjectCash.h"

#include "game/mart/GameManager.h"
#include "game/people/PlayerHumanController.h"

PLUMBURY_REGISTER_COMPONENT(MyObjectCash)

namespace {
constexpr Vec3 kFallingSize{2, 1, 1};
constexpr Vec3 kCollectingSize{4, 2, 4};
constexpr float kPickUpBlock = 0.5f;
constexpr float kAutoCollectDelay = 0.5f;
}  // namespace

void MyObjectCash::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("myRigidBody", myRigidBody);
    v("myCollider", myCollider);
}

// Invoke and CancelInvoke refer to the method by this string, so the spelling must match in all
// places.
void MyObjectCash::RegisterMethods(MethodTable& t) { t.Bind("AutoCollectByPlayer", &MyObjectCash::AutoCollectByPlayer); }

void MyObjectCash::GetPickedUpByPlayer() {
    // Cleared so that a later collision no longer starts the automatic collection.
    isDroppedFromThief = false;
    TakeFromPlace();
}

void MyObjectCash::GetDroppedFromBump() {
    // An existing component is reused and one is added only if there is none, so repeated drops do
    // not pile up bodies or colliders.
    if (!myRigidBody) myRigidBody = Handle<Rigidbody>(GetComponent<Rigidbody>());
    if (!myRigidBody) myRigidBody = Handle<Rigidbody>(gameObject().AddComponent<Rigidbody>());
    if (!myCollider) myCollider = Handle<BoxCollider>(GetComponent<BoxCollider>());
    if (!myCollider) myCollider = Handle<BoxCollider>(gameObject().AddComponent<BoxCollider>());
    gameObject().SetLayer(kLooseGoodsLayer);
    BoxCollider& box = *myCollider;
    // Undoes what an earlier AutoCollectByPlayer left behind: a larger trigger box and a kinematic
    // body without gravity.
    box.size = kFallingSize;
    box.isTrigger = false;
    box.SetEnabled(true);
    Rigidbody& body = *myRigidBody;
    body.useGravity = true;
    body.isKinematic = false;
    collected_ = false;
    // Not to be taken while it still falls: the pick-up contact ignores picked-up goods until then.
    pickedUp = true;
    // A timer left from an earlier drop would cut this fall short. AddImpact sets the new one, so
    // it has to be called after this method.
    CancelInvoke("AutoCollectByPlayer");
    Invoke("SetPickUpFalse", kPickUpBlock);
    isDroppedFromThief = true;
}

void MyObjectCash::AddImpact(Vec3 impact) {
    if (Rigidbody* body = myRigidBody.Get()) {
        // Old motion is removed so that the impulse alone decides the throw.
        body->velocity = Vec3::Zero();
        body->AddForce(impact, ForceMode::Impulse);
    }
    // Scheduled even without a body, so a note that never touches the ground is still collected.
    Invoke("AutoCollectByPlayer", kAutoCollectDelay);
}

void MyObjectCash::AutoCollectByPlayer() {
    if (collected_) return;
    collected_ = true;
    CancelInvoke("AutoCollectByPlayer");
    if (BoxCollider* box = myCollider.Get()) {
        box->size = kCollectingSize;
        box->SetEnabled(true);
        box->isTrigger = true;
    }
    if (Rigidbody* body = myRigidBody.Get()) {
        // Gravity and physics are switched off so they do not pull against the flight to the
        // player.
        body->useGravity = false;
        body->isKinematic = true;
    }
    Tween::KillTweensOf(transform());
    // The player's own flight refuses picked-up notes; the contact block ends here.
    CancelInvoke("SetPickUpFalse");
    pickedUp = false;
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    if (PlayerHumanController* player = gm->playerHumanInstance.Get()) player->HumanPickUpCashFromThief(*this);
    else gm->ReportMissingReference("playerHumanInstance");
}

void MyObjectCash::OnCollisionEnter(const Collision& collision) {
    const int layer = collision.gameObject().Layer();
    // Notes that were not knocked loose ignore these contacts.
    if (isDroppedFromThief && (layer == kGroundLayer || layer == kCollectingBodyLayer)) AutoCollectByPlayer();
}
