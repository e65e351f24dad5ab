/*
 * Walks a hired cashier from its spawn point to its desk and manages its saved hire and its
 * booster. Awake notes the placed pose, loads the record and switches an unhired object off;
 * ActivateObject later switches it on and saves. Start and the hire both lead to
 * StartWalkingToCashier, after which Update detects the standstill and a turning tween hands over
 * to ArriveAtCashier, which reports to the desk. A boost may begin at any of these stages, so a
 * desk reached during one is given the time left.
 */
#include "game/people/WorkerCashierController.h"

#include <algorithm>

#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/stations/CashierController.h"
#include "platform/core/Log.h"
#include "platform/motion/Animation.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/Navigation.h"
#include "platform/storage/SaveStore.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(WorkerCashierController)

struct WorkerCashierController::RecordView {
    // Limits the saved record to the hire flag, apart from the editor values in Fields. Loading
    // and saving share this visitor, so a renamed key would no longer match existing records.
    WorkerCashierController& owner;
    void Fields(FieldVisitor& v) { v("isUnlocked", owner.isUnlocked); }
};

namespace {
ProgressManager* Progress() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->progressManagerInstance.Get() : nullptr;
}
}  // namespace

void WorkerCashierController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("cashierInstance", cashierInstance);
    v("workerSpawnPointTransform", workerSpawnPointTransform);
    v("animator", animator);
    v("boostedPS", boostedPS);
}

// Invoke and CancelInvoke look these up by name, so each string must match the one used in the
// delayed calls below.
void WorkerCashierController::RegisterMethods(MethodTable& t) {
    t.Bind("SetJustStartedWalkingToFalse", &WorkerCashierController::SetJustStartedWalkingToFalse);
    t.Bind("PlayUnlockWorkerSFXWithDelay", &WorkerCashierController::PlayUnlockWorkerSFXWithDelay);
    t.Bind("ResumeNormalSpeed", &WorkerCashierController::ResumeNormalSpeed);
}

// ---------------------------------------------------------------- Creation, start and hire

void WorkerCashierController::Awake() {
    // Taken before anything moves the object, because MoveToSpawnPoint falls back to this pose
    // when no spawn point is set.
    placedPosition_ = transform().Position();
    placedRotation_ = transform().Rotation();
    _saveKeyName = GameManager::GetSaveKeyName(gameObject().Name());
    saveFileName = GameManager::GetFileSaveName();
    LoadData();
    _navMeshAgent = Handle<NavMeshAgent>(GetComponent<NavMeshAgent>());
    if (!_navMeshAgent) Log::Error("WorkerCashierController \"" + gameObject().Name() + "\": no NavMeshAgent");
    _triggerWorkingCashier = Animator::StringToHash("Working_Cashier");
    _triggerWalking = Animator::StringToHash("Walking");
    _triggerIdle = Animator::StringToHash("Idle");
    // Comes last so that the save key, the agent and the trigger hashes are already in place when
    // the hire switches the object on again.
    if (!isUnlocked) gameObject().SetActive(false);
}

void WorkerCashierController::Start() {
    SynchroniseSpeedAnimation();
    if (isUnlocked) MoveToSpawnPoint();
    StartWalkingToCashier();
}

void WorkerCashierController::ActivateObject(GameObject*, float) {
    // Placed switched off, it woke up not hired and switched off again: the hire switches it back on.
    gameObject().SetActive(true);
    isUnlocked = true;
    // A worker boost already running in the mart covers a new hire too, but only for its remaining
    // time.
    CheckIfCurrentlyBoosted();
    MoveToSpawnPoint();
    masterIsUnlocked = true;
    PlaySmokePuff();
    CancelInvoke("PlayUnlockWorkerSFXWithDelay");
    Invoke("PlayUnlockWorkerSFXWithDelay", kUnlockSoundDelay);
    SynchroniseSpeedAnimation();
    if (ProgressManager* pm = Progress()) pm->IncreaseNumberOfWorkerCashier();
    StartWalkingToCashier();
    SaveData();
}

