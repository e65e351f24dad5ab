/*
 * Registers the component and names its two parallel lists for field visitors.
 */
#include "game/mart/MartAddressable.h"

PLUMBURY_REGISTER_COMPONENT(MartAddressable)

void MartAddressable::Fields(FieldVisitor& v) {
    v("martObjectList", martObjectList);
    v("martSpriteAddressableList", martSpriteAddressableList);
}
