/*
 * Runs a hired worker that carries goods from factories to the shelves it serves. Update acts as a
 * state machine: a finished job leads to NewPickUpLogic, which picks a shelf and a source,
 * GoToDestination starts the walk, and on arrival one tick method per state picks up, drops off,
 * throws away or rests. Those ticks then choose the next walk themselves, so control circles
 * between NewPickUpLogic, NewDropOffLogic, GoToTrashBin and GoToRestAndWaitForAJob. The methods
 * share the chosen shelf, factory and mat handles and a few timers, which each new walk or job
 * choice resets. Levels, boosts, hiring and saving sit around this loop and feed it the carrying
 * limit and the speed.
 */
#include "game/people/PlayerWorkerAgentController.h"

#include <algorithm>
#include <limits>

#include "game/goods/MyObjectController.h"
#include "game/goods/MyObjectManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/FactoryController.h"
#include "game/stations/MatController.h"
#include "game/stations/MatOutputController.h"
#include "game/stations/MatShelfController.h"
#include "game/stations/MatTrashController.h"
#include "game/stations/ShelfController.h"
#include "game/stations/ShelfManager.h"
#include "game/stations/TrashBinController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/Navigation.h"
#include "platform/storage/SaveStore.h"
#include "platform/visuals/Particles.h"
#include "platform/visuals/Renderer.h"

PLUMBURY_REGISTER_COMPONENT(PlayerWorkerAgentController)

struct PlayerWorkerAgentController::RecordView {
    // A reference, so one field list serves both ways: saving reads the worker's own fields and
    // loading writes straight into them.
    PlayerWorkerAgentController& owner;
    // Only the hire flag and the two levels go into the record. Goods in hand, the current job and
    // a running boost are not part of it.
    void Fields(FieldVisitor& v) {
        v("isUnlocked", owner.isUnlocked);
        v("currentStackLevel", owner.currentStackLevel);
        v("currentSpeedLevel", owner.currentSpeedLevel);
    }
};

// These are the settings of a placed worker, separate from the progress that RecordView saves.
// Either list may be left empty, in which case CheckOnFactorySourceAndDropOffList tries to fill it
// on waking.
void PlayerWorkerAgentController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("responsibleObjectTypeList", responsibleObjectTypeList);
    v("workerSpawnPointTransform", workerSpawnPointTransform);
    v("shelfList", shelfList);
    v("factorySourceList", factorySourceList);
    v("maxStuckTimer", maxStuckTimer);
    v("maxIdleTimer", maxIdleTimer);
}

// Invoke and CancelInvoke in this class name their methods by string, so these names must stay the
// same as the strings used there.
void PlayerWorkerAgentController::RegisterMethods(MethodTable& t) {
    t.Bind("JobCompleted", &PlayerWorkerAgentController::JobCompleted);
    t.Bind("SetReadyToStartDetectingDistance", &PlayerWorkerAgentController::SetReadyToStartDetectingDistance);
    t.Bind("SetJustStartedWalkingToFalse", &PlayerWorkerAgentController::SetJustStartedWalkingToFalse);
    t.Bind("PlayUnlockWorkerSFX", &PlayerWorkerAgentController::PlayUnlockWorkerSFX);
}

// ================================================================ Levels

int PlayerWorkerAgentController::CarryLimitForLevel(int& stackLevel) {
    // A negative level gets the base limit of 3 and is left as it is.
    if (stackLevel < 0) return 3;
    if (stackLevel >= kTopLevel) {
        // The level comes in by reference, so a value past the top is also corrected in the
        // caller's field and is saved that way.
        stackLevel = kTopLevel;
        return 6;
    }
    // Below the top, each level adds one good: level 0 carries 3, level 1 carries 4.
    return 3 + stackLevel;
}

float PlayerWorkerAgentController::SpeedForLevel(int& speedLevel) {
    // The -1 is a signal rather than a speed: UpdateWorkerSpeed sees it and leaves the current
    // speed alone.
    if (speedLevel < 0) return -1;
    if (speedLevel >= kTopLevel) speedLevel = kTopLevel;
    // Level 0 walks at 9 and level 1 at 11. As with the carrying limit, a level past the top has
    // already been pulled back in the caller's field.
    return 9.0f + 2.0f * static_cast<float>(speedLevel);
}

void PlayerWorkerAgentController::UpdateWorkerStack() { carryingLimit = CarryLimitForLevel(currentStackLevel); }

void PlayerWorkerAgentController::UpdateWorkerSpeed() {
    const float levelSpeed = SpeedForLevel(currentSpeedLevel);
    if (levelSpeed < 0) return;
    // An upgrade during a boost raises the speed the boost ends on, and keeps the boost on top.
    if (_isBoosterOn) {
        // With an extra of 4, going from level 0 to level 1 during a boost stores 11 as the speed
        // to return to and walks at 15 until then.
        speedBeforeBoost = levelSpeed;
        speed = levelSpeed + boostExtra_;
    } else {
        speed = levelSpeed;
    }
    ApplyAgentSpeed();
}

