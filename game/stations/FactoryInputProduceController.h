#pragma once
// A machine or animal pen with one input: each cycle consumes one good from its input mat, runs for the
// cycle length and flies one output good onto the output mat. Base of the pond and of the machines with
// two, three and four inputs, which add input mats through Input(i) and change the few rules below
// (sound, effects, help thresholds).
//
// The input counters count goods landed on the input mats and not yet consumed; they live only in memory,
// so after a restart the input mats start empty. The output amount is restored from the progress record.

#include <string>
#include <vector>

#include "game/stations/FactoryController.h"

class MatInputController;
class NavMeshObstacle;

class FactoryInputProduceController : public FactoryController {
    PLUMBURY_COMPONENT(FactoryInputProduceController, FactoryController)
public:
    // Machine stack limits by stack level.
    static constexpr int kMachineLimits[3] = {4, 6, 8};

    // Editor-set
    Vec3 VectorHalf{0.5f, 0.5f, 0.5f};  // scale of an input good inside the machine
    float productionSFXVolume = 1;
    std::vector<AssetAddress> startProductionSFXClip;  // one drawn at random per cycle started on input
    Handle<ParticleSystem> productionPS;
    std::string factoryName;
    AssetAddress factorySpriteIcon;
    std::vector<int> inputAndOutputLimitList;  // an animal pen's limits for stack levels 0, 1, 2 [> 0]
    std::vector<Handle<NavMeshObstacle>> navMeshObstacles;
    Handle<GameObject> factoryInputSlot;  // where consumed inputs go
    MyObjectType inputObjectType = MyObjectType::Wheat;
    Handle<MatInputController> matInputInstance;

    // Set by the unlock mat: the base b of the price formulas.
    int factoryPriceForUpgrade = 0;

    // State
    Handle<MyObjectController> inputObject;
    int currentObjectToProcess = 0;
    float currentProductionTimer = 0;

    void Fields(FieldVisitor& v) override;

    // One input line: its good, its mat, its counter and the good it is consuming.
    struct InputLine {
        MyObjectType* type;
        Handle<MatInputController>* mat;
        int* count;
        Handle<MyObjectController>* object;
    };
    virtual int InputCount() const { return 1; }
    // Line i, 0 to InputCount() - 1.
    virtual InputLine Input(int i);
    MatInputController* InputMat(int i);

    // Not in production and the output mat has a free place.
    bool ShouldStartProduction();
    virtual void StartProduction();
    virtual void FactoryProductionCycleFinished();
    // Test fill: ceil(matInputCapacityForDebug x limit) pooled goods onto every input mat.
    void StartPopulatingInputManually();

    // MasterController
    void ActivateObject(GameObject* theActivator, float anyDelay) override;
    void UpdateUpgradePrice(int price) override { factoryPriceForUpgrade = price; }

    // FactoryController
    void SaveData() override;
    void LoadData() override;
    int GetRemainingInputSpot(MyObjectType inputObjType) override;
    float GetRemainingProductionTimer() override;
    bool AcceptObject(MyObjectType objectType) override;
    MatController* GetMatInput(MyObjectType myObjectType) override;
    void NeedWorkersHelp() override;
    std::vector<MyObjectType> GetAllFactoryInputObjectType() override;
    MyObjectType GetFactoryInputObjectType() override;
    float GetInputCapacityForObjectType(MyObjectType objectType) override;
    float GetInputCapacity() override;
    float GetFactoryCapacity(MyObjectType objectType) override;
    MyObjectType GetFirstInput() override { return inputObjectType; }
    void UpdatePickUpWorkerShouldSkip() override;
    void UpdateDropOffWorkerShouldSkip() override;
    bool IsCurrentlyInProduction() override { return isInProduction; }
    void UpdateInputAndOutputUI(bool shouldAnimateForUpgrade) override;
    int GetFactoryStackUpgradePrice() override { return StackUpgradePriceFor(factoryPriceForUpgrade, currentFactoryLevel); }
    int GetFactorySpeedUpgradePrice() override {
        return SpeedUpgradePriceFor(factoryPriceForUpgrade, currentFactorySpeedLevel);
    }
    void UpgradeFactory() override;
    void AfterProductionCycleFinishAnim(MyObjectController& myObjectController) override;
    void GetPickedUp() override;
    void NewInputNotification(int matInputIndex) override;
    void CheckOnProductionOutputWhenStart() override;
    std::string GetFactoryName() override { return factoryName; }
    AssetAddress GetFactoryIconSprite() override { return factorySpriteIcon; }

    // The stack limit of a level for this kind; the level is brought back into [0, 2].
    int LimitForLevel();

protected:
    void Update() override;
    void OnExtraAwake() override;
    void ActivateMat() override;
    void DeactivateMat() override;
    bool ValidateSetUp() override;

    // What each member changes
    virtual bool PlaysSoundOnInput() const { return true; }
    virtual bool UsesProductionPS() const { return true; }
    virtual bool UsesAnimatorFlag() const { return true; }
    // A worker is asked to bring input i when its mat holds this many or fewer; -1: always.
    virtual int HelpThreshold(int i) const { return -1; }
    // The record with or without the output amount (the pond writes none).
    virtual bool SavesOutputAmount() const { return true; }
    // The output good at the end of a cycle, just sent to its place.
    virtual void OnOutputSent(MyObjectController& good) {}
    // The factory goes idle after the last cycle.
    virtual void GoIdle();

    bool AllInputsWaiting();
    // The first line whose good is `type`; -1 when no line takes it (never another line's mat).
    int LineFor(MyObjectType type);
    float Ratio(int i);
    void UpdateSkipFlags();
    void PlayProductionSound();

private:
    struct RecordView;
};
