/*
 * Runs one visit of a thief that takes notes from a cashier's pile and flees with them. SetCashier
 * starts the first walk, Update notices an arrival by the agent standing still, and StealStep
 * takes notes one by one until the limit or an empty pile leads on to Escape. GotCaught breaks off
 * this path and schedules the rest by delays. Both paths meet in CompletedLoop, which reports the
 * result, shrinks the thief and hands over to EndVisit. thiefState decides which step may run, and
 * visitEnded_ keeps the ending from running twice.
 */
#include "game/people/ThiefCashAgentController.h"

#include <algorithm>

#include "game/people/MeshAndHatRandomController.h"
#include "game/goods/MyObjectCash.h"
#include "game/goods/MyObjectController.h"
#include "game/goods/MyObjectManager.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyObjectPool.h"
#include "game/people/CameraController.h"
#include "game/people/CustomerManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/CashierController.h"
#include "game/stations/MatCashOutputController.h"
#include "platform/core/Log.h"
#include "platform/motion/Animation.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/Navigation.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(ThiefCashAgentController)

void ThiefCashAgentController::Fields(FieldVisitor& v) {
    v("thiefState", thiefState);
    v("navMeshAgent", navMeshAgent);
    v("cashSlotTransform", cashSlotTransform);
    v("walkingSpeed", walkingSpeed);
    v("escapingSpeed", escapingSpeed);
    v("carryingLimit", carryingLimit);
    v("cashExplosionDelay", cashExplosionDelay);
    v("caughtAnimDelay", caughtAnimDelay);
    v("animator", animator);
    v("pickupRate", pickupRate);
    v("smokePuffPS", smokePuffPS);
    v("cwPrefab", cwPrefab);
    v("uiSlot", uiSlot);
    v("cashScatterForce", cashScatterForce);
    v("psCaught", psCaught);
    v("psRunaway", psRunaway);
}

// Invoke and CancelInvoke name a method by string, so a method that is to run after a delay needs
// an entry here with exactly the same spelling.
void ThiefCashAgentController::RegisterMethods(MethodTable& t) {
    t.Bind("SetJustStartedWalkingToFalse", &ThiefCashAgentController::SetJustStartedWalkingToFalse);
    t.Bind("Escape", &ThiefCashAgentController::Escape);
    t.Bind("PlayGotCaughtAnim", &ThiefCashAgentController::PlayGotCaughtAnim);
    t.Bind("ScatterCashAround", &ThiefCashAgentController::ScatterCashAround);
    t.Bind("CompletedLoop", &ThiefCashAgentController::CompletedLoop);
}

// ---------------------------------------------------------------- Creation

void ThiefCashAgentController::Awake() {
    if (!navMeshAgent) navMeshAgent = Handle<NavMeshAgent>(GetComponent<NavMeshAgent>());
    if (!animator) animator = Handle<Animator>(GetComponent<Animator>());
    if (NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->speed = walkingSpeed;
        if (Animator* a = animator.Get()) a->SetFloat("PlayerSpeedMultiplier", agent->speed / kAnimSpeedDivisor);
    }
}

void ThiefCashAgentController::Start() {
    GameManager* gm = GameManager::instance.Get();
    if (const GameObject* prefab = cwPrefab.Get()) {
        GameObject* holder = gm ? gm->matUICanvasHolderTransform.Get() : nullptr;
        // The bubble hangs under the canvas holder and not under the thief, so it does not move or
        // vanish with it: FollowBubble moves it every frame and OnDestroy removes it.
        GameObject* bubble = Instantiate(*prefab, holder ? &holder->transform : nullptr);
        cwCommUIInstance = Handle<GameObject>(bubble);
        if (const GameObject* slot = uiSlot.Get()) {
            bubble->transform.SetPosition(slot->transform.Position());
            bubble->transform.SetRotation(slot->transform.Rotation());
        }
    }
    PlaySmokePuff();
}

void ThiefCashAgentController::OnDestroy() {
    if (GameObject* bubble = cwCommUIInstance.Get()) Destroy(bubble);
}

CustomerManager* ThiefCashAgentController::Director() const {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->customerManagerInstance.Get() : nullptr;
}

// ---------------------------------------------------------------- Walking

