/*
 * Registers the component; its fields are visited in the header.
 */
#include "game/hud/Requirement.h"

PLUMBURY_REGISTER_COMPONENT(Requirement)
