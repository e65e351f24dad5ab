#pragma once
// The order car: made by the customer director at its car point, it backs in from 150 units behind (3 s),
// waits with its trunk (MatCar) while the order runs, and drives off (2 s) when the order is paid or
// expires, then destroys itself. Its lid opens while a player character stands by the trunk.
//
// Template: `carTransform` (the moving body, a child at local zero), `trunkTransform` (the lid), `MyMatCar`
// (the trunk mat, a child), optionally `carMeshList`/`trunkMeshList` (looks drawn at creation), an animator
// and navigation obstacles.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

class Animator;
class CustomerManager;
class MatCar;
class MeshRenderer;
class NavMeshObstacle;

class CarAgentController : public Component {
    PLUMBURY_COMPONENT(CarAgentController, Component)
public:
    static constexpr float kOutOfSight = -150;  // local z of the body before arrival and after departure
    static constexpr double kArrivalDuration = 3;
    static constexpr double kDepartureDuration = 2;
    static constexpr double kDepartureDelay = 0.5;
    static constexpr float kHighlightDelay = 1.5f;
    static constexpr float kLidOpenDegrees = -80;

    Handle<CustomerManager> _customerManagerInstance;
    Handle<GameObject> carTransform;
    std::vector<Handle<NavMeshObstacle>> navMeshObstacles;
    Handle<GameObject> trunkTransform;
    Handle<MatCar> MyMatCar;
    Vec3 originalTrunkRotation{};  // closed lid, Euler degrees
    std::vector<AssetAddress> carMeshList;    // parallel lists: body and lid of each look
    std::vector<AssetAddress> trunkMeshList;
    Handle<MeshRenderer> carSkinnedMR;
    Handle<MeshRenderer> trunkMeshFilter;
    bool isCarMoving = false;
    Handle<Animator> animator;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void ChangeSkin();
    void ResetMatCar();
    void HighlightCar();
    // Arrival: backs in to its place.
    void ReverseCar();
    // Departure: drives off and is destroyed.
    void MoveCar();
    void OrderExpired();
    void OpenTrunk();
    void CloseTrunk();
    void DemandMet() {}

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Transform& Body();
    bool leaving_ = false;
};
