/*
 * Keeps a flag on the cashier desk that says whether the player is inside the trigger around it;
 * entering and leaving pass the same test, so other carriers never change it.
 */
#include "game/people/PlayerRadarDetector.h"

#include "game/people/PlayerHumanController.h"
#include "game/stations/CashierController.h"
#include "platform/physics/Physics.h"

PLUMBURY_REGISTER_COMPONENT(PlayerRadarDetector)

void PlayerRadarDetector::Fields(FieldVisitor& v) { v("cashierInstance", cashierInstance); }

void PlayerRadarDetector::Awake() {
    if (!cashierInstance) cashierInstance = Handle<CashierController>(GetComponentInParent<CashierController>());
}

// The collider itself must be on the carrier layer, but the player component may sit on its object
// or on the object of its rigidbody, so a child collider counts too.
bool PlayerRadarDetector::IsPlayer(Collider& other) {
    if (other.gameObject().Layer() != kCarrierLayer) return false;
    if (other.gameObject().GetComponent<PlayerHumanController>()) return true;
    const Rigidbody* body = other.AttachedRigidbody();
    return body && body->gameObject().GetComponent<PlayerHumanController>();
}

void PlayerRadarDetector::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    if (CashierController* desk = cashierInstance.Get()) desk->isPlayerAroundTheSphereCollider = true;
}

void PlayerRadarDetector::OnTriggerExit(Collider& other) {
    if (!IsPlayer(other)) return;
    if (CashierController* desk = cashierInstance.Get()) desk->isPlayerAroundTheSphereCollider = false;
}
