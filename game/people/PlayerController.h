#pragma once
// Base of every character that carries goods: the player and the hired workers. It owns the carried stack
// (index 0 is the top, the item taken last), the rules for taking an item onto the stack and for putting one
// into an input mat, the dispatch of trigger contacts by collider layer, the MAX label over a full stack,
// the walk/idle/carry animation states, carry upgrades, timed speed boosts and the worker upgrade prices.
// Subclasses change behaviour only through the virtual steps below.

#include <string>
#include <utility>
#include <vector>

#include "game/mart/MasterController.h"
#include "game/mart/SharedTypes.h"
#include "platform/motion/Animation.h"
#include "platform/visuals/Particles.h"

class CashierController;
class Collider;
class MatController;
class MatOutputController;
class MyObjectController;

class PlayerController : public MasterController {
    PLUMBURY_COMPONENT(PlayerController, MasterController)
public:
    // Collider layers the carrier reacts to, shared by the whole game.
    static constexpr int kCarrierLayer = 8;
    static constexpr int kLooseGoodsLayer = 9;    // loose goods, cash and coupons
    static constexpr int kInputMatLayer = 10;     // MatController mats: drop-off, unlock...
    static constexpr int kOutputMatLayer = 11;    // MatOutputController mats: goods or cash
    static constexpr int kDeskLayer = 13;         // cashier desks
    static constexpr int kFillUpMatLayer = 17;    // fill-up stations
    static constexpr int kRVMatLayer = 19;        // rewarded-video mats
    static constexpr int kMapMarkerLayer = 20;    // mart markers on the 3D map
    // A price meaning no level is left; upgrade screens show "maxed" from 9999999 on.
    static constexpr int kNoUpgradeLeft = 99999999;
    // The walking speed at which animations play at their own pace.
    static constexpr float kAnimationSpeedUnit = 23;
    // Longest time an item may take to land on the stack (a fish jumps for 0.4 s): past it a pick-up whose
    // flight was cut short no longer blocks drop-off.
    static constexpr float kPickUpFlightLimit = 1.0f;

    // Editor-set
    std::string workerName;
    AssetAddress workerStackSpriteIcon;
    int workerPriceForUpgrade = 0;           // base of the worker's upgrade prices, whole cash
    std::vector<int> rankRequirementForUpgrade;  // rank needed per stack level (subclasses)
    Handle<Animator> animator;
    int currentStackLevel = 0;               // carry upgrade level, from 0
    int currentSpeedLevel = 0;               // speed upgrade level, from 0
    float speed = 10;                        // units per second
    int carryingLimit = 3;                   // most items the stack may hold
    Handle<GameObject> carryingSlotTransform;  // parent of the carried stack
    Handle<GameObject> maxSlotTransform;       // where the MAX label sits; its height follows the limit
    Handle<GameObject> upgradeTextSlotTransform;
    Handle<ParticleSystem> upgradePS;  // optional
    Handle<ParticleSystem> boostedPS;  // optional
    // Templates of the upgrade texts, made on first use.
    Handle<GameObject> upgradeCarryTextPrefab;
    Handle<GameObject> upgradeSpeedTextPrefab;

    // Timing, seconds (defaults as constructed)
    float cashDelayDropOff = 1;           // wait on a cash mat before paying starts
    float cashDropOffRate = 0.5f;         // paying tick
    float cashPickUpRate = 0.1f;          // no behaviour depends on it
    float dropOffRate = 0.02f;            // between two drop-offs onto an input mat
    float pickupRate = 0.02f;             // between two pick-ups from an output mat
    float cashDropOffMultiplyOneSecondBy = 1;  // growth per second of cashDropOfffMultiplier
    float upgradeTextTimer = 3;           // how long an upgrade text shows

