/*
 * Registers the spawn-point component with the engine; the header holds its logic.
 */
#include "game/offers/MatRVSpawnPoint.h"

PLUMBURY_REGISTER_COMPONENT(MatRVSpawnPoint)
