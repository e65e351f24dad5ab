/*
 * Turns each activation into one IncreaseTheNumberOfThief call on the mart's customer manager,
 * ignoring both arguments; a missing manager is reported, a missing GameManager passes silently.
 */
#include "game/people/ActivateThief.h"

#include "game/mart/GameManager.h"
#include "game/people/CustomerManager.h"

PLUMBURY_REGISTER_COMPONENT(ActivateThief)

void ActivateThief::ActivateObject(GameObject*, float) {
    GameManager* gm = GameManager::instance.Get();
    if (CustomerManager* director = gm ? gm->customerManagerInstance.Get() : nullptr) director->IncreaseTheNumberOfThief();
    else if (gm) gm->ReportMissingReference("customerManagerInstance");
}
