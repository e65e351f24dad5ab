#pragma once
// A plant plot: grows its good without input, one at a time, each taking the cycle length, until its output
// mat is full. At every scene start an unlocked plot is full. No stack or speed upgrades; the machine
// booster leaves it alone.

#include "game/stations/FactoryController.h"

class NavMeshObstacle;

class FactoryAutoProduceController : public FactoryController {
    PLUMBURY_COMPONENT(FactoryAutoProduceController, FactoryController)
public:
    // Editor-set
    Handle<NavMeshObstacle> navMeshObstacles;  // refreshed when the output mat is shown
    float lerpDurationForOutput = 0.5f;        // seconds a grown good takes onto its place
    Handle<ParticleSystem> pickUpParticlePS;   // plays when a good is taken

    // State
    float currentProductionTimer = 0;

    void Fields(FieldVisitor& v) override;

    // Begins growing one good (nothing while one grows).
    void StartProduction();
    // The grown good goes to a free output place.
    void FactoryProductionCycleFinished();

    // MasterController
    void ActivateObject(GameObject* theActivator, float anyDelay) override;

    // FactoryController
    void SaveData() override;
    void LoadData() override;
    float GetRemainingProductionTimer() override { return desiredProductionLength - currentProductionTimer; }
    bool AcceptObject(MyObjectType) override { return false; }
    void SpeedUpFactoryBy(float, float) override {}
    // The multiplier stays 1 and the cycle the editor's; the animator runs at its base speed.
    void UpdateAnimatorAndProductionSpeed() override;
    void AfterProductionCycleFinishAnim(MyObjectController& myObjectController) override;
    // Fills every output place.
    void CheckOnProductionOutputWhenStart() override;
    void GetPickedUp() override;

protected:
    void Update() override;
    void ActivateMat() override;
    void DeactivateMat() override;
    bool ValidateSetUp() override;

private:
    struct RecordView;
    bool HasFreeSlot();
    void GoIdle();
};
