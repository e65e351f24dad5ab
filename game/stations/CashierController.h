#pragma once
// A cashier desk: a station unlocked by the chain, with a row of queue places, a serving mat the player
// stands on (or a hired cashier keeps served), a packing box per customer and a cash pile onto which
// paying customers fly their notes. It answers how full its queue is, hands out queue places, moves the
// queue up after every payment, starts packing for the customer at place 0, and keeps the count of cash
// lying on it. That count is restored at scene start (at most 80 notes drawn, the rest paid out to the
// player) and is also kept in the player's file, so the player's cash and the desk's cash always reach
// storage together: a kill can neither pay a note twice nor lose one.

#include <string>
#include <vector>

#include "game/mart/MasterController.h"
#include "game/mart/SharedTypes.h"
#include "game/stations/TaskAction.h"

class BoxController;
class CustomerAgentController;
class MatCashOutputController;
class MatCustomer;
class NavMeshObstacle;
class ParticleSystem;
class SlotCashierQueueController;
class WorkerCashierController;

class CashierController : public MasterController {
    PLUMBURY_COMPONENT(CashierController, MasterController)
public:
    static constexpr int kShownCash = 80;           // notes restacked at start
    static constexpr float kQueueFullShare = 0.75f;  // customers choose desks under this load
    static constexpr float kServedMatScale = 1.15f;
    static constexpr float kBoxGrowDuration = 0.25f;

    // Registry
    int cashierIndex = 0;  // entry of the progress record's desk cash list; set by ProgressManager

    // Editor-set
    bool unlockForDesign = false;
    std::vector<Handle<NavMeshObstacle>> navMeshObstacles;  // re-cut once the unlocked desk has grown in
    int cashOnDeskForTesting = 10;  // not read
    Handle<GameObject> arrowSlot;
    Handle<GameObject> cashierSlot;     // where a hired cashier stands
    Handle<GameObject> thiefSlot;       // where a thief stands to steal
    Handle<ParticleSystem> boostPS;
    Handle<MatCashOutputController> matCashOutputInstance;
    Handle<GameObject> cashierMat;      // the serving mat
    Handle<GameObject> boxTransformSlot;
    Handle<GameObject> boxPrefab;       // not used: each basket brings its own box
    Handle<GameObject> thiefSpawnSlot;
    Handle<GameObject> cashierModelTransform;
    float speedMultiplier = 3;          // packing speed under the worker booster
    int _cashLimitOnDesk = 240;
    float timerToStartAskingPlayer = 20;

    // Saved
    bool showArrowOnce = false;
    bool isUnlocked = false;
    int cashAmountOnDesk = 0;

    // State
    bool enableTriggerEvent = false;
    bool enableQueueTriggerEvent = false;
    std::string triggerEventName;
    Handle<GameObject> arrowTransform;
    Handle<WorkerCashierController> workerCashierInstance;  // the hired cashier once it arrived
    std::vector<Handle<SlotCashierQueueController>> cashierQueueList;  // place i has slotIndex i
    bool isCashierWorkerExisted = false;
    bool isCashierExisted = false;  // served: the player on the mat, or kept on by the hired cashier
    Vec3 originalScale{1, 1, 1};
    bool cashReadyToBeCollected = false;
    Handle<BoxController> boxInstance;
    bool isPlayerAroundTheSphereCollider = false;
    float currentSpeedMultiplier = 1;
    // Customers that asked for a place and have not paid, in order of asking.
    std::vector<Handle<CustomerAgentController>> customerAgentList;
    std::string saveKeyName;
    std::string saveFileName;
    Handle<GameObject> boxTransform;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // MasterController: the unlock.
    void ActivateObject(GameObject* theActivator, float anyDelay) override;

    // Serving
    void SteppedOn();
    void SteppedAway();
    void CashierWorkerIsHere(WorkerCashierController& worker);
    void CashierWorkerIsAway();
    bool IsCashierUnlocked() const { return isUnlocked; }

    // Queue
    // Listed customers over places: infinity or not a number for a desk without places.
    float GetCashierCapacity() const;
    // Lists the customer (always) and gives it the first free place, or null when all are taken.
    SlotCashierQueueController* GetQueueSlot(CustomerAgentController& askingAgent);
    // After a payment: the first listed customer goes, the others ask again in order and move up.
    void QueueSlotBecomesAvailable();

    // Checkout and payment
    void StartPackingToPaymentProcess(MatCustomer& matCustomer);
    void CloseBoxAndAskCustomerToPickUp();
    void StartPayment();
    void FinishDroppingOffCash();

    // Cash on the desk
    // One note taken from the pile (by the player or a thief).
    void ReduceCashOnDesk();
    void IncreaseCashOnDeskBy(int amount);
    // The pile put back at start: at most 80 notes, the rest to the player at once.
    void ProduceCash(int amount);

    // Boosts
    void BoostCashier(float inputDuration);
    void StopBoosting();
    void CheckIfCurrentlyBoosted();
    void BoostProcessFor(float duration);
    // The packing factor back to 1, unless the desk's hired cashier is still boosted (the cash booster's end
    // calls this too).
    void ResumeToNormal();

    // Tutorial hooks and the guide arrow
    void SetTriggerWhenCustomerStartedQueueing(const std::string& name);
    void SetTriggerWhenCheckingOutCustomer(const std::string& name);
    void DeactivateTrigger(TaskAction taskType);
    void TurnOnArrow();
    void TurnOffArrow();

    // Saving
    void SubmitCashAmountToPM();
    void SaveData();
    void LoadData();
    void PlaySmokePuff();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct RecordView;
    struct CashView;
    // The desk's count beside the player's cash, in the player's file.
    void SaveCashWithPlayer();
    bool LoadCashWithPlayer();
    std::string PlayerFileKey() const;
    void SetCashMatCollider(bool enabled);
    void ScaleServingMat(float factor);
    void AfterGrownIn();
};
