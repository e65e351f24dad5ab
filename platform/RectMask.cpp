/*
 * Registers RectMask as a component type with the engine.
 */
#include "platform/RectMask.h"

PLUMBURY_REGISTER_COMPONENT(RectMask)
