/*
 * Registers the mask component; its point test is inline in the class.
 */
#include "platform/ui/RectMask.h"

PLUMBURY_REGISTER_COMPONENT(RectMask)
