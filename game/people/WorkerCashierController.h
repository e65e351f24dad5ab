#pragma once
// A hired cashier: bought on an unlock mat, it walks from its spawn point to its desk's serving spot and from
// then on keeps that desk served, so customers pay without the player. It works while a box is packed and
// idles after each payment; the worker booster doubles its pace and triples its desk's packing. One hired
// cashier belongs to one desk. The hire is saved in the mart's station file; at every start a hired cashier
// walks from its spawn point to the desk again.

#include <string>

#include "game/mart/MasterController.h"

class Animator;
class CashierController;
class NavMeshAgent;
class ParticleSystem;

enum class CashierState { Idle, PickingUpCash, WalkingToCashier, AtCashier, WalkingToSafeBox, DroppingOffCash };

class WorkerCashierController : public MasterController {
    PLUMBURY_COMPONENT(WorkerCashierController, MasterController)
public:
    static constexpr float kWalkBlock = 2.0f;          // no arrival test this long after the walk starts
    static constexpr float kTurnDuration = 0.25f;      // turning to face the desk on arrival
    static constexpr float kUnlockSoundDelay = 1.75f;
    static constexpr float kBoostFactor = 2;           // walking and animation pace under the booster
    static constexpr float kAnimationSpeedUnit = 23;   // walking speed at which animations play at their pace

    // Editor-set
    Handle<CashierController> cashierInstance;  // its desk
    Handle<GameObject> workerSpawnPointTransform;  // where it appears when hired; where it was placed when unset
    Handle<Animator> animator;
    Handle<ParticleSystem> boostedPS;  // optional; plays while boosted

    // Saved
    bool isUnlocked = false;  // hired

    // State
    Handle<NavMeshAgent> _navMeshAgent;
    bool hasReachedDestination = false;
    bool justStartedWalking = false;
    std::string _saveKeyName;
    std::string saveFileName;
    float _speedBeforeBoost = 0;
    bool isBoosterOn = false;
    CashierState _cashierState = CashierState::Idle;
    int _triggerWorkingCashier = 0, _triggerWalking = 0, _triggerIdle = 0;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // MasterController: the hire.
    void ActivateObject(GameObject* theActivator, float anyDelay) override;

    // At the desk: it stands at the serving spot and the desk counts as served.
    bool IsAtCashier() const { return _cashierState == CashierState::AtCashier; }
    void StartWalkingToCashier();
    void MoveToSpawnPoint();

    // The worker booster. A boost started while one runs keeps the doubled pace and ends at the later end.
    void BoostWorkingSpeed(float duration);
    void ResumeNormalSpeed();
    void CheckIfCurrentlyBoosted();

    // The desk's checkout
    void AnimateWorking();
    void AnimateIdle();

    // Effects and walking helpers
    void PlaySmokePuff();
    void PlayUnlockWorkerSFXWithDelay();
    void JustStartedWalking();
    void SetJustStartedWalkingToFalse();
    void CheckWalkingAnimation();
    void CheckIdleAnimation();

    // Saving
    void SaveData();
    void LoadData();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct RecordView;
    void SynchroniseSpeedAnimation();
    void ArriveAtCashier();
    double boostEnd_ = 0;  // scaled time at which the running boost ends
    Vec3 placedPosition_;  // the spawn point when none is set
    Quat placedRotation_;
};