void ThiefCashAgentController::SetCashier(CashierController& inputCashier) {
    cashierInstance = Handle<CashierController>(&inputCashier);
    const GameObject* slot = inputCashier.thiefSlot.Get();
    if (!slot) Log::Error("CashierController \"" + inputCashier.gameObject().Name() + "\": no thiefSlot");
    // A desk without a slot is still visited, at its own position.
    WalkTo(slot ? slot->transform.Position() : inputCashier.transform().Position(), walkingSpeed);
    thiefState = ThiefState::GoingToCashier;
}

// Serves both the way in and the way out. Clearing hasReachedDestination makes Update test for an
// arrival again, and the animation depends on whether notes are held at this moment.
void ThiefCashAgentController::WalkTo(Vec3 destination, float speed) {
    hasReachedDestination = false;
    if (NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->isStopped = false;
        agent->speed = speed;
        agent->SetDestination(destination);
        if (Animator* a = animator.Get()) a->SetFloat("PlayerSpeedMultiplier", agent->speed / kAnimSpeedDivisor);
    }
    justStartedWalking = true;
    // A call still pending from an earlier walk would end the grace of this one too soon.
    CancelInvoke("SetJustStartedWalkingToFalse");
    Invoke("SetJustStartedWalkingToFalse", kStartGrace);
    PlayWalking();
}

void ThiefCashAgentController::PlayWalking() {
    if (Animator* a = animator.Get()) a->SetTrigger(carryingCount > 0 ? "WalkingCarry" : "Walking");
}

void ThiefCashAgentController::PlayIdle() {
    if (Animator* a = animator.Get()) a->SetTrigger(carryingCount > 0 ? "IdleCarry" : "Idle");
}

void ThiefCashAgentController::PlaySmokePuff() {
    GameManager* gm = GameManager::instance.Get();
    ParticleSystem* smoke = gm ? gm->GetPooledParticleSystem(Particletype::Big) : nullptr;
    if (!smoke) return;
    smokePuffPS = Handle<ParticleSystem>(smoke);
    smoke->transform().SetPosition(transform().Position());
    // A pooled effect may still show particles from its last use, so it is emptied before it plays
    // here.
    smoke->Stop();
    smoke->Clear();
    smoke->Play();
}

void ThiefCashAgentController::FollowBubble() {
    GameObject* bubble = cwCommUIInstance.Get();
    const GameObject* slot = uiSlot.Get();
    if (bubble && slot) bubble->transform.SetPosition(slot->transform.Position());
}

// ---------------------------------------------------------------- Every frame

void ThiefCashAgentController::Update() {
    FollowBubble();
    // The bubble is moved before this return, so it stays with a caught or shrinking thief. From
    // here on only the delayed calls and the shrink tween carry the visit forward.
    if (thiefState == ThiefState::GotCaught || visitEnded_) return;
    if (!hasReachedDestination) {
        // The agent needs a moment to gather speed; without this grace its zero velocity at the
        // start would count as an arrival.
        if (justStartedWalking) return;
        const NavMeshAgent* agent = navMeshAgent.Get();
        const Vec3 v = agent ? agent->velocity() : Vec3::Zero();
        // Speeds are compared squared, which saves a root: a speed of 0.5 gives 0.25 here. A
        // missing agent has zero velocity and so counts as arrived once the grace is over.
        if (Vec3::Dot(v, v) > kStoppedSqrSpeed) return;
        hasReachedDestination = true;
        if (thiefState == ThiefState::GoingToCashier) {
            thiefState = ThiefState::StealingCash;
            PlayIdle();
            if (auto* looks = GetComponent<MeshAndHatRandomController>()) looks->TurnOnThiefHat();
            if (const CashierController* desk = cashierInstance.Get()) {
                const Vec3 d = desk->transform().Position();
                const Vec3 here = transform().Position();
                // A thief exactly at the desk's x and z has no direction to turn to. The target
                // below uses the thief's own height, so it turns without tilting.
                if (std::abs(d.x - here.x) > 1e-5f || std::abs(d.z - here.z) > 1e-5f)
                    Tween::LookAt(transform(), Vec3{d.x, here.y, d.z}, 0.5);
            }
        } else if (thiefState == ThiefState::Escaping) {
            PlayIdle();
            thiefState = ThiefState::SuccessfullyEscaped;
            CompletedLoop();
            return;
        }
    }
    if (thiefState != ThiefState::StealingCash) return;
    currentPickUpRate += Time::DeltaTime();
    if (currentPickUpRate < pickupRate) return;
    StealStep();
    // The surplus is dropped, not carried over: with a rate of 0.2, a frame that brings the timer
    // to 0.27 takes one note and the next wait is again a full 0.2.
    currentPickUpRate = 0;
}

