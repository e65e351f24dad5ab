#pragma once
// One level of a multi-level shelf as the scenes describe it: its model, stock mat, customer places and
// worker place. Base of the fridge levels, which add doors; nothing in the game calls the door operations.

#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class MatShelfController;
class NavMeshObstacle;
class SlotShelfQueueController;

class ShelfLevelController : public Component {
    PLUMBURY_COMPONENT(ShelfLevelController, Component)
public:
    // Editor-set
    Handle<NavMeshObstacle> navMeshObstacle;
    int shelfLevel = 0;
    Handle<MatShelfController> matShelfInstance;
    Handle<GameObject> shelfModelTransform;
    Handle<GameObject> shelfMatForScalingTransform;
    Handle<GameObject> workerSlot;
    Particletype particleType = Particletype::Small;
    std::vector<Handle<SlotShelfQueueController>> shelfQueueList;

    void Fields(FieldVisitor& v) override;

    // Doors (a level without doors has none to move). Degrees about the vertical axis, seconds.
    virtual void OpenFridgeDoor(float openBy, float openDuration) {}
    virtual void CloseFridgeDoor(float delayBeforeClosing, float openDuration, float closeDuration) {}

protected:
    void Awake() override { OnExtraAwake(); }
    virtual void OnExtraAwake() {}
};
