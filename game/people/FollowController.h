#pragma once
// Keeps the main camera's follow target over the player: each frame its object takes the player's x and z
// and keeps its own height.

#include "platform/core/Engine.h"

class FollowController : public Component {
    PLUMBURY_COMPONENT(FollowController, Component)
public:
    Handle<GameObject> playerTransform;  // editor-set: the player's object
    Vec3 pos;                            // working value

    void Fields(FieldVisitor& v) override;

protected:
    // After the player has moved for the frame and before the camera rig places the cameras.
    void LateUpdate() override;
};
