#pragma once
// A thief: walks from its spawn place to a cashier desk, takes the notes of the desk's cash pile one at a
// time (at most carryingLimit), is shown by the camera and runs for the nearest thief exit. Caught by the
// player's net it drops its loot as loose notes that fly to the player; reaching the exit it keeps them.
// Either way the visit ends: the director is told, "ThiefEscaped" fires and the thief is destroyed, its
// notes going back to the goods pool. Made by the customer director (CustomerManager.SpawnNewThief).
//
// Template: a navigation agent, a collider on the thief layer (15) for the net, `cashSlotTransform` (the
// stolen stack's parent) and optionally `uiSlot` with `cwPrefab` (the bubble over its head), an animator and
// the two particle effects.

#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

class Animator;
class CashierController;
class CustomerManager;
class MyObjectController;
class NavMeshAgent;
class ParticleSystem;
class PlayerHumanController;

enum class ThiefState { JustBorn, StealingCash, GoingToCashier, Escaping, GettingReadyToEscape, GotCaught, SuccessfullyEscaped };
PLUMBURY_ENUM_NAMES(ThiefState, "JustBorn", "StealingCash", "GoingToCashier", "Escaping", "GettingReadyToEscape",
                    "GotCaught", "SuccessfullyEscaped");

class ThiefCashAgentController : public Component {
    PLUMBURY_COMPONENT(ThiefCashAgentController, Component)
public:
    static constexpr int kThiefLayer = 15;
    static constexpr float kStartGrace = 1;           // seconds without arrival tests after a new destination
    static constexpr float kStoppedSqrSpeed = 0.5f;   // arrived at or under this squared speed
    static constexpr float kEscapeDelay = 2;          // seconds from the last note to the run
    static constexpr float kFanStepDegrees = 36;      // between two scattered notes
    static constexpr double kShrinkDuration = 0.5;
    static constexpr float kAnimSpeedDivisor = 23;

    // State and editor-set values, in the order the thief declares them
    ThiefState thiefState = ThiefState::JustBorn;
    Handle<CashierController> cashierInstance;
    Handle<NavMeshAgent> navMeshAgent;  // its own object's when unset
    bool justStartedWalking = false;
    Handle<GameObject> cashSlotTransform;
    int carryingCount = 0;
    float walkingSpeed = 10;
    float escapingSpeed = 15;
    int carryingLimit = 20;
    float cashExplosionDelay = 0.5f;  // seconds from the catch to the scatter
    float caughtAnimDelay = 0.4f;     // seconds from the catch to the caught animation
    Handle<Animator> animator;
    bool hasReachedDestination = false;
    std::vector<Handle<MyObjectController>> carryingObjectList;  // index 0 is the top of the stack
    float pickupRate = 0.2f;  // seconds between two notes
    float currentPickUpRate = 0;
    Handle<ParticleSystem> smokePuffPS;
    Handle<GameObject> cwPrefab;  // the bubble template
    Handle<GameObject> cwCommUIInstance;
    Handle<GameObject> uiSlot;
    float cashScatterForce = 10;
    Handle<ParticleSystem> psCaught;
    Handle<ParticleSystem> psRunaway;
    Handle<MyObjectController> tempCashToSteal;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // The director, right after making the thief: the desk to rob.
    void SetCashier(CashierController& inputCashier);
    // The net touched the thief; ignored once caught or once the visit is over.
    void GotCaught(float freezeDuration, PlayerHumanController& player);

    // Delayed calls
    void SetJustStartedWalkingToFalse() { justStartedWalking = false; }
    void Escape();
    void PlayGotCaughtAnim();
    void ScatterCashAround();
    void CompletedLoop();

    // One note taken from the desk's pile, or the run prepared when there is none or the stack is full.
    void StealStep();
    // The direction the i-th scattered note is pushed in (unit length, horizontal).
    static Vec3 ScatterDirection(int index);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void WalkTo(Vec3 destination, float speed);
    void PlayWalking();
    void PlayIdle();
    void PlaySmokePuff();
    void FollowBubble();
    // Every note still carried goes back to the goods pool (detached and switched off).
    void ReturnCarriedNotes();
    void EndVisit();
    CustomerManager* Director() const;

    bool visitEnded_ = false;
};
