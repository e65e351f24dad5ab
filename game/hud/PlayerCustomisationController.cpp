/*
 * Registers the portrait component, whose field binding sits in its class.
 */
#include "game/hud/PlayerCustomisationController.h"

PLUMBURY_REGISTER_COMPONENT(PlayerCustomisationController)