void PlayerWorkerAgentController::UpdateMaxTransform() {
    if (GameObject* slot = maxSlotTransform.Get()) {
        Vec3 p = slot->transform.LocalPosition();
        // The marker rises with the limit so that it stays above a full stack: a limit of 3 puts
        // it at 7, a limit of 6 at 11.5.
        p.y = static_cast<float>(carryingLimit) * 1.5f + 2.5f;
        slot->transform.SetLocalPosition(p);
    }
}

// The agent walks by its own speed value, so every change to the worker's speed has to be copied
// over here or it has no effect on the walk.
void PlayerWorkerAgentController::ApplyAgentSpeed() {
    if (NavMeshAgent* agent = navMeshAgent.Get()) agent->speed = speed;
}

void PlayerWorkerAgentController::BoostSpeedBy(float extraSpeed, float duration) {
    // Tested before the base call, so a boost that arrives while another is running does not
    // replace the extra that UpdateWorkerSpeed adds on top.
    if (!_isBoosterOn) boostExtra_ = extraSpeed;
    Super::BoostSpeedBy(extraSpeed, duration);
    ApplyAgentSpeed();
}

void PlayerWorkerAgentController::ResumeSpeed() {
    Super::ResumeSpeed();
    // Cleared once the base class has ended the boost, so no old extra is left for a later upgrade
    // to add.
    boostExtra_ = 0;
    ApplyAgentSpeed();
}

void PlayerWorkerAgentController::CheckIfCurrentlyBoosted() {
    const ProgressManager* pm = Progress();
    const float left = pm ? pm->WorkerBoostRemaining() : 0;
    // A worker hired in the middle of a boost joins it for the time that remains, not for a full
    // one.
    if (left > 0) BoostSpeedBy(kBoosterExtraSpeed, left);
}

void PlayerWorkerAgentController::UpgradeCarryingLimit() {
    Super::UpgradeCarryingLimit();
    // The worker's own record is written after the base upgrade, so it holds the fields as that
    // upgrade left them. The scene's progress is saved after it.
    SaveData();
    if (ProgressManager* pm = Progress()) pm->SaveSceneGame();
}

void PlayerWorkerAgentController::UpgradeSpeed() {
    IncreaseCompletionMart();
    justUpgradeType = UpgradeType::SpeedUpgrade;
    if (upgradePS) PlayUpgradePS();
    // Raised before the check, the progress event and the save, so all three work with the new
    // level.
    ++currentSpeedLevel;
    CheckPlayerUpgrade();
    GameSingleton::SubmitGAProgressionCompleted(Format("{0} Speed Level", gameObject().Name()), currentSpeedLevel);
    SaveData();
    if (ProgressManager* pm = Progress()) pm->SaveSceneGame();
}

bool PlayerWorkerAgentController::AbleToUpgradeBasedOnRank(UpgradeType upgradeType) {
    const GameManager* gm = GameManager::instance.Get();
    const PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr;
    // Ranks count from 1, so a player level of 4 is rank 5, and without a player the rank is 1.
    // The value is widened before the addition so that adding 1 cannot overflow an int.
    const long long rank = player ? static_cast<long long>(player->GetPlayerLevelXP()) + 1 : 1;
    return rank >= GetWorkerRankRequirement(upgradeType);
}

int PlayerWorkerAgentController::GetWorkerRankRequirement(UpgradeType upgradeType) {
    const int level = upgradeType == UpgradeType::CarryUpgrade ? currentStackLevel : currentSpeedLevel;
    // The table is indexed by the level the worker has now, so an entry is the rank needed to
    // leave that level. With two entries, level 2 is past the end and gives 0, which asks for no
    // rank.
    if (level < 0 || static_cast<size_t>(level) >= rankRequirementForUpgrade.size()) return 0;
    return rankRequirementForUpgrade[static_cast<size_t>(level)];
}

std::vector<MyObjectType> PlayerWorkerAgentController::GetResponsibilityObjectTypes() {
    std::vector<MyObjectType> out;
    // A worker not yet hired is responsible for nothing, even though its lists may already be
    // filled.
    if (!isUnlocked) return out;
    for (const Handle<FactoryController>& h : factorySourceList) {
        const FactoryController* f = h.Get();
        if (!f || !f->IsFactoryUnlocked()) continue;
        // Two factories with the same output give one entry, placed where the first of them stands
        // in the list.
        if (std::find(out.begin(), out.end(), f->GetOutputObjectType()) == out.end()) out.push_back(f->GetOutputObjectType());
    }
    return out;
}

std::vector<AssetAddress> PlayerWorkerAgentController::GetResponsibilityIcons() {
    std::vector<AssetAddress> icons;
    const MyObjectManager* catalogue = MyObjectManager::instance.Get();
    // Without a catalogue a blank address is added instead of nothing, so the icons keep the same
    // count and order as the types.
    for (MyObjectType type : GetResponsibilityObjectTypes()) icons.push_back(catalogue ? catalogue->GetObjectIcon(type) : AssetAddress{});
    return icons;
}

// ================================================================ Saving

