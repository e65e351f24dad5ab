/*
 * Small independent components for motion and triggers: endless turns and sways, a delayed pop-in
 * with particles, a follower, a canvas that vanishes, a target arrow and a fridge door sensor. The
 * looping ones save their starting pose in Start and let a tween compute later poses from it,
 * while the follower and the arrow work in Update. The sensor keeps a list of the colliders inside
 * it and calls the fridge's methods by name.
 */
#include "game/hud/Effects.h"

#include <algorithm>
#include <cmath>

#include "game/mart/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/motion/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(CoinIdleController)
PLUMBURY_REGISTER_COMPONENT(ModelPlayParticle)
PLUMBURY_REGISTER_COMPONENT(UpgradeTextAnim)
PLUMBURY_REGISTER_COMPONENT(WorldCanvasCPIOnly)
PLUMBURY_REGISTER_COMPONENT(Rotating)
PLUMBURY_REGISTER_COMPONENT(RotatingUI)
PLUMBURY_REGISTER_COMPONENT(Wiggle)
PLUMBURY_REGISTER_COMPONENT(PulsatingUI)
PLUMBURY_REGISTER_COMPONENT(ObjectiveRadarController)
PLUMBURY_REGISTER_COMPONENT(FridgeRadarController)

namespace {
// Carrier layers that open a fridge: the player and workers, customers, thieves.
constexpr int kCarrierLayer = 8;
constexpr int kCustomerLayer = 12;
constexpr int kThiefLayer = 15;
}  // namespace

// ================================================================ Coin

void CoinIdleController::Start() {
    const float top = transform().Position().y + 1;
    // Moves one unit up and, through Yoyo, back down the same way. The turn below touches rotation
    // alone, so the two tweens do not disturb each other.
    Tween::MoveY(transform(), top, kBobSeconds)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
    // Turns about the world's vertical whatever the coin's own tilt.
    const Quat start = transform().Rotation();
    Handle<GameObject> self(&gameObject());
    Tween::Float(0, 360, kTurnSeconds, [self, start](float deg) {
        // Multiplying the turn in front of the start rotation applies it in world space. Each step
        // is computed from the saved start, so no error builds up, and 360 equals 0, so the
        // restart shows no jump.
        if (GameObject* o = self.Get()) o->transform.SetRotation(Quat::Euler({0, deg, 0}) * start);
    })
        ->SetEase(Ease::Linear)
        ->SetLoops(-1, LoopType::Restart)
        ->SetTarget(transform());
}

// ================================================================ Model pop-in

void ModelPlayParticle::AnimateModelWithDelay(Particletype particleType, float delay) {
    // The scale is read on the first call only. A later call during a pop would read a shrunken or
    // zero scale and make that the new full size.
    if (!hasOriginalScale_) {
        originalScale_ = transform().LocalScale();
        hasOriginalScale_ = true;
    }
    // A running pop is ended first, or two tweens would drive the same scale. The model is then
    // zeroed at once, so it stays invisible during the delay.
    pop_.Kill();
    transform().SetLocalScale(Vec3::Zero());
    Handle<ModelPlayParticle> self(this);
    pop_ = Tween::Scale(transform(), originalScale_, kPopSeconds)
               ->SetEase(Ease::OutBack)
               ->SetDelay(delay)
               ->OnStart([self, particleType] {
                   ModelPlayParticle* m = self.Get();
                   GameManager* gm = GameManager::instance.Get();
                   if (!m || !gm || particleType == Particletype::None) return;
                   ParticleSystem* ps = gm->GetPooledParticleSystem(particleType);
                   if (!ps) return;
                   // The pooled system may still be playing for another model, so it is stopped
                   // before it is moved and started again here.
                   ps->Stop();
                   ps->transform().SetPosition(m->transform().Position());
                   ps->Play();
                   m->debugPS = Handle<ParticleSystem>(ps);
               });
}

// ================================================================ Following text

void UpgradeTextAnim::Awake() { animator = Handle<Animator>(GetComponent<Animator>()); }

void UpgradeTextAnim::Update() {
    // Without a target the text keeps its last position.
    if (GameObject* target = followTransform.Get()) transform().SetPosition(target->transform.Position());
}

// ================================================================ Vanishing canvas

void WorldCanvasCPIOnly::RegisterMethods(MethodTable& t) { t.Bind("DisableCanvas", &WorldCanvasCPIOnly::DisableCanvas); }

void WorldCanvasCPIOnly::Start() { Invoke("DisableCanvas", 1); }

// Hides the canvas by shrinking it to nothing; the object itself stays active.
void WorldCanvasCPIOnly::DisableCanvas() { transform().SetLocalScale(Vec3::Zero()); }

// ================================================================ Turns

void Rotating::Fields(FieldVisitor& v) {
    v("duration", duration);
    v("direction", direction);
}

