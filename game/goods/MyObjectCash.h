#pragma once
// A cash note a thief drops when the player bumps into it: it falls under physics, may be picked up half a
// second after the drop, and flies to the player by itself on touching the ground or half a second after
// its push, whichever comes first.

#include "platform/physics/Physics.h"
#include "game/goods/MyObjectController.h"

class MyObjectCash : public MyObjectController {
    PLUMBURY_COMPONENT(MyObjectCash, MyObjectController)
public:
    // Added on the first drop when the template has none.
    Handle<Rigidbody> myRigidBody;
    Handle<BoxCollider> myCollider;

    static constexpr int kLooseGoodsLayer = 9;
    static constexpr int kGroundLayer = 0;
    static constexpr int kCollectingBodyLayer = 16;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Pick-up without removing any component.
    void GetPickedUpByPlayer() override;

    // The thief's burst (the thief calls these in this order for each note)
    // A solid body under gravity on the loose-goods layer; not to be picked up for 0.5 s.
    void GetDroppedFromBump();
    // Velocity cleared, then `impact` as an impulse; collected 0.5 s later if it has not landed by then.
    void AddImpact(Vec3 impact);
    // A trigger that no longer falls, handed to the player. Runs once per drop: landing and the timer
    // both ask for it, and the player must be credited once.
    void AutoCollectByPlayer();

protected:
    void OnCollisionEnter(const Collision& collision) override;

private:
    bool collected_ = false;
};