void PlayerWorkerAgentController::UpdateSaveFileName() { saveFileName = GameManager::GetFileSaveName(); }

void PlayerWorkerAgentController::LoadData() {
    // Without a file name or a stored record, the values the worker was placed with stay in force.
    if (!saveFileName.empty() && SaveStore::Instance().KeyExists(saveFileName, saveKeyName)) {
        RecordView view{*this};
        (void)ProgressManager::LoadRecord(saveFileName, saveKeyName, view);
    }
    // Outside the condition, so the two flags agree whether or not a record was loaded.
    masterIsUnlocked = isUnlocked;
}

void PlayerWorkerAgentController::SaveData() {
    // Until a save file name is set there is nowhere to write, and the call does nothing. A failed
    // save is logged and the worker carries on.
    if (saveFileName.empty()) return;
    RecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(saveFileName, saveKeyName, view); !saved) Log::Error(saved.message);
}

// ================================================================ Creation, start and hire

void PlayerWorkerAgentController::OnExtraAwake() {
    // The pose in the scene is kept before anything moves the worker. It stands in for a missing
    // spawn point, both when the worker is placed and when it goes to rest.
    placedPosition_ = transform().Position();
    placedRotation_ = transform().Rotation();
    navMeshAgent = Handle<NavMeshAgent>(GetComponent<NavMeshAgent>());
    // A missing agent is reported here once. The walking methods tolerate it, but Update then
    // stops before the arrival test, so such a worker does no pick-ups or drop-offs.
    if (!navMeshAgent) Log::Error(std::string(TypeName()) + " \"" + gameObject().Name() + "\": no NavMeshAgent");
    myRenderer = Handle<Renderer>(GetComponentInChildren<Renderer>(true));
    if (!isUnlocked) gameObject().SetActive(false);
    // Also runs for a worker that has just been switched off, so its lists are prepared before the
    // hire.
    CheckOnFactorySourceAndDropOffList();
}

void PlayerWorkerAgentController::OnExtraStart() {
    if (GameManager* gm = GameManager::instance.Get()) {
        shelfManagerInstance = gm->shelfManagerInstance;
        progressManagerInstance = gm->progressManagerInstance;
    }
    SynchroniseSpeedAnimation();
    AssignResponsibilitiesToDropOffPlaces();
    // ActivateObject calls this method directly, so it can run more than once. Cancelling first
    // leaves a single first job pending, timed from the latest call.
    CancelInvoke("JobCompleted");
    Invoke("JobCompleted", kFirstJobDelay);
    if (isUnlocked) MoveToSpawnPoint();
}

void PlayerWorkerAgentController::ActivateObject(GameObject*, float) {
    // A worker placed switched off wakes up, finds itself not hired and switches off again: the hire
    // switches it back on.
    gameObject().SetActive(true);
    // Set after switching on, because waking up may load the record and switch an unhired worker
    // off again.
    isUnlocked = true;
    masterIsUnlocked = true;
    // The move comes before the smoke, which is placed at the worker's position and so appears at
    // the spawn point.
    MoveToSpawnPoint();
    if (GameManager* gm = GameManager::instance.Get())
        if (ParticleSystem* smoke = gm->GetPooledParticleSystem(Particletype::Big)) {
            smoke->transform().SetPosition(transform().Position());
            smoke->Play();
        }
    CancelInvoke("PlayUnlockWorkerSFX");
    Invoke("PlayUnlockWorkerSFX", kUnlockSoundDelay);
    CheckIfCurrentlyBoosted();
    OnExtraStart();
    // Without a ProgressManager the hire is not counted, but the worker's own record is still
    // saved below.
    if (ProgressManager* pm = Progress()) CountHire(*pm);
    SaveData();
}

void PlayerWorkerAgentController::CountHire(ProgressManager& pm) { pm.IncreaseNumberOfWorkerShelf(); }

void PlayerWorkerAgentController::PlayUnlockWorkerSFX() { SoundManager::PlayUnlockWorker(transform().Position()); }

void PlayerWorkerAgentController::SetWorkerRestArea(Transform* restArea) {
    // Passing null clears the rest place, and the worker then rests at its spawn point or, without
    // one, where it was placed.
    restPosition = restArea ? Handle<GameObject>(&restArea->gameObject()) : Handle<GameObject>();
}

void PlayerWorkerAgentController::MoveToSpawnPoint() {
    const GameObject* spawn = workerSpawnPointTransform.Get();
    // The old path is dropped first, otherwise the agent would go on following it from the new
    // position.
    if (NavMeshAgent* agent = navMeshAgent.Get()) agent->ResetPath();
    transform().SetPosition(spawn ? spawn->transform.Position() : placedPosition_);
    transform().SetRotation(spawn ? spawn->transform.Rotation() : placedRotation_);
}

void PlayerWorkerAgentController::JobCompleted() {
    // The next Update sees this state and chooses a job. Arrival is judged only after the delay
    // below, so the first walk can begin before that.
    myCurrentState = WorkerState::JobCompleted;
    CancelInvoke("SetReadyToStartDetectingDistance");
    Invoke("SetReadyToStartDetectingDistance", kArrivalReadyDelay);
}

