#pragma once
// The arrow over the player that points at a fleeing thief during a chase: full size at 15 units or more,
// shrinking as the player closes in. Shown and hidden by activating its object; hiding it forgets the thief.

#include "platform/core/Engine.h"

class ThiefRadarController : public Component {
    PLUMBURY_COMPONENT(ThiefRadarController, Component)
public:
    static constexpr float kFullSizeDistance = 15;

    Handle<GameObject> followTransform;  // not read: the arrow is placed by its parent
    Handle<GameObject> thiefTransform;   // the thief tracked
    bool shouldStartFollow = false;
    float distance = 0;                  // last measured, world units

    void Fields(FieldVisitor& v) override;

    void StartTrackingThief(Transform& inputTransform);

protected:
    void Update() override;
    void OnDisable() override;
};
