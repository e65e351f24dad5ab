/*
 * Registers the component; its two fields are visited inline in the header.
 */
#include "game/hud/UpgradeRequirement.h"

PLUMBURY_REGISTER_COMPONENT(UpgradeRequirement)
