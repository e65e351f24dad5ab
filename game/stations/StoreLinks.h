#pragma once
// What the store floor asks of classes not built yet (cashier desks, customer baskets, the order car's
// trunk). Each interface is mixed into the class named in its comment beside that class's own base and goes
// when that class is built; until then store code reaches it by a cross-cast on the component (LinkOf in
// game/mart/MartLinks.h) and passes by a component that does not implement it.

#include "game/mart/MartLinks.h"
#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class MyObjectController;

// A customer's basket (MatCustomer).
// Goes when the customers are built (issue 14).
class BasketLink {
public:
    virtual ~BasketLink() = default;
    // The good for basket place `objectIndex` has landed.
    virtual void AfterAnimToMatCustomerComplete(int objectIndex) = 0;
    // The top good of the basket, or null when it is empty.
    virtual MyObjectController* GetObject() = 0;
    // The basket lets go of its top good, of this kind.
    virtual void ReduceInput(MyObjectType type) = 0;
};

// The order car's trunk (MatCar).
// Goes when the order car is built (issue 19).
class CarTrunkLink {
public:
    virtual ~CarTrunkLink() = default;
    // A good of this kind has landed in the trunk.
    virtual void AfterAnimToMatCustomerComplete(MyObjectType type) = 0;
};

// A cashier desk as its queue, cash pile and packing box see it (CashierController).
// Goes when the cashier desks are built (issue 14).
class CashierStationLink {
public:
    virtual ~CashierStationLink() = default;
    virtual bool IsCashierUnlocked() const = 0;
    // How full the desk's queue is, 0 to 1.
    virtual float GetCashierCapacity() const = 0;
    // One note left the desk's pile (collected or stolen).
    virtual void ReduceCashOnDesk() = 0;
    // The box holds the whole basket: close it and call the customer to take it.
    virtual void CloseBoxAndAskCustomerToPickUp() = 0;
};

// The component behind a link, for keeping it in a Handle; null when the link is no component.
template <class L>
Component* ComponentOfLink(L* link) {
    return link ? dynamic_cast<Component*>(link) : nullptr;
}
