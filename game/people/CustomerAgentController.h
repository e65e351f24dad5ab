#pragma once
// One shopper on a navigation agent: walks to the shelf of each entry of its demand and takes the goods into
// its hands or trolley one at a time (never more than the entry asks), chooses a cashier desk, queues,
// waits while its goods are packed, takes the box, spawns its own replacement, pays one cash note per unit
// onto the desk's cash pile and walks out by the nearest exit, where it goes back to the pool.

#include <vector>

#include "game/mart/MasterController.h"
#include "game/mart/SharedTypes.h"
#include "game/people/CustomerTypes.h"
#include "platform/motion/Animation.h"

class CashierController;
class CustomerManager;
class MatCashOutputController;
class MatCustomer;
class MatShelfController;
class MeshRenderer;
class NavMeshAgent;
class ParticleSystem;
class ShelfController;
class ShelfManager;
class SlotCashierQueueController;
class SlotShelfQueueController;

class CustomerAgentController : public MasterController {
    PLUMBURY_COMPONENT(CustomerAgentController, MasterController)
public:
    static constexpr float kWalkBlock = 1.0f;          // seconds without arrival tests after a walk starts
    static constexpr float kFirstShelfDelay = 1.0f;
    static constexpr float kFacingDistance = 0.1f;     // remaining distance at which the customer turns
    static constexpr float kStoppedSqrSpeed = 0.05f;   // squared speed under which it has reached its place
    static constexpr float kTakingDistance = 2.0f;     // goods are taken within this remaining distance
    static constexpr float kPlaceOffset = 1.0f;        // random spread around a shelf place, each axis
    static constexpr float kPayDelay = 0.5f;           // from payment to the desk's queue moving up
    static constexpr float kAnimSpeedDivisor = 23.0f;

    // Editor-set
    Handle<ParticleSystem> boostedPS;
    Handle<GameObject> stickmanParentTransform;  // the body; turned toward the desk while paying
    std::vector<AssetAddress> customerMeshList;  // body meshes, one drawn at every reset
    Handle<ParticleSystem> smokePuffPS;
    Handle<MeshRenderer> skinnedMeshRenderer;
    Handle<MeshRenderer> hatMeshFilter;
    Handle<GameObject> cashSlotTransform;        // where paid notes start
    Handle<GameObject> boxTransformSlot;         // where the box sits in the customer's hands
    int limitToCarryByHand = 3;                  // more goods than this come in a trolley
    Handle<GameObject> trolleyObj;
    Handle<Animator> animator;
    // Seconds between two goods taken from a shelf's stock.
    float pickupRate = 0.02f;

    // Found at creation
    Handle<CustomerManager> customerManagerInstance;
    Handle<ShelfManager> shelfManagerInstance;
    Handle<NavMeshAgent> navMeshAgent;
    Handle<MatCustomer> matCustomer;
    Vec3 originalStickmanParentRotation{};  // Euler degrees, captured at every reset

    // State
    CustomerType customerType = CustomerType::Normal;
    CustomerState customerState = CustomerState::PickingOrder;
    int queueSlotIndex = 0;
    bool hasReachedDestination = false;
    bool isLookingAtShelf = false;
    float velocitySqrMag = 0;
    Handle<GameObject> destinationTransform;     // the shelf place walked to
    bool byHand = false;
    Handle<GameObject> cashierTransform;         // the desk place walked to
    Handle<CashierController> cashierInstance;
    bool demandMet = false;
    bool isWalking = false;
    bool isOnInputShelfMat = false;
    Handle<ShelfController> currentShelfInstance;
    Handle<MatShelfController> matShelfInstance;
    float currentPickUpRateForShelfMat = 0;
    bool justStartedWalking = false;
    MyObjectType currentlyPickingObjectType = MyObjectType::Wheat;
    bool isReadyToPay = false;
    bool isLookingAtCashier = false;
    Handle<GameObject> shelfLookAtTransform;
    Handle<GameObject> boxTransform;
    Handle<MatCashOutputController> matCashOutputInstance;
    Handle<SlotShelfQueueController> tempSlotShelfQueue;
    Handle<SlotCashierQueueController> slotCashierQueue;
    int triggerWalkingCarry = 0, triggerWalking = 0, triggerIdleCarry = 0, triggerIdle = 0;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // MasterController: a customer unlock.
    void ActivateObject(GameObject* theActivator, float anyDelay) override;
    virtual void GoHome();
    virtual void DemandMet();

    // Shopping
    void ResetForNewUse();
    void GetTheNextObjectTypeAndGo();
    void RequestShelfSlot();
    // Lets go of the shelf place held, once.
    void ResetCurrentSlot();

    // At the desk
    void RequestCashierQueueSlot();
    void PickUpBox(Transform& inputBoxTransform);
    void ProduceCash(int amount);
    void FinishDroppingOffCash();

    void BoostedCustomer();
    void SynchroniseSpeedAnim();
    void CheckWalkingAnimation();
    void CheckIdleAnimation();
    void JustStartedWalking();
    void SetJustStartedWalkingToFalse();
    void ChangeSkin();
    // A random shopper's hat from the hat catalogue on the one hat mesh, so reuse never adds hats.
    void ChangeHat();
    void PlaySmokePuff();
    // At the exit: back to the pool.
    void CompletedLoop();

    bool IsGoingHome() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void PayAndLeave();
    void FaceTowards(Transform& target, float duration, bool bodyOnly);
    void WalkTo(Vec3 position);
    CashierController* Desk() const;
};
