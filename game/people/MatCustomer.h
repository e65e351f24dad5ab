#pragma once
// A shopper's basket (its hands or its trolley): holds the customer's demand, counts per entry the goods
// taken and the goods landed, places each good on the next hand or trolley place, prices the demand, keeps
// the speech bubble up to date and tells the customer when an entry or the whole demand is done. The packing
// box at the desk empties it again, last good first.

#include <string>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class BoxController;
class CustomerAgentController;
class CustomerDemand;
class CustomerManager;
class CustomerUI;
class MyObjectController;
class SlotController;
class SlotCustomerHandController;

class MatCustomer : public Component {
    PLUMBURY_COMPONENT(MatCustomer, Component)
public:
    static constexpr float kLayerHeight = 1.5f;   // local height between two layers of goods
    static constexpr float kJumpHeight = 2;
    static constexpr float kJumpDuration = 0.5f;
    static constexpr int kTrolleyPlacesPerLayer = 4;

    // Editor-set
    Handle<GameObject> requirementTextSlot;  // the bubble's anchor above the customer
    std::vector<Handle<SlotCustomerHandController>> slotCustomerHandList;  // [>= 1]
    std::vector<Handle<SlotController>> slotTrolleyList;                   // [>= 4]
    Handle<GameObject> customerUIPrefab;      // the bubble template (a CustomerUI)
    Handle<GameObject> customerDemandPrefab;  // the demand record template; a bare record when unset
    Handle<GameObject> boxPrefab;             // packing box templates (BoxController); the Valentine mart's
    Handle<GameObject> boxValPrefab;

    // Found at creation
    Handle<GameObject> _canvasWorldTransform;
    Handle<CustomerAgentController> customerAgentInstance;
    Handle<CustomerUI> _customerUIInstance;
    Handle<CustomerDemand> customerDemand;
    Handle<BoxController> box;
    Handle<CustomerManager> CustomerManagerInstance;
    Vec3 originalScale{1, 1, 1};
    Vec3 _originalScaleRequirementTMP{1, 1, 1};

    // State of the current use
    int slotIndex = 0;  // goods placed minus goods packed
    std::vector<int> currentObjectProgressList;              // per entry: goods taken
    std::vector<int> currentObjectProgressForAnimationList;  // per entry: goods landed
    std::vector<Handle<MyObjectController>> objectInputList; // carried goods, in the order taken
    bool _isInputSlotFull = false;
    int numberOfObjects = 0;         // goods demanded
    int calculatedRewardAmount = 0;  // price of the demand, whole cash
    bool _usingHand = false;
    int _demandIndex = 0;            // the entry being shopped
    int NumberOfObjectItCarries = 0;
    int _slotPerHeight = kTrolleyPlacesPerLayer;
    int _slotHeight = 0;             // layer of the last place given
    bool hasUpdatedDemandThroughAwakeMethod = false;
    Handle<SlotController> currentSlot;

    void Fields(FieldVisitor& v) override;

    // Demand
    void UpdateCustomerDemand();
    // Sum over the entries of ceil(price x count), exactly; numberOfObjects with it.
    void CalculateRewardAmount();
    void InitiateCurrentObjectProgressList();
    void InitialiseMatUIForFirstUse();
    void ShowSingleRequirement();
    // Each cell shows landed/required and hides once nothing is left to land.
    void UpdateMatUI(bool shouldAnimate);
    // A pooled customer is used again: the goods let go, a new demand (kept when creation just chose one).
    void ResetForNewUse();
    // The kind of the current entry; Wheat for an empty demand.
    MyObjectType GetNextObjectTypeDemand() const;
    // The current entry still lacks goods taken (the customer stops taking once it has them all).
    bool NeedsMoreOfCurrentEntry() const;
    int GetIndexFor(MyObjectType type) const;
    bool AnyAvailableSlot(MyObjectType type) const;
    bool HasDemand() const;

    // Goods in
    SlotController* GetNextTransform();
    void ReceiveInput(MyObjectController& objectInput);
    // The good taken for entry `objectIndex` has landed.
    void AfterAnimToMatCustomerComplete(int objectIndex);
    bool CheckIfRequirementCompleted();

    // Goods out (the packing box)
    void ReduceInput(MyObjectType objectType);
    void ReduceCarryingObjectForMatCustomerAgent();
    // The last carried good, or null when the basket is empty.
    MyObjectController* GetObject();

    // Bubble and places
    void UpdateCWRequirement();
    void EnableHandSlot();
    void EnableTrolleySlot();
    void TurnOnHappyFace();
    void DeactivateCWRequirement();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int Required(int entry) const;
    std::string ProgressText(int entry) const;
};
