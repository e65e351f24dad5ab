/*
 * Keeps the obstacle object in the opposite active state to its own object, through the enable and
 * disable callbacks.
 */
#include "game/stations/MyNavMeshObstacleEnablerAndDisabler.h"

PLUMBURY_REGISTER_COMPONENT(MyNavMeshObstacleEnablerAndDisabler)

void MyNavMeshObstacleEnablerAndDisabler::Fields(FieldVisitor& v) { v("navMeshObstacleObj", navMeshObstacleObj); }

void MyNavMeshObstacleEnablerAndDisabler::OnEnable() {
    if (GameObject* obstacle = navMeshObstacleObj.Get()) obstacle->SetActive(false);
}

void MyNavMeshObstacleEnablerAndDisabler::OnDisable() {
    if (gameObject().IsDestroyQueued()) return;
    GameObject* obstacle = navMeshObstacleObj.Get();
    // The obstacle can be queued for destruction on its own.
    if (obstacle && !obstacle->IsDestroyQueued()) obstacle->SetActive(true);
}
