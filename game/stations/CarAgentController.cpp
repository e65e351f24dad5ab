/*
 * Drives an order car in, lets its trunk open and close while it stands, and drives it away.
 * ReverseCar and MoveCar slide the body along its local z axis and signal the animator, while
 * isCarMoving tells Update to refresh the trunk and OpenTrunk to refuse. Awake links the car and
 * its MatCar both ways and picks a skin. Departure is final: MoveCar accepts one call, and its
 * tween ends by returning the goods and destroying the car.
 */
#include "game/stations/CarAgentController.h"

#include "game/mart/GameManager.h"
#include "game/people/CameraController.h"
#include "game/people/CustomerManager.h"
#include "game/stations/MatCar.h"
#include "platform/motion/Animation.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/Navigation.h"
#include "platform/visuals/MeshRenderer.h"

PLUMBURY_REGISTER_COMPONENT(CarAgentController)

void CarAgentController::Fields(FieldVisitor& v) {
    v("carTransform", carTransform);
    v("navMeshObstacles", navMeshObstacles);
    v("trunkTransform", trunkTransform);
    v("MyMatCar", MyMatCar);
    v("carMeshList", carMeshList);
    v("trunkMeshList", trunkMeshList);
    v("carSkinnedMR", carSkinnedMR);
    v("trunkMeshFilter", trunkMeshFilter);
    v("animator", animator);
}

// ReverseCar invokes this method by name, so the string here and there must stay the same.
void CarAgentController::RegisterMethods(MethodTable& t) { t.Bind("HighlightCar", &CarAgentController::HighlightCar); }

void CarAgentController::Awake() {
    // The lid's pose at creation counts as closed; CloseTrunk returns to it and OpenTrunk keeps
    // its y and z angles.
    if (const GameObject* lid = trunkTransform.Get()) originalTrunkRotation = lid->transform.LocalEulerAngles();
    GameManager* gm = GameManager::instance.Get();
    if (gm) _customerManagerInstance = gm->customerManagerInstance;
    if (!MyMatCar) MyMatCar = Handle<MatCar>(GetComponentInChildren<MatCar>(true));
    if (MatCar* trunk = MyMatCar.Get()) {
        trunk->CustomerManagerInstance = _customerManagerInstance;
        trunk->carAgentInstance = Handle<CarAgentController>(this);
    }
    if (Animator* a = animator.Get()) a->SetTrigger("Stop");
    ChangeSkin();
}

void CarAgentController::Start() {
    for (const Handle<NavMeshObstacle>& h : navMeshObstacles)
        if (NavMeshObstacle* obstacle = h.Get()) {
            obstacle->SetEnabled(false);
            obstacle->SetEnabled(true);
        }
}

Transform& CarAgentController::Body() {
    GameObject* body = carTransform.Get();
    return body ? body->transform : transform();
}

void CarAgentController::Update() {
    if (!isCarMoving) return;
    if (MatCar* trunk = MyMatCar.Get()) trunk->UpdateCWRequirement();
}

void CarAgentController::ChangeSkin() {
    if (carMeshList.empty()) return;
    const auto index = static_cast<size_t>(Random::Range(0, static_cast<int>(carMeshList.size())));
    if (MeshRenderer* body = carSkinnedMR.Get()) body->SetMesh(carMeshList[index]);
    // One index serves both lists, so entry 2 of the bodies goes with entry 2 of the lids. When
    // the lid list is shorter, the lid keeps the mesh it has.
    if (MeshRenderer* lid = trunkMeshFilter.Get(); lid && index < trunkMeshList.size()) lid->SetMesh(trunkMeshList[index]);
}

void CarAgentController::ResetMatCar() {
    if (MatCar* trunk = MyMatCar.Get()) trunk->ResetForNewUse();
}

void CarAgentController::HighlightCar() {
    GameManager* gm = GameManager::instance.Get();
    if (CameraController* rig = gm ? gm->cameraInstance.Get() : nullptr) rig->ImmediateHighlightFor(Body());
}

void CarAgentController::ReverseCar() {
    Invoke("HighlightCar", kHighlightDelay);
    Transform& body = Body();
    // The body is put out of sight before the tween starts, so the car slides in from there to
    // local z 0, its parking place.
    body.SetLocalPosition({0, 0, kOutOfSight});
    Tween::KillTweensOf(body);
    isCarMoving = true;
    if (Animator* a = animator.Get()) a->SetTrigger("MoveBackward");
    Handle<CarAgentController> self(this);
    Tween::LocalMoveZ(body, 0, kArrivalDuration)->SetEase(Ease::OutCirc)->OnComplete([self] {
        CarAgentController* car = self.Get();
        if (!car) return;
        if (Animator* a = car->animator.Get()) a->SetTrigger("Stop");
        car->isCarMoving = false;
        // Update stops refreshing once isCarMoving is false, so the trunk gets a last refresh at
        // the final position.
        if (MatCar* trunk = car->MyMatCar.Get()) trunk->UpdateCWRequirement();
    });
}

void CarAgentController::MoveCar() {
    // Leaving can be requested twice, for instance by an expiry after the car has begun to go; a
    // second pass would restart the departure tween.
    if (leaving_) return;
    leaving_ = true;
    CloseTrunk();
    // Set at once, although the tween waits for its delay, so OpenTrunk already refuses while the
    // car is about to go. CloseTrunk has no such test and works at any time.
    isCarMoving = true;
    Transform& body = Body();
    Tween::KillTweensOf(body);
    Handle<CarAgentController> self(this);
    Tween::LocalMoveZ(body, kOutOfSight, kDepartureDuration)
        ->SetDelay(kDepartureDelay)
        ->SetEase(Ease::InCirc)
        ->OnStart([self] {
            if (CarAgentController* car = self.Get())
                if (Animator* a = car->animator.Get()) a->SetTrigger("MoveForward");
        })
        ->OnComplete([self] {
            CarAgentController* car = self.Get();
            if (!car) return;
            car->isCarMoving = false;
            // Goods are handed back before the car is destroyed, while the trunk can still be
            // reached.
            if (MatCar* trunk = car->MyMatCar.Get()) trunk->ReturnTrunkGoods();
            Destroy(&car->gameObject());
        });
}

void CarAgentController::OrderExpired() {
    // The trunk's object goes off first, so it is inactive during the whole departure.
    if (MatCar* trunk = MyMatCar.Get()) trunk->gameObject().SetActive(false);
    MoveCar();
}

void CarAgentController::OpenTrunk() {
    if (isCarMoving) return;
    GameObject* lid = trunkTransform.Get();
    if (!lid) return;
    // A close may still be waiting out its 0.1 second delay; left alive, it would shut the lid
    // again after this opening.
    Tween::KillTweensOf(lid->transform);
    Tween::LocalRotate(lid->transform, Vec3{kLidOpenDegrees, originalTrunkRotation.y, originalTrunkRotation.z}, 0.25)
        ->SetEase(Ease::OutQuart);
}

void CarAgentController::CloseTrunk() {
    GameObject* lid = trunkTransform.Get();
    if (!lid) return;
    Tween::KillTweensOf(lid->transform);
    Tween::LocalRotate(lid->transform, originalTrunkRotation, 0.5)->SetDelay(0.1)->SetEase(Ease::InQuart);
}
