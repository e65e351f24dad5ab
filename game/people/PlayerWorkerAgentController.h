#pragma once
// A hired shelf stocker: a carrier walked by a navigation agent instead of the joystick. It chooses the
// neediest of the shelves it serves, fetches their goods from a factory's output mat, stocks the shelf,
// throws what no shelf takes into the nearest trash bin and rests at its hire mat when nothing needs doing.
// It levels up in carry and speed, can be paused, and joins the worker booster. Base of the chef and the
// farmer (PlayerWorkerFeedController), which replace the choice of where to fetch and deliver.
//
// Workers take and hand over goods through the mats they were sent to, never by trigger contacts, so they
// need no collider. The hire and both levels are saved in the mart's station file; the job is not.

#include <string>
#include <vector>

#include "game/people/PlayerController.h"

class FactoryController;
class MatOutputController;
class NavMeshAgent;
class ProgressManager;
class Renderer;
class ShelfController;
class ShelfManager;
class TrashBinController;

enum class WorkerState { JustBorn, JobCompleted, PickingUp, DroppingOff, GoToTrashBin, NoMoreDropOff, IdleNoJob, GoingToRest };

class PlayerWorkerAgentController : public PlayerController {
    PLUMBURY_COMPONENT(PlayerWorkerAgentController, PlayerController)
public:
    static constexpr float kFirstJobDelay = 0.5f;       // from start or hire to the first job
    static constexpr float kArrivalReadyDelay = 1.0f;   // from the first job to the first arrival test
    static constexpr float kWalkBlock = 0.2f;           // no arrival test this long after a walk starts
    static constexpr float kArrivalDistance = 1.0f;     // remaining path length that counts as arrived
    // Straight distance to the place walked to (without its random offset) that counts as arrived too: the
    // worker reaches its mats from there when customers crowd the last stretch of its path.
    static constexpr float kReachDistance = 2.5f;
    // A walk that gets no nearer for maxStuckTimer seconds within this straight distance of its place counts
    // as arrived (a crowd of customers stands in the way); farther out it is planned again.
    static constexpr float kBlockedReachDistance = 6.0f;
    static constexpr float kDestinationSpread = 1.0f;   // random offset of a destination, each of x and z
    static constexpr float kUnlockSoundDelay = 1.75f;
    static constexpr float kRestTurnDuration = 0.5f;
    static constexpr float kBoosterExtraSpeed = 10;     // a worker hired while the worker booster runs

    // Levels: carry 3, 4, 5 then 6 at the top level; speed 9, 11, 13 then 15.
    static constexpr int kTopLevel = 3;
    // The carry limit of a stack level; a level past the top is brought back to it.
    static int CarryLimitForLevel(int& stackLevel);
    // The walking speed of a speed level, brought back likewise; a negative level gives -1 (unchanged).
    static float SpeedForLevel(int& speedLevel);

    // Editor-set
    std::vector<MyObjectType> responsibleObjectTypeList;  // the goods this worker looks after
    // Where it stands when hired and at every start; where it was placed when unset.
    Handle<GameObject> workerSpawnPointTransform;
    // Served shelves and the factories that fill them; found from the responsible goods when empty.
    std::vector<Handle<ShelfController>> shelfList;
    std::vector<Handle<FactoryController>> factorySourceList;
    float maxStuckTimer = 2.5f;  // seconds of fruitless ticks at a mat before giving up on it
    float maxIdleTimer = 3.5f;   // seconds between two job checks while resting

    // Saved
    bool isUnlocked = false;  // hired

    // State
    bool isWorkerPaused = false;
    int workerIndex = 0;  // numbered by the progress manager; not read here
    WorkerState myCurrentState = WorkerState::JustBorn;
    Handle<Renderer> myRenderer;          // goods fly onto the stack only while it is seen
    Handle<NavMeshAgent> navMeshAgent;
    Handle<GameObject> pickingUpPlace;
    Handle<GameObject> droppingOffPlace;
    bool shouldStopMoving = false;
    Vec3 targetPos;                       // the current target without its random offset
    MyObjectType agentCurrentObjectType = MyObjectType::NumberOfTypes;   // the last good taken
    MyObjectType agentToAllowOnObjectType = MyObjectType::NumberOfTypes;  // wanted; NumberOfTypes at rest
    Handle<ShelfManager> shelfManagerInstance;
    Handle<ProgressManager> progressManagerInstance;
    float stuckTimer = 0;
    bool isIdle = false;
    float currentIdleTimer = 0;
    float waitTimerBeforeCheckingForPickUpAgain = 0;  // waiting for a single source to produce
    std::vector<MyObjectType> helpObjectTypeList;     // goods asked for by stations, each once
    bool isIdleAnim = false;
    std::vector<Handle<FactoryController>> availableFactoryList;  // unlocked sources of the wanted good
    int pickupIndex = 0;
    Handle<FactoryController> factoryToPickUpFrom;
    Handle<ShelfController> shelfToDropOff;
    bool readyToStartDetectingDistance = false;
    bool justStartedWalking = false;
    std::string saveFileName;
    Handle<GameObject> restPosition;  // the hire mat; the spawn point until one is given
    MyObjectType myObjectType = MyObjectType::NumberOfTypes;  // top good when a drop-off place is chosen
    Handle<MatController> matInputInstance;    // where the stack goes: a shelf, factory input or trash mat
    Handle<TrashBinController> trashBin;
    Handle<MatOutputController> matOutputInstance;  // where goods are taken from

