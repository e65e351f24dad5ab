#pragma once
// Base of every production building: plant plots, the harvester, machines, animal pens and the fish pond.
// An unlock mat opens it; it then produces goods of one kind onto its output mat. The base owns what all of
// them share: unlocking with the models popping in, the stack and speed levels with their prices, the
// machine booster, the save key, putting back at scene start the goods that lay on the output mat, the
// guide arrow, and the queries through which hired chefs and farmers choose where to fetch and deliver.
//
// Order: creation loads the record (LoadData) and finds the output mat; the start step sets the limits,
// then an unlocked factory restores its output (CheckOnProductionOutputWhenStart) and a locked one hides
// everything. Subclasses override the hooks below, not the order.

#include <map>
#include <string>
#include <vector>

#include "game/mart/MasterController.h"
#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class Animator;
class MatController;
class MatOutputController;
class MyObjectController;
class ParticleSystem;
class PlayerWorkerAgentController;
class SlotController;

class FactoryController : public MasterController {
    PLUMBURY_COMPONENT(FactoryController, MasterController)
public:
    // A price query's answer when no level is left; screens show "fully upgraded" from kFullyUpgradedFrom.
    static constexpr int kNoUpgradeLeft = 99999999;
    static constexpr int kFullyUpgradedFrom = 9999999;
    static constexpr int kMaxStackLevel = 2;
    static constexpr int kMaxSpeedLevel = 4;
    // Seconds between two models popping in at unlock.
    static constexpr float kModelPopInterval = 0.3f;

    // Registry and levels (levels saved by the subclasses)
    int factoryIndex = -1;  // entry of the progress record's factory amount list; -1 until ProgressManager numbers it
    Vec3 VectorOne{1, 1, 1};
    int currentFactoryLevel = 0;       // stack level [0, 2]
    int currentFactorySpeedLevel = 0;  // speed level [0, 4]
    // The output mat's capacity and each input mat's; editor value for plots, from the level otherwise.
    int currentInputAndOutputLimit = 0;

    // Editor-set
    FactoryType factoryType = FactoryType::Plant;
    std::vector<Handle<GameObject>> modelTransformList;  // shown one after another at unlock
    std::vector<Particletype> particleTypeList;          // pop-in effect of each model; may be shorter
    float desiredProductionLength = 1;                   // seconds of one cycle [> 0]
    Handle<GameObject> factoryOutputSlot;                // where the good in production waits
    Handle<GameObject> factoryMatTransform;              // pad that grows under a player on an input mat
    MyObjectType outputObjectTypeToProduce = MyObjectType::Wheat;
    Handle<ParticleSystem> boostedPS;                    // plays while the booster runs
    Handle<GameObject> workerSlot;                       // where a worker collects output
    Handle<GameObject> inputWorkerSlot;                  // where a worker delivers input
    bool showArrowOnce = false;                          // guide arrow until the first pick-up
    bool dontShowArrowInAB = false;                      // no such arrow in some tutorial variants
    Handle<GameObject> arrowSlot;
    float speedAnim = 0;                                 // animator speed; 1 when 0 or less

    // Derived at creation
    float OriginalDesiredProductionLength = 1;
    float FactoryProductionSpeedUpgrade = 1;  // multiplier of the current speed level
    float OriginalProductionSpeed = 1;
    Handle<Animator> MyAnimator;
    Handle<MatOutputController> matOutputInstance;
    Handle<PlayerWorkerAgentController> assignedWorker;  // the chef or farmer serving this factory
    Handle<GameObject> arrowTransform;  // made on first use

    // State
    bool isUnlocked = false;
    bool isInProduction = false;
    Handle<SlotController> currentOutputSlotController;
    Handle<MyObjectController> outputObject;  // the good being produced
    int currentOutputAmount = 0;              // goods of this factory on its output mat
    bool dropOffWorkerShouldSkip = false;
    bool pickUpWorkerShouldSkip = false;
    std::string saveKeyName;
    std::string saveFileName;
    bool isBoosted = false;
    float boostedSpeed = 1;  // booster factor while it runs

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // What the progress record reads
    MyObjectType GetOutputObjectType() const { return outputObjectTypeToProduce; }
    FactoryType GetFactoryType() const { return factoryType; }
    bool IsFactoryUnlocked() const { return isUnlocked; }

    // MasterController
    void ActivateObject(GameObject* theActivator, float anyDelay) override;
    void DeactivateEverything() override;

    // Saving (each kind writes its own record)
    virtual void SaveData() {}
    virtual void LoadData() {}
    // The output amount into the progress record at factoryIndex; listens to "StartSaving".
    void SubmitDataToPM();

