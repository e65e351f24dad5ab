#pragma once
// What the store floor asks of classes built later, in this layer or above it (carriers, factories, shelves,
// the order car's trunk), which store code cannot name. Each interface is
// mixed into the class named in its comment beside that class's own base, and store code reaches it by a
// cross-cast on the component (LinkOf in game/mart/MartLinks.h); a component that does not implement it is
// passed by.

#include "game/mart/MartLinks.h"
#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class MyObjectController;

// A character that carries goods: the player and the hired workers (PlayerController).
class CarrierLink {
public:
    virtual ~CarrierLink() = default;
    // An item has landed on the stack: clears isPickingUpAnimating, so drop-off may go on.
    virtual void AfterPickUpAnim() = 0;
    // One cash note collected from a pile; one note is one unit of cash. Only the player counts it.
    virtual void AddCash(int amount) = 0;
};

// The player character's side of a thief's dropped cash (PlayerHumanController).
class PlayerCashLink {
public:
    virtual ~PlayerCashLink() = default;
    // The note flies to the player and is destroyed after its flight.
    virtual void HumanPickUpCashFromThief(MyObjectController& cash) = 0;
};

// The order car's trunk (MatCar).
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