void PlayerWorkerAgentController::SetReadyToStartDetectingDistance() { readyToStartDetectingDistance = true; }

// ================================================================ Lists and help

void PlayerWorkerAgentController::CheckOnFactorySourceAndDropOffList() {
    ProgressManager* pm = Progress();
    // Without a ProgressManager or any types to serve there is nothing to look up, and the lists
    // stay as they are.
    if (!pm || responsibleObjectTypeList.empty()) return;
    if (shelfList.empty())
        for (MyObjectType type : responsibleObjectTypeList)
            if (ShelfController* shelf = pm->GetShelfFor(type)) shelfList.emplace_back(shelf);
    // Each list is filled only when empty, so shelves or factories assigned by hand are kept, and
    // one list can be set by hand while the other is looked up.
    if (factorySourceList.empty()) pm->AssignFactorySourceListFor(factorySourceList, responsibleObjectTypeList);
}

// A shelf holds one worker here, so where two workers list the same shelf, the last to run this is
// the one it points to.
void PlayerWorkerAgentController::AssignResponsibilitiesToDropOffPlaces() {
    for (const Handle<ShelfController>& h : shelfList)
        if (ShelfController* shelf = h.Get()) shelf->assignedWorkerAgent = Handle<PlayerWorkerAgentController>(this);
}

// Asking twice for the same type adds it once.
void PlayerWorkerAgentController::Help(MyObjectType inputObjectType) {
    if (std::find(helpObjectTypeList.begin(), helpObjectTypeList.end(), inputObjectType) == helpObjectTypeList.end())
        helpObjectTypeList.push_back(inputObjectType);
}

// ================================================================ Pause

void PlayerWorkerAgentController::PauseWorker() {
    // While this is set, NewPickUpLogic sends the worker to rest and RestTick does not look for
    // work.
    isWorkerPaused = true;
    // One carrying goods delivers them first; its next job choice sends it to rest.
    if (carryingCount <= 0) GoToRestAndWaitForAJob();
}

void PlayerWorkerAgentController::ResumeWorker() {
    // Must be cleared before the job choice, which would otherwise send the worker straight back
    // to rest.
    isWorkerPaused = false;
    NewPickUpLogic();
}

// ================================================================ Choosing the job

FactoryController* PlayerWorkerAgentController::FindTheProduceFactoryFor(MyObjectType type) {
    // This list is shared state and is rebuilt on every call, so it holds the sources of the last
    // type asked for. CheckOtherFactories later walks through it.
    availableFactoryList.clear();
    for (const Handle<FactoryController>& h : factorySourceList) {
        FactoryController* f = h.Get();
        if (!f || !f->IsFactoryUnlocked() || f->GetOutputObjectType() != type) continue;
        const bool listed = std::any_of(availableFactoryList.begin(), availableFactoryList.end(),
                                        [&](const Handle<FactoryController>& a) { return a.Get() == f; });
        if (!listed) availableFactoryList.push_back(h);
    }
    pickupIndex = 0;
    // The first match is returned whether or not it has goods, so callers test
    // pickUpWorkerShouldSkip themselves.
    return availableFactoryList.empty() ? nullptr : availableFactoryList.front().Get();
}

FactoryController* PlayerWorkerAgentController::CheckOtherFactories() {
    // The search goes forward only. With three sources and index 0 it tries 1 and then 2; once the
    // last has been used it returns null, and the trip ends there.
    for (size_t i = static_cast<size_t>(pickupIndex) + 1; i < availableFactoryList.size(); ++i) {
        FactoryController* f = availableFactoryList[i].Get();
        // The next source worth the walk: one with goods or making them.
        if (f && !f->pickUpWorkerShouldSkip) {
            pickupIndex = static_cast<int>(i);
            return f;
        }
    }
    return nullptr;
}

ShelfController* PlayerWorkerAgentController::DecideDemandToFill() {
    // Starting at 0 with a greater-or-equal test lets a shelf whose ratio is exactly 0 still be
    // chosen.
    float bestRatio = 0;
    ShelfController* best = nullptr;
    for (const Handle<ShelfController>& h : shelfList) {
        ShelfController* shelf = h.Get();
        if (!shelf || !shelf->IsShelfUnlocked() || shelf->WorkerShouldSkip()) continue;
        const FactoryController* source = FindTheProduceFactoryFor(shelf->GetShelfObjectType());
        // A shelf whose source has nothing to offer is passed over however great its need, so the
        // worker does not walk for goods it cannot get.
        if (!source || source->pickUpWorkerShouldSkip) continue;
        const float ratio = shelf->GetDemandRatio();
        // Greater or equal: of two shelves in equal need the later one is stocked.
        if (ratio >= bestRatio) {
            // With ratios 0.4, 0.7 and 0.7 the second shelf replaces the first and the third
            // replaces the second.
            bestRatio = ratio;
            best = shelf;
        }
    }
    if (!best) {
        // None qualified: the first served shelf is the candidate, but only an unlocked one.
        ShelfController* first = shelfList.empty() ? nullptr : shelfList.front().Get();
        best = first && first->IsShelfUnlocked() ? first : nullptr;
    }
    // Applies to the fallback shelf as well: without at least one free spot the answer is null,
    // and the worker rests.
    return best && best->GetShelfRemainingSpot() >= 1 ? best : nullptr;
}