void WorkerCashierController::MoveToSpawnPoint() {
    const GameObject* spawn = workerSpawnPointTransform.Get();
    // Drops the old route before the jump to the spawn point, so the agent does not pursue it from
    // there. Callers follow up with StartWalkingToCashier, which sets the destination anew.
    if (NavMeshAgent* agent = _navMeshAgent.Get()) agent->ResetPath();
    transform().SetPosition(spawn ? spawn->transform.Position() : placedPosition_);
    transform().SetRotation(spawn ? spawn->transform.Rotation() : placedRotation_);
}

void WorkerCashierController::PlaySmokePuff() {
    GameManager* gm = GameManager::instance.Get();
    ParticleSystem* smoke = gm ? gm->GetPooledParticleSystem(Particletype::Big) : nullptr;
    if (!smoke) return;
    smoke->transform().SetPosition(transform().Position());
    smoke->Play();
}

void WorkerCashierController::PlayUnlockWorkerSFXWithDelay() { SoundManager::PlayUnlockWorker(transform().Position()); }

void WorkerCashierController::SynchroniseSpeedAnimation() {
    Animator* a = animator.Get();
    const NavMeshAgent* agent = _navMeshAgent.Get();
    if (!a || !agent) return;
    // A held pose (speed 0) must not turn the multiplier into infinity.
    const float playback = a->speed > 0 ? a->speed : 1.0f;
    // Dividing by the playback speed avoids counting the booster twice. An agent speed of 11.5
    // gives 0.5; boosted, 23 / 23 / 2 is again 0.5, and the animator's own speed of 2 supplies the
    // doubling.
    a->SetFloat("PlayerSpeedMultiplier", agent->speed / kAnimationSpeedUnit / playback);
}

// ---------------------------------------------------------------- Walking to the desk

void WorkerCashierController::JustStartedWalking() {
    hasReachedDestination = false;
    justStartedWalking = true;
    // A restarted walk gets the full block. Without the cancel, a walk restarted after 1.5 seconds
    // would lose its protection 0.5 seconds later, through the first walk's call.
    CancelInvoke("SetJustStartedWalkingToFalse");
    Invoke("SetJustStartedWalkingToFalse", kWalkBlock);
}

void WorkerCashierController::SetJustStartedWalkingToFalse() { justStartedWalking = false; }

void WorkerCashierController::StartWalkingToCashier() {
    JustStartedWalking();
    _cashierState = CashierState::WalkingToCashier;
    CheckWalkingAnimation();
    NavMeshAgent* agent = _navMeshAgent.Get();
    CashierController* desk = cashierInstance.Get();
    if (!desk) ReportMissingReference("cashierInstance");
    if (!agent || !desk) return;
    // ArriveAtCashier leaves the agent stopped, so a new walk has to release it first.
    agent->isStopped = false;
    GameObject* slot = desk->cashierSlot.Get();
    // A desk without a serving slot is approached at its own position.
    agent->SetDestination(slot ? slot->transform.Position() : desk->transform().Position());
}

void WorkerCashierController::Update() {
    // An agent that has just been given a destination may still stand at zero velocity, which
    // would pass for arrival; the block set in JustStartedWalking covers that phase.
    if (hasReachedDestination || justStartedWalking) return;
    const NavMeshAgent* agent = _navMeshAgent.Get();
    if (!agent || !(agent->velocity() == Vec3::Zero())) return;
    // Set before the turn begins, so later frames return early and the tween is started once per
    // walk.
    hasReachedDestination = true;
    if (_cashierState != CashierState::WalkingToCashier) return;
    const CashierController* desk = cashierInstance.Get();
    if (!desk) return;
    // Upright: the point faced is at the cashier's own height.
    Vec3 facing = desk->transform().Position();
    facing.y = transform().Position().y;
    // The callback holds a handle rather than a raw pointer, since the cashier may be gone by the
    // time the turn ends.
    Handle<WorkerCashierController> self(this);
    Tween::LookAt(transform(), facing, kTurnDuration)->OnComplete([self] {
        if (WorkerCashierController* cashier = self.Get()) cashier->ArriveAtCashier();
    });
}

