#pragma once
// The order car's trunk: the mat that keeps the car's bulk order (one to four goods, each with its count),
// takes the demanded goods from carriers into its places, shows the order on the car's bubble and pays the
// order's income once every demanded good has landed. The order and its progress are kept in the car file
// ("Car<scene>.es3", key "MatCar"), written straight to storage, so a car waiting through a restart or a
// trip to another mart comes back with the same order and the same goods in its trunk.
//
// Template (a child of the car): places for the goods (SlotController children, or `SlotControllerList`),
// `requirementTextSlot` (where the bubble floats) and `carUIPrefab` (a CarUI).

#include <string>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "game/stations/MatController.h"

class CarAgentController;
class CarUI;
class CustomerDemand;
class CustomerManager;

// One demanded good and a count: an entry of the order's three lists, kept in the order's own order.
struct CarGoodCount {
    MyObjectType type = MyObjectType::Wheat;
    int count = 0;
    void Fields(FieldVisitor& v) {
        v("type", type);
        v("count", count);
    }
};

class MatCar : public MatController {
    PLUMBURY_COMPONENT(MatCar, MatController)
public:
    static constexpr const char* kSaveKey = "MatCar";
    static constexpr int kIncomeMultiplier = 5;   // the order pays 5 x its goods' price
    static constexpr int kWatchAdsMultiplier = 3;  // and 3 x that with a video or a coupon
    static constexpr float kJumpHeight = 1;
    static constexpr float kJumpDuration = 0.35f;

    // Editor-set
    Handle<GameObject> requirementTextSlot;
    Handle<CarAgentController> carAgentInstance;  // its car; the car above it when unset
    Handle<GameObject> carUIPrefab;
    Handle<GameObject> customerDemandPrefab;      // optional: the demand record's template

    // Saved: required, accepted (counted as each good starts its jump) and landed, per demanded good.
    std::vector<CarGoodCount> _objectReqDict;
    std::vector<CarGoodCount> _objectProgressDict;
    std::vector<CarGoodCount> _objectProgressAnimDict;

    // State
    Handle<GameObject> _canvasWorldTransform;
    Handle<CarUI> _carUIInstance;
    Handle<CustomerManager> CustomerManagerInstance;
    Handle<CustomerDemand> customerDemand;
    bool _isInputSlotFull = false;
    Vec3 _originalScaleRequirementTMP{1, 1, 1};
    Vec3 originalScale{1, 1, 1};
    int numberOfObjects = 0;
    int calculatedRewardAmount = 0;
    int NumberOfObjectItCarries = 0;
    bool incomeCollected = false;
    std::string saveFileName;
    std::string saveKeyName = kSaveKey;

    void Fields(FieldVisitor& v) override;
    // The saved record's fields.
    void RecordFields(FieldVisitor& v);

    // Carriers
    bool CheckSlot(MyObjectType inputObjectType) override;
    void ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) override;
    // A received good landed in the trunk.
    void AfterAnimToMatCustomerComplete(MyObjectType type);

    // The order
    // A fresh order in place of the old one: the trunk emptied, a new demand drawn and saved.
    void ResetForNewUse();
    void CalculateRewardAmount();
    // The income of the complete order: ceil(5 x reward), and 3 times that when `tripled`.
    int CarIncome(bool tripled) const;
    // Pays the income to the player once the order is complete, and sends the car away; 0 when the order
    // is not complete or was paid already. The phone order menu calls it from its Collect and video buttons.
    int CollectIncome(bool tripled);
    // The car leaves.
    void CompleteOrder();
    // The order is over (paid or expired): its record leaves the car file.
    void DeleteSavedOrder();

    // Bubble
    void InitialiseMatUIForFirstUse() override;
    void UpdateMatUI(bool shouldAnimate);
    void UpdateCWRequirement();
    void TurnOnHappyFace();
    void DeactivateCWRequirement();

    // Saving (straight to the car file)
    void SaveGame();
    void LoadData() override;
    bool HasLoadedOrder() const { return loadedOrder_; }

    // The goods in the trunk go back to the goods pool (switched off); the car does this as it leaves.
    void ReturnTrunkGoods();

    void ReduceCarryingObjectForMatCustomerAgent() { NumberOfObjectItCarries = std::max(0, NumberOfObjectItCarries - 1); }
    static int CountOf(const std::vector<CarGoodCount>& list, MyObjectType type);

protected:
    void OnExtraAwake() override;
    void OnExtraStart() override;
    void OnDestroy() override;

private:
    struct RecordView;
    static int& Entry(std::vector<CarGoodCount>& list, MyObjectType type);
    // The demand record from the required list, in its order.
    void DemandFromSavedOrder();
    void BuildListsFromDemand();
    // Goods that had landed before the restart are put back in their places.
    void RestoreTrunkGoods();
    bool AllLanded() const;
    std::string ProgressText(size_t entry) const;

    bool loadedOrder_ = false;
};