    // Worker queries
    virtual int GetRemainingInputSpot(MyObjectType inputObjType) { return 0; }
    virtual float GetRemainingProductionTimer() { return 0; }
    virtual bool AcceptObject(MyObjectType objectType) { return false; }
    virtual MatController* GetMatInput(MyObjectType myObjectType) { return nullptr; }
    virtual void NeedWorkersHelp() {}
    virtual Transform& GetOutputWorkerSlot();
    virtual Transform& GetInputWorkerSlot();
    virtual std::vector<MyObjectType> GetAllFactoryInputObjectType() { return {MyObjectType::NumberOfTypes}; }
    virtual MyObjectType GetFactoryInputObjectType() { return MyObjectType::NumberOfTypes; }
    virtual float GetInputCapacityForObjectType(MyObjectType objectType) { return 1; }
    virtual float GetInputCapacity() { return 1; }
    virtual float GetFactoryCapacity(MyObjectType objectType) { return 1; }
    virtual MyObjectType GetFirstInput() { return MyObjectType::NumberOfTypes; }
    virtual void UpdatePickUpWorkerShouldSkip() { pickUpWorkerShouldSkip = false; }
    virtual void UpdateDropOffWorkerShouldSkip() { dropOffWorkerShouldSkip = false; }
    virtual bool IsCurrentlyInProduction() { return true; }
    Transform& GetWorkerSlot();
    MatOutputController* GetMatOutput() const;
    int GetOutputAmount() const;

    // Limits, levels and prices
    // Gives the output mat the stack limit (never animated).
    virtual void UpdateInputAndOutputUI(bool shouldAnimateForUpgrade);
    virtual int GetFactoryStackUpgradePrice() { return 0; }
    virtual int GetFactorySpeedUpgradePrice() { return 0; }
    // The speed multiplier of the level (1.2, 1.4, 1.6, 1.8 for levels 1 to 4, else 1) and the cycle
    // length; a running booster keeps its factor.
    virtual void UpdateAnimatorAndProductionSpeed();
    // Animator speed = multiplier x base speed; the booster never shows in it.
    virtual void UpdateAnimationSpeed();
    // The stack upgrade: one level, the player's progress, the camera, effects, the station file written.
    virtual void UpgradeFactory();
    void UpgradeSpeedFactory();
    // The price formulas, exact in whole cash units: ceil(b x factor), or kNoUpgradeLeft past the last level.
    static int StackUpgradePriceFor(int basePrice, int stackLevel);
    static int SpeedUpgradePriceFor(int basePrice, int speedLevel);
    static float SpeedMultiplierFor(int speedLevel);

    // Booster
    // One booster at a time: while one runs a second call changes nothing. `duration` in seconds of game time.
    virtual void SpeedUpFactoryBy(float amount, float duration);
    void RestoreSpeed();
    // Unlocked while the machine booster runs: boosted by 2 for the time it has left.
    void CheckIfCurrentlyBoosted();

    // Goods
    virtual void PlayFishPickUpParticle(Vec3 position) {}
    // A good made here reached its output place.
    virtual void AfterProductionCycleFinishAnim(MyObjectController& myObjectController) {}
    // A good made here was taken off the output mat.
    virtual void GetPickedUp() {}
    // A good landed on input mat `matInputIndex` (0 to 3).
    virtual void NewInputNotification(int matInputIndex) {}
    // Puts up to `amount` finished goods straight onto free output places; the number placed.
    int StartProductionManually(int amount);
    virtual void CheckOnProductionOutputWhenStart();

    // Upgrade screen
    virtual std::string GetFactoryName() { return {}; }
    virtual AssetAddress GetFactoryIconSprite() { return {}; }

    // Carriers and tutorial arrows
    // The pad grows to 1.15 while a carrier stands on an input mat, back to 1 when it leaves.
    void SteppedOn();
    void SteppedAway();
    void TurnOnArrow();
    void TurnOnArrowWithPosition(Vec3 worldPosition);
    void TurnOffArrowAfterTrigger();
    void TurnOffArrow();

    // Effects
    void PlayConfetti();
    void PlaySmokePuff();
    void PlayUpgradeSFX();

protected:
    void Awake() override;
    void Start() override;

    virtual void OnExtraAwake() {}
    virtual void ExtraActionOnStart() {}
    virtual void DeactivateMat() {}
    virtual void ActivateMat() {}

    // Unlock shared by every kind: flags, sound, models popping in, ActivateMat after them.
    void UnlockAndPopModels();
    // A model grows from nothing back to its scale in 0.25 s after `delay`, with a pooled burst of `kind`
    // (none for None) as it starts.
    static void PopIn(GameObject& model, Particletype kind, float delay);
    // Checks the editor values the kind needs; false (logged with the object's name) leaves the station out.
    virtual bool ValidateSetUp();
    // The first arrow object, made under the mart's label holder; null without a template.
    GameObject* MakeArrow();
    // A good back to the pool: unparented and switched off.
    static void ReturnToPool(MyObjectController& good);
    void SetAnimatorInProduction(bool on);
    // The factor of the running booster, 1 without one.
    float BoostFactor() const { return isBoosted ? boostedSpeed : 1.0f; }
    void SetCycleLength();
    Transform& OutputSlotTransform();
    // A good field read by its name (GoodField.h); a name that is no good is kept for the set-up check.
    void GoodField(FieldVisitor& v, const char* name, MyObjectType& good);
    // "names no good" or "names the unknown good \"X\"" for a good field that failed.
    std::string GoodProblem(const char* name) const;
    std::map<std::string, std::string, std::less<>> unknownGoodNames_;
    bool leftOut_ = false;  // failed its set-up check; removed at the end of the frame
};
