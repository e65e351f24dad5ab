#pragma once
// A shelf that sells one kind of good: an unlockable station with a stock mat in front (MatShelfController)
// on whose places the goods stand, and customer places (SlotShelfQueueController) where shoppers wait.
// Carriers fill the stock mat, customers take goods from its top, stock-filling workers go to the shelf with
// the highest demand ratio. The stock count lives in the progress record and is put back 0.2 s after start.
// Base of the fridge, which adds doors.

#include <string>
#include <vector>

#include "game/mart/MasterController.h"
#include "game/mart/SharedTypes.h"

class MatShelfController;
class NavMeshObstacle;
class PlayerWorkerAgentController;
class SlotShelfQueueController;

class ShelfController : public MasterController {
    PLUMBURY_COMPONENT(ShelfController, MasterController)
public:
    // Seconds after start at which the saved stock is put back.
    static constexpr float kPopulateDelay = 0.2f;

    // Registry
    int shelfIndex = -1;  // entry of the progress record's shelf amount list; -1 until ProgressManager numbers it

    // Editor-set
    bool unlockForDesign = false;  // read by the customer director
    Handle<GameObject> shelfModelTransform;  // hidden until unlocked
    Handle<NavMeshObstacle> navMeshObstacle;  // switched off and on after unlocking
    Handle<GameObject> shelfMatForScalingTransform;  // pulses under a carrier; the whole shelf when unset
    MyObjectType shelfObjectType = MyObjectType::Wheat;
    Handle<GameObject> workerSlot;  // where a stock-filling worker stands
    bool showArrowOnce = false;     // first-time guide arrow (saved)
    bool dontShowArrowInAB = false;
    Handle<GameObject> arrowSlot;
    bool forCPIVideo = false;  // read by the customer director
    Particletype currentParticleType = Particletype::Small;  // unlock effect

    // Found at creation
    Handle<MatShelfController> matShelfInstance;
    std::vector<Handle<SlotShelfQueueController>> shelfQueueList;
    Vec3 originalScale{1, 1, 1};
    Handle<GameObject> arrowTransform;  // made on first use

    // State
    int shelfAmount = 0;  // goods in stock (saved)
    bool isUnlocked = false;
    float shelfCurrentCapacity = 0;  // not written by the shelf
    int shelfMaxAmount = 0;          // places on the stock mat
    bool afterPopulateFromStart = false;
    std::string saveKeyName;
    std::string saveFileName;
    int numberOfCustomersInShelf = 0;   // customers holding a place here
    Handle<PlayerWorkerAgentController> assignedWorkerAgent;  // the stock-filling worker
    // Nothing to do for a worker: the stock is full and nobody waits.
    bool workerShouldSkip = false;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // What the progress record and the shelf manager read
    MyObjectType GetShelfObjectType() const { return shelfObjectType; }
    bool IsShelfUnlocked() const { return isUnlocked; }
    bool WorkerShouldSkip() const { return workerShouldSkip; }

    // Saving
    virtual void SaveData();
    virtual void LoadData();
    // The stock into the progress record; listens to "StartSaving".
    void SubmitDataToPM();

    // Demand and stock
    // 0 when full; with no stock, the customers waiting (1 when none); else customers / stock (1 / stock
    // when none).
    float GetDemandRatio() const;
    int GetShelfRemainingSpot() const { return shelfMaxAmount - shelfAmount; }
    // Stock over capacity; 1 for a shelf without places (nothing fits).
    float GetShelfCurrentCapacity() const;
    // From the stock mat; ignored until the start-up refill has run.
    void UpdateShelfAmountWith(int amount);
    void UpdateMaxShelf(int inputAmount);
    void GetHelpFromWorker();

    // Customers
    // A place for a customer: the first free one, else a shared one drawn at random (asking the worker for
    // help when the shelf is empty). Null for a shelf without places.
    SlotShelfQueueController* GetSlotTransformCanOverlap();
    // A customer left one of the places: the count drops, never below 0.
    void ReduceNumberOfCustomersInShelf();

    // MasterController
    void ActivateObject(GameObject* theActivator, float anyDelay) override;
    void DeactivateEverything() override;

    // Carriers on the stock mat
    virtual void UpdateFridgeDoor(Component* shelfLevelController) {}
    virtual void SteppedOn();
    virtual void SteppedAway();

    // Guide arrows
    void TurnOnArrowFromTrigger();
    void TurnOffArrowAfterTrigger();
    void TurnOnArrow();
    void TurnOffArrow();

    // Shelf upgrades (nothing in the game calls them)
    void PlayConfetti();
    void PlayUpgradeSFX();
    void UpgradeDelay();

    // Puts the saved stock on the mat.
    void PopulateShelf();

protected:
    void Awake() override;
    void Start() override;
    virtual void OnExtraStart() {}

    void UpdateWorkerShouldSkip();
    void AfterModelPoppedIn();

private:
    struct RecordView;
    GameObject* MakeArrow();
    std::string unknownGoodName_;  // shelfObjectType as written, when it names no good
    bool leftOut_ = false;
};
