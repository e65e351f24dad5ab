/*
 * Deactivates a menu's object without destroying it, ready for another showing.
 */
#include "game/hud/MenuController.h"

PLUMBURY_REGISTER_COMPONENT(MenuController)

void MenuController::HideMenuWithDelay(float) { gameObject().SetActive(false); }