// Runs when the turn is finished, not when the walking stops, so IsAtCashier stays false while the
// cashier is still turning.
void WorkerCashierController::ArriveAtCashier() {
    CashierController* desk = cashierInstance.Get();
    if (!desk) return;
    desk->CashierWorkerIsHere(*this);
    _cashierState = CashierState::AtCashier;
    CheckIdleAnimation();
    if (NavMeshAgent* agent = _navMeshAgent.Get()) agent->isStopped = true;
    // A boost that started on the way is the desk's too, whatever the cash booster did meanwhile.
    if (isBoosterOn) desk->BoostProcessFor(static_cast<float>(boostEnd_ - Engine::Current().Time()));
}

void WorkerCashierController::CheckWalkingAnimation() {
    if (Animator* a = animator.Get()) a->SetTrigger(_triggerWalking);
}

void WorkerCashierController::CheckIdleAnimation() {
    if (Animator* a = animator.Get()) a->SetTrigger(_triggerIdle);
}

void WorkerCashierController::AnimateWorking() {
    if (Animator* a = animator.Get()) a->SetTrigger(_triggerWorkingCashier);
}

void WorkerCashierController::AnimateIdle() { CheckIdleAnimation(); }

// ---------------------------------------------------------------- Booster

void WorkerCashierController::CheckIfCurrentlyBoosted() {
    const ProgressManager* pm = Progress();
    if (const float left = pm ? pm->WorkerBoostRemaining() : 0; left > 0) BoostWorkingSpeed(left);
}

void WorkerCashierController::BoostWorkingSpeed(float duration) {
    const double now = Engine::Current().Time();
    // The normal speed is recorded on the first boost only. Recording it again during a boost
    // would store the doubled value: 10 becomes 20, and ResumeNormalSpeed would then restore 20.
    if (!isBoosterOn) {
        NavMeshAgent* agent = _navMeshAgent.Get();
        _speedBeforeBoost = agent ? agent->speed : 0;
        if (Animator* a = animator.Get()) a->speed = kBoostFactor;
        if (agent) agent->speed = _speedBeforeBoost * kBoostFactor;
        isBoosterOn = true;
        // Starts the end time from the present, so a fresh boost runs for exactly its own
        // duration.
        boostEnd_ = now;
        if (CashierController* desk = cashierInstance.Get()) desk->BoostProcessFor(duration);
        if (ParticleSystem* ps = boostedPS.Get()) ps->Play();
    }
    // A later boost moves the end, and a shorter one never cuts a longer one short.
    boostEnd_ = std::max(boostEnd_, now + std::max(duration, 0.0f));
    // The end call is rescheduled each time. A 30 second boost at time 100 ends at 130; a 10
    // second one at 110 would end at 120, so 130 stands and the call is set 20 seconds ahead.
    CancelInvoke("ResumeNormalSpeed");
    Invoke("ResumeNormalSpeed", static_cast<float>(boostEnd_ - now));
}

void WorkerCashierController::ResumeNormalSpeed() {
    // A call without a running boost must change nothing, because _speedBeforeBoost would be 0 or
    // out of date.
    if (!isBoosterOn) return;
    if (ParticleSystem* ps = boostedPS.Get()) ps->Stop();
    if (Animator* a = animator.Get()) a->speed = 1;
    if (NavMeshAgent* agent = _navMeshAgent.Get()) agent->speed = _speedBeforeBoost;
    isBoosterOn = false;
    if (CashierController* desk = cashierInstance.Get()) desk->ResumeToNormal();
}

// ---------------------------------------------------------------- Saving

void WorkerCashierController::LoadData() {
    if (!saveFileName.empty() && SaveStore::Instance().KeyExists(saveFileName, _saveKeyName)) {
        RecordView view{*this};
        (void)ProgressManager::LoadRecord(saveFileName, _saveKeyName, view);
    }
    // The base class flag mirrors the loaded hire. With no stored record, isUnlocked keeps the
    // value it had, false by default.
    masterIsUnlocked = isUnlocked;
}

void WorkerCashierController::SaveData() {
    if (saveFileName.empty()) return;
    RecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(saveFileName, _saveKeyName, view); !saved) Log::Error(saved.message);
}