// Takes one note or ends the stealing, and does both when the note fills the limit. With a limit
// of 3, the third call takes the last note and goes straight on to the escape; if the pile gives
// only two, the third call leaves with those. A missing desk or pile counts as empty, so the thief
// can leave with nothing.
void ThiefCashAgentController::StealStep() {
    CashierController* desk = cashierInstance.Get();
    MatCashOutputController* pile = desk ? desk->matCashOutputInstance.Get() : nullptr;
    MyObjectController* note = (pile && carryingCount < carryingLimit) ? pile->GetObject() : nullptr;
    if (note) {
        pile->RemoveLastObject();
        tempCashToSteal = Handle<MyObjectController>(note);
        note->gameObject().SetActive(true);
        note->GetPickedUpByPlayer();
        note->pickedUp = true;
        // A tween left on the note would keep moving it against the move into the thief's stack.
        Tween::KillTweensOf(note->transform());
        GameObject* slot = cashSlotTransform.Get();
        note->transform().SetParent(slot ? &slot->transform : &transform(), true);
        // The count before this note is its local height in the stack: 0 for the first, 1 for the
        // second. It must be read before the increment below.
        note->MoveLocallyForThief(note->transform().LocalScale(), Vec3{0, static_cast<float>(carryingCount), 0}, 0.15f);
        carryingObjectList.insert(carryingObjectList.begin(), Handle<MyObjectController>(note));
        ++carryingCount;
        // The first note changes the pose from Idle to IdleCarry; later ones keep that pose.
        if (carryingCount == 1) PlayIdle();
        if (carryingCount < carryingLimit) return;
    }
    thiefState = ThiefState::GettingReadyToEscape;
    GameManager* gm = GameManager::instance.Get();
    if (CameraController* rig = gm ? gm->cameraInstance.Get() : nullptr) rig->ImmediateHighlightFor(transform());
    Invoke("Escape", kEscapeDelay);
}

void ThiefCashAgentController::Escape() {
    // Only the wait after stealing may lead to the run, so a call arriving in another state, such
    // as after a catch, does nothing.
    if (thiefState != ThiefState::GettingReadyToEscape) return;
    if (ParticleSystem* ps = psRunaway.Get()) ps->Play();
    EventManager::TriggerEvent("Thief");
    thiefState = ThiefState::Escaping;
    CustomerManager* director = Director();
    Transform* exit = director ? director->GetThiefExitPoint(transform().Position()) : nullptr;
    // Without an exit the thief runs nowhere and counts as escaped where it stands.
    if (!exit) Log::Error("CustomerManager: no thiefExitPointList; the thief escapes where it stands");
    WalkTo(exit ? exit->Position() : transform().Position(), escapingSpeed);
}

// ---------------------------------------------------------------- Caught

void ThiefCashAgentController::GotCaught(float freezeDuration, PlayerHumanController& player) {
    // A second catch would schedule the scatter and the ending again, and a thief that got away or
    // is already shrinking can no longer be caught.
    if (thiefState == ThiefState::GotCaught || thiefState == ThiefState::SuccessfullyEscaped || visitEnded_) return;
    CancelInvoke("Escape");
    if (ParticleSystem* ps = psCaught.Get()) ps->Play();
    thiefState = ThiefState::GotCaught;
    if (NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->isStopped = true;
        agent->SetVelocity(Vec3::Zero());
    }
    Tween::Rotate(transform(), player.transform().Rotation(), 0.1);
    // The three delays all count from the catch, not from one another. With a freeze of 3 and a
    // scatter delay of 1 the visit ends after 2.5; with a freeze of 1 it ends after 1, not 0.5.
    Invoke("PlayGotCaughtAnim", caughtAnimDelay);
    Invoke("ScatterCashAround", cashExplosionDelay);
    // A freeze shorter than the scatter delay would end the visit before the loot is dropped.
    Invoke("CompletedLoop", std::max(freezeDuration - 0.5f, cashExplosionDelay));
}

