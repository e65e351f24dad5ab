/*
 * Relays an activation to the customer director reached through the game manager, ignoring both
 * arguments; a missing director is reported, a missing manager passes silently.
 */
#include "game/stations/ActivatePhoneOrder.h"

#include "game/mart/GameManager.h"
#include "game/people/CustomerManager.h"

PLUMBURY_REGISTER_COMPONENT(ActivatePhoneOrder)

void ActivatePhoneOrder::ActivateObject(GameObject*, float) {
    GameManager* gm = GameManager::instance.Get();
    if (CustomerManager* director = gm ? gm->customerManagerInstance.Get() : nullptr) director->IncreasePhoneOrder();
    else if (gm) gm->ReportMissingReference("customerManagerInstance");
}
