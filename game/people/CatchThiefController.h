#pragma once
// The net's trigger, on the object the player shows during a chase (its dotted ring): it stays on the
// followed transform and, touching a thief (layer 15), hands the catch to the player and the thief, then
// switches itself off until the next chase.

#include "platform/core/Engine.h"

class PlayerHumanController;

class CatchThiefController : public Component {
    PLUMBURY_COMPONENT(CatchThiefController, Component)
public:
    static constexpr int kThiefLayer = 15;

    Handle<PlayerHumanController> playerInstance;  // the mart's player when unset
    Handle<GameObject> followTransform;

    void Fields(FieldVisitor& v) override;

protected:
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
};