bool PlayerWorkerAgentController::WalkToSource(FactoryController& source, bool spread) {
    Transform& spot = source.GetOutputWorkerSlot();
    // Checked before any field is changed, so on false the worker's targets, state and walk are as
    // they were.
    if (!spot.gameObject().ActiveInHierarchy()) return false;
    pickingUpPlace = Handle<GameObject>(&spot.gameObject());
    factoryToPickUpFrom = Handle<FactoryController>(&source);
    matOutputInstance = Handle<MatOutputController>(source.GetMatOutput());
    currentMatOutputInstance.Reset();
    targetPos = spot.Position();
    agentToAllowOnObjectType = source.GetOutputObjectType();
    // The shelf to drop off at is not touched, so a worker sent on to a second source still
    // delivers to the shelf first chosen.
    GoToDestination(WorkerState::PickingUp, targetPos, spread);
    return true;
}

void PlayerWorkerAgentController::NewPickUpLogic() {
    if (isWorkerPaused) {
        GoToRestAndWaitForAJob();
        return;
    }
    ShelfController* shelf = DecideDemandToFill();
    // Replaces the old targets even when no shelf was found, so nothing of the last job carries
    // over into this one.
    shelfToDropOff = Handle<ShelfController>(shelf);
    factoryToPickUpFrom.Reset();
    matOutputInstance.Reset();
    if (!shelf) {
        GoToRestAndWaitForAJob();
        return;
    }
    // Looked up again although DecideDemandToFill has already done so, because that search leaves
    // the list filled for the last shelf it examined, not for the one it chose.
    FactoryController* source = FindTheProduceFactoryFor(shelf->GetShelfObjectType());
    if (!source || source->pickUpWorkerShouldSkip) {
        GoToRestAndWaitForAJob();
        return;
    }
    matInputInstance = Handle<MatController>(shelf->matShelfInstance.Get());
    agentToAllowOnObjectType = shelf->GetShelfObjectType();
    // An output spot not in the scene: the choice runs again later.
    WalkToSource(*source, true);
}

void PlayerWorkerAgentController::GoToRestAndWaitForAJob() {
    // RestTick leads back here each time it finds no work. Returning early keeps a resting worker
    // where it is instead of restarting its walk and animation.
    if (myCurrentState == WorkerState::GoingToRest) return;
    factoryToPickUpFrom.Reset();
    matOutputInstance.Reset();
    shelfToDropOff.Reset();
    pickingUpPlace.Reset();
    // NumberOfTypes stands for no type at all here.
    agentToAllowOnObjectType = MyObjectType::NumberOfTypes;
    currentIdleTimer = 0;
    // The rest area comes first, then the spawn point, then the place where the worker stood in
    // the scene.
    const GameObject* rest = restPosition ? restPosition.Get() : workerSpawnPointTransform.Get();
    GoToDestination(WorkerState::GoingToRest, rest ? rest->transform.Position() : placedPosition_);
}

Transform* PlayerWorkerAgentController::GetDropOffPlace() {
    ShelfController* shelf = shelfToDropOff.Get();
    // The shelf chosen at pick-up wins. If it is gone, a shelf for the type of the front good is
    // taken, and failing that the first listed shelf that still exists.
    if (!shelf) {
        MyObjectController* top = carryingObjectList.empty() ? nullptr : carryingObjectList.front().Get();
        myObjectType = top ? top->myObjectType : MyObjectType::NumberOfTypes;
        for (const Handle<ShelfController>& h : shelfList)
            if (ShelfController* s = h.Get(); s && s->GetShelfObjectType() == myObjectType) {
                shelf = s;
                break;
            }
        if (!shelf)
            for (const Handle<ShelfController>& h : shelfList)
                if ((shelf = h.Get())) break;
        shelfToDropOff = Handle<ShelfController>(shelf);
    }
    if (!shelf) return nullptr;
    matInputInstance = Handle<MatController>(shelf->matShelfInstance.Get());
    GameObject* slot = shelf->workerSlot.Get();
    // A shelf without a worker slot is approached at its own position.
    return slot ? &slot->transform : &shelf->transform();
}

void PlayerWorkerAgentController::NewDropOffLogic() {
    // Nothing in hand means there is nothing to deliver, so the worker goes straight on to
    // choosing a job.
    if (carryingCount <= 0) {
        NewPickUpLogic();
        return;
    }
    Transform* place = GetDropOffPlace();
    if (!place) {
        // Nowhere takes these goods.
        GoToTrashBin();
        return;
    }
    // The state stays unchanged, so a worker at a source asks again on a later tick until the
    // place is in the scene.
    if (!place->gameObject().ActiveInHierarchy()) return;
    droppingOffPlace = Handle<GameObject>(&place->gameObject());
    currentMatInputInstance.Reset();
    GoToDestination(WorkerState::DroppingOff, place->Position());
}

