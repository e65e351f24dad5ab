/*
 * Runs the chase from two events subscribed in Awake: "Thief" starts it and "ThiefEscaped" ends
 * it, while CaughtThief reaches the same closing method through a delayed call. The chase flag
 * lives on PlayerHumanController; it goes up as soon as a chase starts but comes down in the
 * callback that follows the net's shrinking. Stack slot and ring are restored in that callback
 * too, so the closing method returns before the player is back to normal.
 */
#include "game/people/PlayerThiefChase.h"

#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/people/CustomerManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/people/ThiefRadarController.h"
#include "platform/motion/Animation.h"
#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(PlayerThiefChase)

namespace {
void ShowObjectOf(const Handle<ThiefRadarController>& h, bool shown) {
    if (ThiefRadarController* c = h.Get()) c->gameObject().SetActive(shown);
}

// The trigger and bools a net chase plays, by name (looked up rarely).
constexpr const char* kRunningNetTrigger = "Running_Net";
constexpr const char* kCatchThiefTrigger = "CatchThief";
}  // namespace

void PlayerThiefChase::Fields(FieldVisitor& v) {
    v("thiefRadarInstance", thiefRadarInstance);
    v("netTransform", netTransform);
    v("dottedIndicatorObj", dottedIndicatorObj);
    v("freezeThiefCaughtDuration", freezeThiefCaughtDuration);
    v("distanceToThief", distanceToThief);
}

void PlayerThiefChase::RegisterMethods(MethodTable& t) {
    // The bound string must stay equal to the one CaughtThief passes to Invoke, which finds the
    // method by name.
    t.Bind("TurnOffChasingThiefMode", &PlayerThiefChase::TurnOffChasingThiefMode);
}

PlayerHumanController* PlayerThiefChase::Owner() const { return GetComponent<PlayerHumanController>(); }

void PlayerThiefChase::Awake() {
    if (GameObject* net = netTransform.Get()) net->transform.SetLocalScale(Vec3::Zero());
    if (GameObject* ring = dottedIndicatorObj.Get()) ring->SetActive(false);
    EventManager::StartListening("Thief", this, &PlayerThiefChase::RunningWithNetToCatchThief);
    EventManager::StartListening("ThiefEscaped", this, &PlayerThiefChase::TurnOffChasingThiefMode);
}

void PlayerThiefChase::RunningWithNetToCatchThief() {
    PlayerHumanController* player = Owner();
    if (!player) return;
    GameManager* gm = GameManager::instance.Get();
    const CustomerManager* director = gm ? gm->customerManagerInstance.Get() : nullptr;
    Transform* thief = director ? director->GetThief() : nullptr;
    if (ThiefRadarController* radar = thiefRadarInstance.Get(); radar && thief) radar->StartTrackingThief(*thief);
    ShowObjectOf(thiefRadarInstance, true);
    player->isChasingThiefMode = true;
    // The net's tween can outlast the player's object, so the callback holds a handle and does
    // nothing once that is gone.
    Handle<PlayerHumanController> owner(player);
    auto netOut = [owner] {
        if (PlayerHumanController* p = owner.Get()) {
            p->SetStackSlotHidden(true);
            p->CheckOnMax();
        }
    };
    if (GameObject* net = netTransform.Get()) {
        // A net still shrinking from the last chase would otherwise have two tweens writing its
        // scale.
        Tween::KillTweensOf(net->transform);
        Tween::Scale(net->transform, PlayerController::vectorOne, kNetDuration)->SetEase(Ease::OutBack)->OnComplete(netOut);
    } else {
        netOut();
    }
    if (Animator* a = player->animator.Get()) a->SetTrigger(kRunningNetTrigger);
    if (GameObject* ring = dottedIndicatorObj.Get()) ring->SetActive(true);
}

void PlayerThiefChase::CaughtThief(Transform& thiefTransform) {
    PlayerHumanController* player = Owner();
    if (!player) return;
    if (Animator* a = player->animator.Get()) a->SetTrigger(kCatchThiefTrigger);
    player->TakeAwayControlFor(freezeThiefCaughtDuration);
    player->FreezePlayer();
    // The closing call waits as long as the control is taken away, so the net starts to go away
    // when the freeze runs out.
    Invoke("TurnOffChasingThiefMode", freezeThiefCaughtDuration);
    const Vec3 here = transform().Position();
    const Vec3 thief = thiefTransform.Position();
    // The thief's point at the player's own height, so that turning and walking stay level.
    const Vec3 onFloor{thief.x, here.y, thief.z};
    const Vec3 toThief = onFloor - here;
    // Standing exactly on the thief's spot leaves no direction to look in.
    if (!(toThief == Vec3::Zero())) transform().LookAt(onFloor);
    const float distance = toThief.Length();
    // With 8 units to the thief and distanceToThief 5, the factor is (8 - 5) / 8 = 0.375: a walk
    // of 3 that ends 5 short. A thief nearer than 5 makes the factor negative, which moves the
    // player back to that distance. Distance 0 is kept out of the division.
    const Vec3 stop = distance > 0 ? here + toThief * ((distance - distanceToThief) / distance) : here;
    Tween::Move(transform(), stop, kCatchMoveDuration);
}

void PlayerThiefChase::TurnOffChasingThiefMode() {
    ShowObjectOf(thiefRadarInstance, false);
    Handle<PlayerThiefChase> self(this);
    auto netAway = [self] {
        PlayerThiefChase* chase = self.Get();
        PlayerHumanController* p = chase ? chase->Owner() : nullptr;
        if (!p) return;
        if (GameObject* ring = chase->dottedIndicatorObj.Get()) ring->SetActive(false);
        p->isChasingThiefMode = false;
        p->direction = Vec3::Zero();
        p->CheckOnMax();
        p->CheckAnimation(true);
        p->SetStackSlotHidden(false);
    };
    if (GameObject* net = netTransform.Get()) {
        Tween::KillTweensOf(net->transform);
        Tween::Scale(net->transform, Vec3::Zero(), kNetDuration)->OnComplete(netAway);
    } else {
        netAway();
    }
}