    // State
    WorkerType workerType = WorkerType::MainPlayer;
    bool isCarrying = false;
    // Mats the carrier stands on, in order of entry.
    std::vector<Handle<MatController>> matInputControllerList;
    std::vector<Handle<MatOutputController>> matOutputControllerList;
    Vec3 direction;  // current movement direction; zero when standing
    MyObjectType currentObjectType = MyObjectType::Wheat;  // kind of the last loose item touched
    // The carried items; index 0 is the top.
    std::vector<Handle<MyObjectController>> carryingObjectList;
    int carryingCount = 0;
    float previousHeightObject = 0;  // height of the item taken last
    Handle<MatController> currentMatInputInstance;
    Handle<MatOutputController> currentMatOutputInstance;
    float cashDropOfffMultiplier = 1;  // growth factor of the paying tick; 1 after leaving a cash mat
    Handle<GameObject> maxTransform;   // the MAX label
    bool _isWalking = false;
    bool isPickingUpAnimating = false;  // an item is flying onto the stack; blocks drop-off
    bool isDroppingOffObjects = false;  // a drop-off runs; blocks pick-up
    bool released = false;
    bool isOnInputMat = false;
    bool isOnOutputMat = false;
    bool isOnInputCashMat = false;
    bool isOnOutputCashMat = false;
    float speedBeforeBoost = 0;
    float currentCashDelayDropOff = 0;
    float currentDropOffRateForInputMat = 0;
    float currentDropOffRateForCash = 0;
    float currentPickUpRateForOutputMat = 0;
    float currentPickUpRateForCash = 0;
    bool isChasingThiefMode = false;
    std::string saveKeyName;
    bool _isBoosterOn = false;
    float boosterTimer = 0;  // seconds left of the boost, counted down by the subclass
    Handle<GameObject> upgradeSpeedTextObj;
    Handle<GameObject> upgradeCarryTextObj;
    UpgradeType justUpgradeType = UpgradeType::SpeedUpgrade;
    float currentUpgradeTextTimer = 0;
    Handle<MyObjectController> pickUpObjectController;  // item taken last
    bool shouldUpdateMaxLocation = false;  // the MAX label is shown and follows the MAX slot

    static inline const Vec3 vectorOne{1, 1, 1};
    static inline const Vec3 vectorScaleUp{1.5f, 1.5f, 1.5f};

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Carrying
    // Takes the item onto the top of the stack; refused (false) when full or while dropping off.
    bool PickUp(MyObjectController& itemToPickUpObj);
    // Puts one carried item into the first touched input mat that accepts it: the topmost item any mat
    // takes, the mats asked in order of entry.
    void DropOff();
    // Leaving an input mat, also called by an unlock mat that completes under the carrier.
    void OnTriggerExitCalledByMatInput(MatController& matController);
    // An item has landed on the stack: clears isPickingUpAnimating, so drop-off may go on.
    void AfterPickUpAnim();
    // An item is still in the air and holds drop-off back.
    bool IsPickUpFlightBlocking() const;
    // Height on the stack of the next item taken, in the carrying slot's space.
    float StackHeight() const { return stackHeight_; }

    // Prices and names
    int CalculateSpeedUpgradePrice();
    AssetAddress GetWorkerStackIconSprite() const { return workerStackSpriteIcon; }
    std::string GetWorkerName() const { return workerName; }
    // ceil(P x 1.2 / 1.5 / 1.8) for stack levels 0 to 2, kNoUpgradeLeft after: exact whole cash.
    static int WorkerStackPrice(int basePrice, int level);
    // ceil(P x 1.4 / 1.7 / 2.0) for speed levels 0 to 2, kNoUpgradeLeft after.
    static int WorkerSpeedPrice(int basePrice, int level);
    // The base carry rule: level + 3 up to level 3, 7 above; -1 for a negative level (unchanged).
    static int BaseCarryLimitFor(int level);

    // The MAX label is shown.
    bool IsMaxShown() const { return shouldUpdateMaxLocation; }

    // Run by name
    void PlayPSWithDelay();