void PlayerWorkerAgentController::GoToTrashBin() {
    ShelfManager* shelves = Shelves();
    TrashBinController* bin = shelves ? shelves->GetClosestTrashBin(transform().Position()) : nullptr;
    trashBin = Handle<TrashBinController>(bin);
    if (!bin) {
        // No bin in the mart: the worker waits where it is and tries its job again.
        matInputInstance.Reset();
        myCurrentState = WorkerState::GoToTrashBin;
        // TrashTick now has no mat to drop on and simply waits. Starting from 0 gives it the full
        // maxStuckTimer before the next job choice.
        stuckTimer = 0;
        return;
    }
    matInputInstance = Handle<MatController>(bin->matTrash.Get());
    GameObject* slot = bin->workerSlot.Get();
    GoToDestination(WorkerState::GoToTrashBin, slot ? slot->transform.Position() : bin->transform().Position());
}

bool PlayerWorkerAgentController::DonePickingUp() {
    if (carryingCount >= carryingLimit) return true;
    const ShelfController* shelf = shelfToDropOff.Get();
    // The worker takes no more than the shelf has room for: with a limit of 5 and 2 free spots it
    // is done at 2. Without a shelf only the limit counts.
    return shelf && carryingCount >= shelf->GetShelfRemainingSpot();
}

bool PlayerWorkerAgentController::IsDropOffFull() {
    const ShelfController* shelf = shelfToDropOff.Get();
    // A missing shelf counts as full, but ShouldWorkerWait is false for it, so leftover goods go
    // to the bin instead of being held.
    return !shelf || shelf->shelfAmount >= shelf->shelfMaxAmount;
}

bool PlayerWorkerAgentController::ShouldWorkerWait() {
    const ShelfController* shelf = shelfToDropOff.Get();
    return shelf && shelf->numberOfCustomersInShelf > 0;
}

// ================================================================ Carrying

void PlayerWorkerAgentController::AdviseAgentOnObjectPickUp(MyObjectController& objectController) {
    agentCurrentObjectType = objectController.myObjectType;
}

void PlayerWorkerAgentController::DropOffInput(MyObjectController& inputObject) {
    // Callers have already taken the good off the stack by the time it is handed over.
    if (MatController* mat = matInputInstance.Get()) mat->ReceiveInput(inputObject, false);
}

void PlayerWorkerAgentController::FlyOntoStack(MyObjectController& item, Vec3 localPos) {
    const Renderer* r = myRenderer.Get();
    // The item is told whether the worker can be seen; a worker without a renderer counts as not
    // visible.
    item.MoveLocallyForWorker(localPos, *this, r && r->IsVisible());
}

// ================================================================ Walking and animation

void PlayerWorkerAgentController::GoToDestination(WorkerState state, Vec3 position, bool spread) {
    NavMeshAgent* agent = navMeshAgent.Get();
    // Undoes the stop made by StopOnTheSpot, without which the agent would keep standing despite
    // its new destination.
    if (agent) agent->isStopped = false;
    isIdle = false;
    JustStartedWalking();
    // The exact spot is kept while the agent may be sent to a scattered point near it. Update
    // accepts nearness to either as arrival.
    walkPlace_ = position;
    Vec3 destination = position;
    if (spread) {
        destination.x += Random::Range(-kDestinationSpread, kDestinationSpread);
        destination.z += Random::Range(-kDestinationSpread, kDestinationSpread);
    }
    if (agent) agent->SetDestination(destination);
    // Each mat gets its own 2.5 s: time spent at the last one must not cut this one short.
    stuckTimer = 0;
    standingStill_ = 0;
    // Any real distance is smaller than infinity, so the first one WatchWalk measures counts as
    // progress.
    nearestYet_ = std::numeric_limits<float>::infinity();
    blockedArrival_ = false;
    UpdateWalkingAnim();
    myCurrentState = state;
}

void PlayerWorkerAgentController::JustStartedWalking() {
    justStartedWalking = true;
    UpdateWalkingAnim();
    // Restarts the delay, so a timer left from the previous walk cannot open the arrival test too
    // early for this one.
    CancelInvoke("SetJustStartedWalkingToFalse");
    Invoke("SetJustStartedWalkingToFalse", kWalkBlock);
}

void PlayerWorkerAgentController::SetJustStartedWalkingToFalse() { justStartedWalking = false; }

void PlayerWorkerAgentController::StopOnTheSpot() {
    if (NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->isStopped = true;
        // Stopping alone could let the agent glide on with the speed it had, so the velocity is
        // cleared as well.
        agent->SetVelocity(Vec3::Zero());
    }
    isIdle = true;
    UpdateIdleAnim();
}