void ThiefCashAgentController::PlayGotCaughtAnim() {
    if (Animator* a = animator.Get()) a->SetTrigger("GotCaught");
}

// Index 0 points along +X and each further index turns one fan step around the vertical axis, so
// the bills fly apart without any random choice.
Vec3 ThiefCashAgentController::ScatterDirection(int index) {
    return Quat::AngleAxis(static_cast<float>(index) * kFanStepDegrees, Vec3::Up()) * Vec3{1, 0, 0};
}

// Drops a new cash object for each carried entry, then gives the carried notes themselves back to
// the pool.
void ThiefCashAgentController::ScatterCashAround() {
    const MyObjectManager* catalogue = MyObjectManager::instance.Get();
    const MyObjectCash* prefab = catalogue ? catalogue->thiefObjectCash.Get() : nullptr;
    if (!prefab && !carryingObjectList.empty())
        Log::Error("MyObjectManager: no thiefObjectCash; the thief's loot cannot be dropped");
    for (size_t i = 0; i < carryingObjectList.size() && prefab; ++i) {
        const MyObjectController* bill = carryingObjectList[i].Get();
        // An entry whose note no longer exists is still dropped, from the thief's own position.
        const Vec3 at = bill ? bill->transform().Position() : transform().Position();
        GameObject* dropped = Instantiate(prefab->gameObject(), nullptr);
        dropped->transform.SetPosition(at);
        dropped->SetActive(true);
        auto* cash = dropped->GetComponent<MyObjectCash>();
        if (!cash) continue;
        cash->GetDroppedFromBump();
        cash->AddImpact(ScatterDirection(static_cast<int>(i)) * cashScatterForce);
    }
    // Without the prefab the notes stay in the list, and EndVisit returns them instead.
    if (prefab) {
        ReturnCarriedNotes();
        carryingCount = 0;
    }
}

// ---------------------------------------------------------------- The visit ends

void ThiefCashAgentController::CompletedLoop() {
    if (visitEnded_) return;
    visitEnded_ = true;
    CancelInvoke();
    // The argument is true for a caught thief and false for an escaped one, which is why Update
    // sets SuccessfullyEscaped before calling this.
    if (CustomerManager* director = Director()) director->ThiefExits(thiefState != ThiefState::SuccessfullyEscaped);
    Handle<ThiefCashAgentController> self(this);
    Tween::Scale(transform(), Vec3::Zero(), kShrinkDuration)->SetEase(Ease::InBack)->OnComplete([self] {
        // The thief may be gone before the shrink finishes, so the callback looks it up through
        // the handle and not through a raw pointer.
        if (ThiefCashAgentController* thief = self.Get()) thief->EndVisit();
    });
    if (GameObject* bubble = cwCommUIInstance.Get()) Tween::Scale(bubble->transform, Vec3::Zero(), kShrinkDuration);
}

void ThiefCashAgentController::EndVisit() {
    // Fired after a catch as well as after an escape; ThiefExits has already told the two apart.
    EventManager::TriggerEvent("ThiefEscaped");
    PlaySmokePuff();
    // An escaped thief's loot is gone from the desk, but its notes are the mart's pooled goods.
    ReturnCarriedNotes();
    carryingCount = 0;
    gameObject().SetActive(false);
    Destroy(&gameObject());
}

// Takes the notes out of the thief's hierarchy, so they must be returned before the thief is
// destroyed. The list is emptied, which makes a second call harmless, but carryingCount is left
// for the caller to reset.
void ThiefCashAgentController::ReturnCarriedNotes() {
    GameManager* gm = GameManager::instance.Get();
    MyObjectPool* pool = gm ? gm->itemPool.Get() : nullptr;
    for (const Handle<MyObjectController>& h : carryingObjectList) {
        MyObjectController* note = h.Get();
        if (!note) continue;
        Tween::KillTweensOf(note->transform());
        note->gameObject().SetActive(false);
        note->transform().SetParent(pool ? &pool->transform() : nullptr, true);
    }
    carryingObjectList.clear();
}