    // The kind is known before creation: the progress manager sorts workers placed switched off too.
    PlayerWorkerAgentController() { workerType = WorkerType::Shelf; }

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Hire and set-up (MasterController)
    void ActivateObject(GameObject* theActivator, float anyDelay) override;
    void SetWorkerRestArea(Transform* restArea) override;
    void SetRestArea(Transform* restArea) { SetWorkerRestArea(restArea); }
    void UpdateUpgradePrice(int price) override { workerPriceForUpgrade = price; }

    // Stations ask for goods of a kind; each kind is queued once.
    void Help(MyObjectType inputObjectType);

    // Manage menu
    bool IsWorkerPaused() override { return isWorkerPaused; }
    void PauseWorker() override;
    void ResumeWorker() override;

    // Upgrade screens
    void SetWorkerType() override { workerType = WorkerType::Shelf; }
    WorkerType GetWorkerType() const { return workerType; }
    std::vector<MyObjectType> GetResponsibilityObjectTypes() override;
    std::vector<AssetAddress> GetResponsibilityIcons() override;
    bool AbleToUpgradeBasedOnRank(UpgradeType upgradeType) override;
    int GetWorkerRankRequirement(UpgradeType upgradeType) override;
    bool IsUnlocked() override { return isUnlocked; }
    int GetCurrentLevel() override { return currentStackLevel + currentSpeedLevel; }
    int GetStackLevel() const { return currentStackLevel; }
    int GetSpeedLevel() const { return currentSpeedLevel; }
    void SetWorkerIndex(int index) { workerIndex = index; }
    void UpgradeCarryingLimit() override;
    void UpgradeSpeed() override;

    // Levels and boosts
    void UpdateWorkerSpeed() override;
    void UpdateWorkerStack() override;
    void UpdateMaxTransform() override;
    void BoostSpeedBy(float extraSpeed, float duration) override;
    void ResumeSpeed() override;
    // Joins a running worker booster with +10 speed for the time it has left.
    void CheckIfCurrentlyBoosted();

    // Saving
    void SaveData() override;
    void LoadData() override;
    void UpdateSaveFileName() override;

    // Carrier steps workers do without (they touch no mat and no desk)
    void StepOnCashier(CashierController&) override {}
    void StepOutOfCashier(CashierController&) override {}
    void SteppedOnMat() override {}
    void SteppedAway(MatController&) override {}
    void VibrateLight() override {}
    void CheckAnimation(bool) override {}
    void ContactBegin(Collider&) override {}
    void ContactEnd(Collider&) override {}
    void AdviseAgentOnObjectPickUp(MyObjectController& objectController) override;
    void DropOffInput(MyObjectController& inputObject) override;

    // The job
    // Finds the served stations and the sources when the scene gives none.
    virtual void CheckOnFactorySourceAndDropOffList();
    virtual bool IsDropOffFull();
    virtual bool ShouldWorkerWait();
    // Where to deliver the stack, also choosing the mat it goes into; null when there is nowhere.
    virtual Transform* GetDropOffPlace();
    // The served shelf that needs goods most and has room, or null.
    ShelfController* DecideDemandToFill();
    virtual void NewPickUpLogic();
    // Tells each served station that this worker looks after it.
    virtual void AssignResponsibilitiesToDropOffPlaces();
    void NewDropOffLogic();
    virtual bool DonePickingUp();
    // The first unlocked source of `type`, after listing all of them; null without one.
    FactoryController* FindTheProduceFactoryFor(MyObjectType type);
    // The next listed source that has goods or is making them, or null.
    FactoryController* CheckOtherFactories();
    void GoToRestAndWaitForAJob();
    void GoToTrashBin();

    // Run by name
    void JobCompleted();
    void SetReadyToStartDetectingDistance();
    void SetJustStartedWalkingToFalse();
    void PlayUnlockWorkerSFX();

protected:
    void OnExtraAwake() override;
    void OnExtraStart() override;
    void Update() override;
    void FlyOntoStack(MyObjectController& item, Vec3 localPos) override;

    // Walking
    void GoToDestination(WorkerState state, Vec3 position, bool spread = true);
    void JustStartedWalking();
    void StopOnTheSpot();
    void UpdateWalkingAnim();
    void UpdateIdleAnim();
    void MoveToSpawnPoint();
    // Starts the walk to a source's output spot, when that spot is in the scene.
    bool WalkToSource(FactoryController& source, bool spread);

    // Hire bookkeeping of each kind of worker.
    virtual void CountHire(ProgressManager& pm);

    ProgressManager* Progress() const;
    ShelfManager* Shelves() const;

private:
    struct RecordView;
    void PickingUpTick(float dt);
    void DroppingOffTick(float dt);
    void TrashTick(float dt);
    void RestTick(float dt);
    // A walk that gets no nearer is taken as arrived near its place, or planned again; true when arrived.
    bool WatchWalk(float dt, float apart);
    void ApplyAgentSpeed();

    float boostExtra_ = 0;     // speed the running boost adds
    Vec3 walkPlace_;           // the place of the current walk, without its random offset
    Vec3 placedPosition_;      // the spawn point when none is set
    Quat placedRotation_;
    float standingStill_ = 0;  // seconds a walk has got no nearer
    float nearestYet_ = 0;     // the least remaining distance of the current walk
    bool blockedArrival_ = false;  // the current walk was taken as arrived short of its place
};