void PlayerWorkerAgentController::UpdateWalkingAnim() {
    // The flags are kept even without an animator, because the tick methods use isIdleAnim to stop
    // the worker once per arrival and not on every tick.
    isIdleAnim = false;
    _isWalking = true;
    if (Animator* a = animator.Get()) {
        a->SetTrigger(carryingCount > 0 ? triggerWalkingCarry : triggerWalking);
        a->SetBool(_boolIsWalking, true);
        a->SetBool(_boolIsCarrying, carryingCount > 0);
        a->SetBool(_boolIsIdle, false);
    }
}

void PlayerWorkerAgentController::UpdateIdleAnim() {
    isIdleAnim = true;
    _isWalking = false;
    if (Animator* a = animator.Get()) {
        a->SetTrigger(carryingCount > 0 ? triggerIdleCarry : triggerIdle);
        a->SetBool(_boolIsWalking, false);
        a->SetBool(_boolIsCarrying, carryingCount > 0);
        a->SetBool(_boolIsIdle, true);
    }
}

bool PlayerWorkerAgentController::WatchWalk(float dt, float apart) {
    NavMeshAgent* agent = navMeshAgent.Get();
    // While a path is still being worked out the remaining distance says nothing useful, so this
    // time does not count as standing still.
    if (!agent || agent->pathPending()) return false;
    const float remaining = agent->remainingDistance();
    // Progress means at least half a unit nearer than the best so far. From 10, a distance of 9.6
    // keeps the clock running, while 9.4 becomes the new best and resets it.
    if (remaining < nearestYet_ - 0.5f) {
        nearestYet_ = remaining;
        standingStill_ = 0;
        return false;
    }
    standingStill_ += dt;
    if (standingStill_ < maxStuckTimer) return false;
    standingStill_ = 0;
    nearestYet_ = std::numeric_limits<float>::infinity();
    // Customers crowding a shelf or desk hold the worker off its last steps: it reaches its mat from there.
    if (apart <= kBlockedReachDistance) {
        // Remembered until the next GoToDestination, so the following frames also count as arrived
        // though the worker stands short of its mat.
        blockedArrival_ = true;
        return true;
    }
    // No nearer and far off: the way was cut, or planned before the floor under the target was there.
    agent->SetDestination(agent->destination());
    return false;
}

// ================================================================ Every frame

void PlayerWorkerAgentController::Update() {
    const float dt = static_cast<float>(Time::DeltaTime());
    UpdateUpgradeText(dt);
    if (_isBoosterOn) {
        boosterTimer -= dt;
        if (boosterTimer <= 0) ResumeSpeed();
    }
    if (shouldUpdateMaxLocation) UpdateMaxLocation();
    if (myCurrentState == WorkerState::JobCompleted) NewPickUpLogic();
    // A new worker waits here for its first JobCompleted. One still in that state after
    // NewPickUpLogic found its output spot inactive, and it tries again next frame.
    if (myCurrentState == WorkerState::JustBorn || myCurrentState == WorkerState::JobCompleted) return;

    const NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent || justStartedWalking || !readyToStartDetectingDistance) return;
    Vec3 apart = transform().Position() - walkPlace_;
    // Height is ignored, so a worker and a mat at different levels can still count as close.
    apart.y = 0;
    const bool arrived = blockedArrival_ || agent->remainingDistance() <= kArrivalDistance || apart.Length() <= kReachDistance;
    // WatchWalk runs only while the worker has not arrived, so time spent working at a mat is not
    // taken for being blocked.
    if (!arrived && !WatchWalk(dt, apart.Length())) return;
    switch (myCurrentState) {
        case WorkerState::PickingUp: PickingUpTick(dt); break;
        case WorkerState::DroppingOff: DroppingOffTick(dt); break;
        case WorkerState::GoToTrashBin: TrashTick(dt); break;
        case WorkerState::GoingToRest: RestTick(dt); break;
        default: break;
    }
}

void PlayerWorkerAgentController::PickingUpTick(float dt) {
    // Set further down when a good is still being made. Until it runs out the worker does nothing
    // here, not even checking whether it is done.
    if (waitTimerBeforeCheckingForPickUpAgain > 0) {
        waitTimerBeforeCheckingForPickUpAgain -= dt;
        return;
    }
    FactoryController* source = factoryToPickUpFrom.Get();
    if (!source || DonePickingUp()) {
        NewDropOffLogic();
        return;
    }
    MatOutputController* out = matOutputInstance.Get();
    if (!out) return;
    currentPickUpRateForOutputMat += dt;
    // At most one good is taken per pickupRate seconds.
    if (currentPickUpRateForOutputMat < pickupRate || carryingCount >= carryingLimit) return;
    currentPickUpRateForOutputMat = 0;

    if (MyObjectController* good = out->GetObject()) {
        // The good leaves the mat only if the worker took it, so a refused one stays there for a
        // later try.
        if (PickUp(*good)) out->RemoveLastObject();
        stuckTimer += dt;
        if (!isIdleAnim) StopOnTheSpot();
        if (stuckTimer < maxStuckTimer) return;
        stuckTimer = 0;
        // The source still has goods, so it is worth staying for another round.
        if (source->currentOutputAmount > 0) return;
        if (carryingCount > 0) GoToTrashBin();
        else NewPickUpLogic();
        return;
    }

    // From here on the mat had nothing to give. With no second source the choice is to wait or to
    // leave.
    if (availableFactoryList.size() <= 1) {
        if (source->currentOutputAmount > 0) {
            // A good is on its way to the output mat.
            waitTimerBeforeCheckingForPickUpAgain = source->GetRemainingProductionTimer();
        } else if (carryingCount == 0 && source->isInProduction) {
            // Empty-handed at a source that is making the next good: wait for it here rather than walk off
            // and straight back.
            if (!isIdleAnim) StopOnTheSpot();
            // With 1.2 seconds of production left, the worker stands for 1.2 seconds and then
            // looks at the mat again.
            waitTimerBeforeCheckingForPickUpAgain = source->GetRemainingProductionTimer();
        } else {
            // Covers both leaving with a part load and leaving empty-handed; in the second case
            // NewDropOffLogic goes on to choose a new job.
            NewDropOffLogic();
        }
        return;
    }
    // Several sources are visited in one trip. If none is left, or its output spot is inactive,
    // the worker delivers what it has or chooses again.
    if (FactoryController* next = CheckOtherFactories(); next && WalkToSource(*next, true)) return;
    if (carryingCount > 0) NewDropOffLogic();
    else NewPickUpLogic();
}

