#pragma once
// What the store floor asks of classes not built yet (the order car's trunk). Each interface is mixed into
// the class named in its comment beside that class's own base and goes when that class is built; until then
// store code reaches it by a cross-cast on the component (LinkOf in game/mart/MartLinks.h) and passes by a
// component that does not implement it.

#include "game/mart/MartLinks.h"
#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class MyObjectController;

// The order car's trunk (MatCar).
// Goes when the order car is built (issue 19).
class CarTrunkLink {
public:
    virtual ~CarTrunkLink() = default;
    // A good of this kind has landed in the trunk.
    virtual void AfterAnimToMatCustomerComplete(MyObjectType type) = 0;
};

// The component behind a link, for keeping it in a Handle; null when the link is no component.
template <class L>
Component* ComponentOfLink(L* link) {
    return link ? dynamic_cast<Component*>(link) : nullptr;
}
