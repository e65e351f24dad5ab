/*
 * Registers the component; its behaviour comes entirely from MyMenuButton.
 */
#include "game/hud/HatMenuButton.h"

PLUMBURY_REGISTER_COMPONENT(HatMenuButton)
