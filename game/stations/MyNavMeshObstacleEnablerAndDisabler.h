#pragma once
// Hides a navigation-obstacle object while its own object is active, and shows it again when its own
// object goes inactive, so agents route around whichever of the two stands in the mart.

#include "platform/core/Engine.h"

class MyNavMeshObstacleEnablerAndDisabler : public Component {
    PLUMBURY_COMPONENT(MyNavMeshObstacleEnablerAndDisabler, Component)
public:
    Handle<GameObject> navMeshObstacleObj;  // editor-set

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    // Not while its own object is being destroyed: the mart is going away and the obstacle with it.
    void OnDisable() override;
};