void PlayerWorkerAgentController::DroppingOffTick(float dt) {
    direction = Vec3::Zero();
    shouldStopMoving = true;
    if (carryingCount <= 0) {
        NewPickUpLogic();
        return;
    }
    currentDropOffRateForInputMat += dt;
    if (currentDropOffRateForInputMat < dropOffRate) return;
    currentDropOffRateForInputMat = 0;
    PurgeLostItems();
    if (MatController* mat = matInputInstance.Get()) {
        // From the top down; a good that slides into an emptied place is looked at on the next tick.
        for (size_t i = 0; i < carryingObjectList.size(); ++i) {
            MyObjectController* item = carryingObjectList[i].Get();
            // Goods this mat does not accept stay on the stack, while those further along still
            // get their turn.
            if (!item || !mat->CheckSlot(item->myObjectType)) continue;
            // The item pointer was taken beforehand, because after the removal this index may
            // belong to another good.
            RemoveFromStack(i);
            DropOffInput(*item);
        }
    }
    stuckTimer += dt;
    if (!isIdleAnim) StopOnTheSpot();
    if (stuckTimer < maxStuckTimer) return;
    stuckTimer = 0;
    // Goods left over: wait at a full shelf while customers take from it, else throw them away.
    if (carryingCount > 0 && !(IsDropOffFull() && ShouldWorkerWait())) GoToTrashBin();
}

void PlayerWorkerAgentController::TrashTick(float dt) {
    if (carryingCount <= 0) {
        NewPickUpLogic();
        return;
    }
    currentDropOffRateForInputMat += dt;
    if (currentDropOffRateForInputMat >= dropOffRate) {
        currentDropOffRateForInputMat = 0;
        PurgeLostItems();
        if (matInputInstance && !carryingObjectList.empty())
            if (MyObjectController* top = carryingObjectList.front().Get()) {
                // One good per interval, from the front and without asking the mat about its type,
                // unlike at a shelf.
                RemoveFromStack(0);
                DropOffInput(*top);
            }
    }
    stuckTimer += dt;
    if (!isIdleAnim) StopOnTheSpot();
    if (stuckTimer < maxStuckTimer) return;
    stuckTimer = 0;
    // After maxStuckTimer the worker leaves the bin even with goods in hand. They still count in
    // carryingCount, so DonePickingUp takes them into account at the next source.
    NewPickUpLogic();
}

void PlayerWorkerAgentController::RestTick(float dt) {
    if (!isIdleAnim) {
        StopOnTheSpot();
        // Inside the idle check, so the turn starts once on arrival and not on every frame of the
        // rest.
        Tween::Rotate(transform(), Quat::Identity(), kRestTurnDuration);
    }
    currentIdleTimer += dt;
    // A paused worker stays at rest however long it has waited; ResumeWorker makes the job choice
    // directly.
    if (currentIdleTimer < maxIdleTimer || isWorkerPaused) return;
    NewPickUpLogic();
    // If no work was found, NewPickUpLogic came back through the early return for resting and left
    // the timer alone. Without this reset the search would run on every frame from then on.
    currentIdleTimer = 0;
}

// ================================================================ Managers

ProgressManager* PlayerWorkerAgentController::Progress() const {
    // The handle is filled in OnExtraStart, but OnExtraAwake already needs the manager, so the
    // GameManager's own handle serves until then. The result can be null, which callers check.
    if (ProgressManager* pm = progressManagerInstance.Get()) return pm;
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->progressManagerInstance.Get() : nullptr;
}

// Looks in the same order as Progress. On null, GoToTrashBin behaves as if the mart had no bin.
ShelfManager* PlayerWorkerAgentController::Shelves() const {
    if (ShelfManager* sm = shelfManagerInstance.Get()) return sm;
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->shelfManagerInstance.Get() : nullptr;
}