    // Steps subclasses override
    virtual void OnExtraAwake() {}
    virtual void OnExtraStart() {}
    virtual void CheckForHumanPickUp() {}
    virtual void CheckForFirstDropOff() {}
    virtual void SaveData() {}
    virtual void LoadData() {}
    virtual bool IsWorkerPaused() { return false; }
    virtual void PauseWorker() {}
    virtual void ResumeWorker() {}
    virtual void SetWorkerType() { workerType = WorkerType::MainPlayer; }
    virtual std::vector<MyObjectType> GetResponsibilityObjectTypes() { return {}; }
    virtual std::vector<AssetAddress> GetResponsibilityIcons() { return {}; }
    virtual int GetWorkerStackUpgradePrice() { return CalculateStackUpgradePrice(); }
    virtual bool AbleToUpgradeBasedOnRank(UpgradeType upgradeType) { return true; }
    virtual int GetWorkerRankRequirement(UpgradeType upgradeType) { return 0; }
    virtual int GetWorkerSpeedUpgradePrice() { return CalculateSpeedUpgradePrice(); }
    virtual int CalculateStackUpgradePrice();
    // One cash note collected from a pile; one note is one unit of cash. Only the player counts it.
    virtual void AddCash(int amount) {}
    virtual bool IsUnlocked() { return false; }
    virtual int GetCurrentLevel() { return 0; }
    virtual void UpdateSaveFileName() {}
    virtual void InstantiateMaxTransform();
    virtual void UpdateWorkerSpeed() {}
    virtual void SteppedOnMatFillUp(MasterController& matFillUp) {}
    virtual void SteppedOutFromMatFillUp(MasterController& matFillUp) {}
    virtual void UpdateMaxTransform();
    virtual void UpdateWorkerStack();
    virtual void CheckPlayerUpgrade();
    virtual void SynchroniseSpeedAnimation();
    virtual void PlayUpgradePS();
    virtual void IncreaseCompletionMart();
    virtual void UpgradeCarryingLimit();
    virtual void BoostSpeedBy(float extraSpeed, float duration);
    virtual void UpgradeSpeed() {}
    virtual void ResumeSpeed();
    virtual void OnOutputMatCash() {}
    virtual void VanPickUpCoupon(MyObjectController& couponObj) {}
    virtual void HumanPickUpInitialCash(MyObjectController& cashObj) {}
    virtual void UpdateHumanInitialMatCashAmount() {}
    virtual void SteppedOnMatRV(Collider& other) {}
    virtual void SteppedOutMatRV(Collider& other) {}
    // A contact begins or ends with a collider on its object's layer; the engine's trigger callbacks call
    // these once per touching object (several colliders of one object, or of one body, count once).
    virtual void ContactBegin(Collider& other);
    virtual void ContactEnd(Collider& other);
    virtual void StepOnCashier(CashierController& cashierInstance);
    virtual void StepOutOfCashier(CashierController& cashierInstance);
    virtual void StepOutOfMatCash() {}
    virtual void SteppedOnMat();
    virtual void SteppedAway(MatController& matController);
    virtual void StepOutOfMatCashOutput(bool shouldTriggerCheckMatActivate) {}
    virtual void VibrateLight();
    virtual void CheckOnMax();
    virtual void AdviseAgentOnObjectPickUp(MyObjectController& objectController) {}
    virtual void HumanDroppingCash() {}
    virtual void PlayDropOffSFX() {}
    virtual void PlayPickUpSFX() {}
    virtual void DropOffInput(MyObjectController& inputObject);
    virtual void CheckAnimation(bool changeOfCarrying);
    virtual void UpdateMaxLocation();

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Flies a taken item to its place on the stack (workers fly theirs their own way).
    virtual void FlyOntoStack(MyObjectController& item, Vec3 localPos);
    // Counts the upgrade text down, keeps the shown text over its slot and hides both when time is up.
    void UpdateUpgradeText(float dt);
    // Removes an output mat from the list by index, as leaving it would.
    void ForgetOutputMat(size_t index);
    // Takes the item at `index` off the stack as a drop-off does: the count, the MAX label and the animation
    // follow, and the items above it move down one place.
    void RemoveFromStack(size_t index);
    // Items destroyed from outside (a pool clearing a scene) leave the stack without a drop.
    void PurgeLostItems();

    // Animation parameter ids, looked up once.
    int _boolIsWalking = 0, _boolIsCarrying = 0, _boolIsIdle = 0;
    int triggerWalkingCarry = 0, triggerWalking = 0, triggerIdleCarry = 0, triggerIdle = 0;
    // Working references of the contact being handled.
    Handle<MatController> enterTempMatController;
    Handle<MatOutputController> enterMatOutput;
    Handle<MatOutputController> triggerExitMatOutputController;

private:
    void SetAnimation(int trigger, bool walking, bool carrying, bool idle);
    // Lays the items from `index` up (toward the top) on the stack again after an item left below them.
    void CloseGapAbove(size_t index);

    // Open contacts by the other object's id, with how many of its colliders touch now.
    std::vector<std::pair<ObjectId, int>> contacts_;
    float stackHeight_ = 0;          // running sum of the carried items' heights
    double pickUpFlightEnd_ = 0;     // scaled time after which a flight no longer blocks drop-off
};
