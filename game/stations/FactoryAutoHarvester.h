#pragma once
// A harvester: a production building without input whose truck drives off, comes back after the cycle
// with a full load of its good onto the truck mat, and drops the load onto the output mat one good every
// 0.2 s; what does not fit waits on the truck mat until goods are taken. The truck leaves again as soon as
// its mat is empty. Stack and speed levels and the machine booster as the machines have them.

#include <string>
#include <vector>

#include "game/stations/FactoryController.h"

class MatTruckOuput;
class NavMeshObstacle;

class FactoryAutoHarvester : public FactoryController {
    PLUMBURY_COMPONENT(FactoryAutoHarvester, FactoryController)
public:
    // A machine-type harvester's output limit and load by stack level.
    static constexpr int kMachineOutputLimits[3] = {4, 6, 8};
    static constexpr int kMachineLoads[3] = {8, 10, 12};
    static constexpr float kDriveDelay = 0.5f;     // before each drive
    static constexpr float kDriveSeconds = 2.0f;
    static constexpr float kDriveDistance = -150;  // the truck's local z when away
    static constexpr float kTruckScaleSeconds = 0.1f;
    static constexpr float kDropJumpHeight = 2.5f;
    static constexpr float kDropJumpSeconds = 0.25f;
    static constexpr float kFirstUnlockSeconds = 1.0f;

    // Editor-set
    std::string factoryName;
    AssetAddress factorySpriteIcon;
    Handle<GameObject> truckDustTrailPS;  // hidden while the truck is away
    Handle<GameObject> truckTransform;
    Handle<MatTruckOuput> matTruckOutputInstance;
    std::vector<Handle<NavMeshObstacle>> navMeshObstacles;
    float dropOffRate = 0.2f;  // seconds between two goods moved onto the output mat
    // Goods per load; a machine-type harvester's comes from its level.
    int currentTruckOutputLimit = 0;

    // Set by the unlock mat: the base b of the price formulas.
    int factoryPriceForUpgrade = 0;

    // State
    bool startDroppingOff = false;
    float _currentDropOffRate = 0;
    float currentProductionTimer = 0;  // seconds of the running trip
    bool firstTimeUnlock = false;      // the first second after unlocking

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // The truck
    void StartHarvesting();
    void StartDrivingBack();
    // One good from the truck mat to the output mat; stops dropping when either side has none.
    void DroppingOff();
    void letGoOfTruckForFirstTime();
    bool IsTruckAway() const { return truckAway_; }

    // MasterController
    void ActivateObject(GameObject* theActivator, float anyDelay) override;
    void UpdateUpgradePrice(int price) override { factoryPriceForUpgrade = price; }

    // FactoryController
    void SaveData() override;
    void LoadData() override;
    float GetRemainingProductionTimer() override;
    void UpdatePickUpWorkerShouldSkip() override { pickUpWorkerShouldSkip = currentOutputAmount <= 0; }
    bool IsCurrentlyInProduction() override { return isInProduction; }
    void UpdateInputAndOutputUI(bool shouldAnimateForUpgrade) override;
    int GetFactoryStackUpgradePrice() override { return StackUpgradePriceFor(factoryPriceForUpgrade, currentFactoryLevel); }
    int GetFactorySpeedUpgradePrice() override {
        return SpeedUpgradePriceFor(factoryPriceForUpgrade, currentFactorySpeedLevel);
    }
    void UpgradeFactory() override;
    void UpdateAnimationSpeed() override {}  // the truck's animation never changes speed
    void CheckOnProductionOutputWhenStart() override;
    void GetPickedUp() override;
    std::string GetFactoryName() override { return factoryName; }
    AssetAddress GetFactoryIconSprite() override { return factorySpriteIcon; }

protected:
    void Update() override;
    void OnExtraAwake() override;
    void ActivateMat() override;
    void DeactivateMat() override;
    bool ValidateSetUp() override;

private:
    struct RecordView;
    Transform* Truck();
    void Load();

    bool truckAway_ = false;     // out of sight with the load
    bool drivingBack_ = false;   // on its way back
};