void Rotating::Start() {
    const Quat start = transform().LocalRotation();
    const Vec3 axis = Axis();
    // The sign of direction sets the sense of the turn: -1 runs from 0 to -360.
    const float turn = static_cast<float>(direction) * 360.0f;
    Handle<GameObject> self(&gameObject());
    Tween::Float(0, turn, std::max(duration, 0.0f), [self, start, axis](float deg) {
        // Here the start rotation comes first, so the turn is about the object's own axes, unlike
        // the coin's.
        if (GameObject* o = self.Get()) o->transform.SetLocalRotation(start * Quat::Euler(axis * deg));
    })
        ->SetEase(Ease::Linear)
        ->SetLoops(-1, LoopType::Restart)
        ->SetTarget(transform());
}

void Wiggle::Fields(FieldVisitor& v) { v("duration", duration); }

void Wiggle::Start() {
    Vec3 euler = transform().LocalEulerAngles();
    // The tilt has to be applied before the start rotation is read, so it stays part of each pose.
    // The tween then sways from 0 to 20 degrees about the object's own vertical and back.
    euler.z -= 10;
    transform().SetLocalEulerAngles(euler);
    const Quat start = transform().LocalRotation();
    Handle<GameObject> self(&gameObject());
    Tween::Float(0, 20, duration, [self, start](float deg) {
        if (GameObject* o = self.Get()) o->transform.SetLocalRotation(start * Quat::Euler({0, deg, 0}));
    })
        ->SetEase(Ease::Linear)
        ->SetLoops(-1, LoopType::Yoyo)
        ->SetTarget(transform());
}

// ================================================================ Objective arrow

void ObjectiveRadarController::OnEnable() {
    // The target must be set before the arrow is activated, or it switches itself off again.
    // OnDisable drops the target, so each activation needs a new one.
    if (!lookAtTransform) gameObject().SetActive(false);
}

void ObjectiveRadarController::OnDisable() { lookAtTransform.Reset(); }

void ObjectiveRadarController::Update() {
    GameObject* target = lookAtTransform.Get();
    if (!target) return;
    const Vec3 here = transform().Position();
    const Vec3 there = target->transform.Position();
    distance = (there - here).Length();
    // The arrow shrinks as the target nears: at half of kFullSizeDistance the scale is 0.5, and
    // beyond that distance it stays at 1.
    const float s = std::min(distance / kFullSizeDistance, 1.0f);
    transform().SetLocalScale({s, s, s});
    // Directly above or below the target there is no level direction to face, so the last one is
    // kept. Using the arrow's own height keeps it from tipping up or down.
    if (std::abs(there.x - here.x) > 1e-5f || std::abs(there.z - here.z) > 1e-5f)
        transform().LookAt(Vec3{there.x, here.y, there.z});
}

// ================================================================ Fridge door

void FridgeRadarController::Fields(FieldVisitor& v) { v("shelfFridgeInstance", shelfFridgeInstance); }

bool FridgeRadarController::Counts(const Collider& other) {
    const int layer = other.gameObject().Layer();
    return layer == kCarrierLayer || layer == kCustomerLayer || layer == kThiefLayer;
}

// A collider destroyed or disabled inside the trigger may never report an exit. Dropping such
// entries before counting keeps them from holding the door open.
void FridgeRadarController::Prune() {
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [](const Handle<Collider>& h) {
                                     Collider* c = h.Get();
                                     return !c || !c->IsActiveAndEnabled();
                                 }),
                  inside_.end());
    numberOfPlayersOrCustomers = static_cast<int>(inside_.size());
}

void FridgeRadarController::Call(const char* method) {
    Component* fridge = shelfFridgeInstance.Get();
    if (!fridge) {
        Log::Error(Format("FridgeRadarController on {0}: shelfFridgeInstance is not set", gameObject().Name()));
        return;
    }
    // The method is looked up by its text name, so renaming it on the fridge ends in the log
    // message below and the door does not move.
    if (const MethodTable::Method* m = fridge->Methods().Find(method)) (*m)(*fridge);
    else Log::Error(Format("FridgeRadarController on {0}: the fridge has no {1}", gameObject().Name(), method));
}

void FridgeRadarController::OnTriggerEnter(Collider& other) {
    if (!Counts(other)) return;
    Prune();
    // The search keeps a collider that reports entry twice from being listed twice, which would
    // make the count too high.
    if (std::find(inside_.begin(), inside_.end(), Handle<Collider>(&other)) == inside_.end()) inside_.emplace_back(&other);
    numberOfPlayersOrCustomers = static_cast<int>(inside_.size());
    // The count is at least one here, so OpenDoor is called on each counted entry, also when the
    // door was opened for someone else.
    if (numberOfPlayersOrCustomers > 0) Call("OpenDoor");
}

void FridgeRadarController::OnTriggerExit(Collider& other) {
    if (!Counts(other)) return;
    inside_.erase(std::remove(inside_.begin(), inside_.end(), Handle<Collider>(&other)), inside_.end());
    Prune();
    // With two inside, the first exit leaves a count of 1 and the door stays open; the second
    // brings it to 0 and closes it.
    if (numberOfPlayersOrCustomers <= 0) Call("CloseDoor");
}
