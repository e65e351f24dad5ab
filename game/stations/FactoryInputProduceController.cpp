/*
 * Runs a station's cycle over as many input lines as Input(i) provides. A good landing on an input
 * mat raises that line's counter through NewInputNotification. Once every counter is above zero
 * and the output mat has a free place, StartProduction takes one good per line, Update counts the
 * time and FactoryProductionCycleFinished sends the output good flying. The end of that flight and
 * a pick-up are the other moments when a next cycle is tried, so Update never looks for work.
 * isInProduction keeps two cycles from overlapping, and the workers' skip flags are worked out
 * again from the counts as the cycle moves on.
 */
#include "game/stations/FactoryInputProduceController.h"

#include <algorithm>
#include <cmath>

#include "game/goods/MyObjectController.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/stations/MatInputController.h"
#include "game/stations/MatOutputController.h"
#include "game/people/PlayerWorkerAgentController.h"
#include "game/stations/SlotController.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/Navigation.h"
#include "platform/storage/SaveStore.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(FactoryInputProduceController)

namespace {
// Shared by the move and the shrinking of a consumed good, so both end together.
constexpr float kInputMoveDuration = 0.25f;
constexpr float kOutputMoveDuration = 0.5f;
}  // namespace

// Lets loading and saving visit the same fields under the same keys. It holds a reference to the
// station, so it is built for one call and not kept.
struct FactoryInputProduceController::RecordView {
    FactoryInputProduceController& owner;
    void Fields(FieldVisitor& v) {
        if (owner.SavesOutputAmount()) v("currentOutputAmount", owner.currentOutputAmount);
        v("isUnlocked", owner.isUnlocked);
        v("currentFactorySpeedLevel", owner.currentFactorySpeedLevel);
        v("currentFactoryLevel", owner.currentFactoryLevel);
    }
};

void FactoryInputProduceController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("VectorHalf", VectorHalf);
    v("productionSFXVolume", productionSFXVolume);
    v("startProductionSFXClip", startProductionSFXClip);
    v("productionPS", productionPS);
    v("factoryName", factoryName);
    v("factorySpriteIcon", factorySpriteIcon);
    v("factoryPriceForUpgrade", factoryPriceForUpgrade);
    v("inputAndOutputLimitList", inputAndOutputLimitList);
    v("navMeshObstacles", navMeshObstacles);
    v("factoryInputSlot", factoryInputSlot);
    // An unknown name ends up as NumberOfTypes, the value ValidateSetUp tests for.
    GoodField(v, "inputObjectType", inputObjectType);
    v("matInputInstance", matInputInstance);
}

// Returns pointers into this object's own members, so callers change the real counter and handles.
// The index is ignored: a derived class answers its own indexes first, and whatever is passed down
// to here gets the first line.
FactoryInputProduceController::InputLine FactoryInputProduceController::Input(int) {
    return {&inputObjectType, &matInputInstance, &currentObjectToProcess, &inputObject};
}

MatInputController* FactoryInputProduceController::InputMat(int i) { return Input(i).mat->Get(); }

// ---------------------------------------------------------------- Creation, saving and start

bool FactoryInputProduceController::ValidateSetUp() {
    // The checks go on after a failure, so one run logs all the problems found here.
    bool ok = Super::ValidateSetUp();
    const std::string who = std::string(TypeName()) + " \"" + gameObject().Name() + "\": ";
    for (int i = 0; i < InputCount(); ++i) {
        InputLine line = Input(i);
        if (*line.type == MyObjectType::NumberOfTypes) {
            // The first field carries no number and the others count from 2: i = 1 gives
            // inputObjectType_2, i = 3 gives inputObjectType_4.
            const std::string field = i == 0 ? "inputObjectType" : "inputObjectType_" + std::to_string(i + 1);
            Log::Error(who + field + " " + GoodProblem(field.c_str()));
            ok = false;
        }
        if (!line.mat->Get()) {
            Log::Error(who + "input mat " + std::to_string(i + 1) + " is not set");
            ok = false;
        }
    }
    if (factoryType == FactoryType::Animal) {
        // The size is tested first because begin() + 3 would run past the end of a shorter list.
        // Machines use kMachineLimits and plants keep the limit they have, so neither is checked.
        const bool limitsOk = inputAndOutputLimitList.size() >= 3 &&
                              std::all_of(inputAndOutputLimitList.begin(), inputAndOutputLimitList.begin() + 3,
                                          [](int limit) { return limit > 0; });
        if (!limitsOk) {
            Log::Error(who + "inputAndOutputLimitList needs three limits above 0 (stack levels 0, 1, 2)");
            ok = false;
        }
    }
    return ok;
}

void FactoryInputProduceController::LoadData() {
    SaveStore& store = SaveStore::Instance();
    // Without a record the fields keep the values they were created with.
    if (!saveFileName.empty() && store.KeyExists(saveFileName, saveKeyName)) {
        RecordView view{*this};
        (void)ProgressManager::LoadRecord(saveFileName, saveKeyName, view);
    }
    // Only a station unlocked by its record subscribes here; one unlocked during play does so in
    // ActivateObject.
    if (isUnlocked) EventManager::StartListening("StartSaving", static_cast<FactoryController*>(this), &FactoryController::SubmitDataToPM);
    // An activating mat reads this base-class copy to see that the station needs no second
    // activation.
    masterIsUnlocked = isUnlocked;
}

void FactoryInputProduceController::SaveData() {
    if (saveFileName.empty()) return;
    RecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(saveFileName, saveKeyName, view); !saved) Log::Error(saved.message);
}

void FactoryInputProduceController::OnExtraAwake() {
    for (int i = 0; i < InputCount(); ++i) {
        InputLine line = Input(i);
        MatInputController* mat = line.mat->Get();
        if (!mat) continue;
        mat->factoryInstance = Handle<FactoryController>(this);
        // The same number as the line, which is what NewInputNotification expects to be told.
        mat->matInputIndex = i;
        mat->SetObjectType(*line.type);
    }
}

void FactoryInputProduceController::CheckOnProductionOutputWhenStart() {
    GameManager* gm = GameManager::instance.Get();
    ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    // Replaces any amount LoadData has read. Without a progress manager the count starts at 0.
    currentOutputAmount = pm ? pm->GetFactoryAmount(factoryIndex) : 0;
    // The count follows the goods actually placed, so workers are not sent to goods that are not there.
    if (currentOutputAmount > 0) currentOutputAmount = StartProductionManually(currentOutputAmount);
}

void FactoryInputProduceController::ActivateObject(GameObject* theActivator, float anyDelay) {
    Super::ActivateObject(theActivator, anyDelay);
    // LoadData may already have added this listener; removing it first keeps it from being called
    // twice per save.
    EventManager::StopListening("StartSaving", static_cast<FactoryController*>(this), &FactoryController::SubmitDataToPM);
    EventManager::StartListening("StartSaving", static_cast<FactoryController*>(this), &FactoryController::SubmitDataToPM);
}

void FactoryInputProduceController::ActivateMat() {
    if (factoryType == FactoryType::Machine || factoryType == FactoryType::Animal)
        for (const Handle<NavMeshObstacle>& h : navMeshObstacles)
            if (NavMeshObstacle* obstacle = h.Get()) {
                // Off and then on, so that the state really changes even for an obstacle that is
                // already enabled.
                obstacle->SetEnabled(false);
                obstacle->SetEnabled(true);
            }
    if (MatOutputController* out = matOutputInstance.Get()) out->gameObject().SetActive(true);
    for (int i = 0; i < InputCount(); ++i)
        if (MatInputController* mat = InputMat(i)) {
            // The mat is made active before its requirement is turned on; DeactivateMat undoes the
            // two in reverse order.
            mat->gameObject().SetActive(true);
            mat->TurnOnCWRequirement();
        }
}

void FactoryInputProduceController::DeactivateMat() {
    if (MatOutputController* out = matOutputInstance.Get()) out->gameObject().SetActive(false);
    for (int i = 0; i < InputCount(); ++i)
        if (MatInputController* mat = InputMat(i)) {
            mat->TurnOffCWRequirement();
            mat->gameObject().SetActive(false);
        }
}

// ---------------------------------------------------------------- Limits and upgrades

int FactoryInputProduceController::LimitForLevel() {
    // Must come before the cast to size_t, where a level of -1 would turn into a huge index. A
    // plant, or a level below 0, keeps the present limit.
    if (currentFactoryLevel < 0 || factoryType == FactoryType::Plant) return currentInputAndOutputLimit;
    // Changes the stored level and not a copy: a level of 5 becomes 2, and a machine then gets a
    // limit of 8.
    if (currentFactoryLevel > 1) currentFactoryLevel = 2;
    const auto level = static_cast<size_t>(currentFactoryLevel);
    if (factoryType == FactoryType::Machine) return kMachineLimits[level];
    // A list too short for the level leaves the limit as it is.
    return level < inputAndOutputLimitList.size() ? inputAndOutputLimitList[level] : currentInputAndOutputLimit;
}

void FactoryInputProduceController::UpdateInputAndOutputUI(bool shouldAnimateForUpgrade) {
    // Worked out first, because the input mats below are handed this value.
    currentInputAndOutputLimit = LimitForLevel();
    Super::UpdateInputAndOutputUI(false);
    for (int i = 0; i < InputCount(); ++i)
        if (MatInputController* mat = InputMat(i)) mat->UpdateMatInputRequirement(currentInputAndOutputLimit, shouldAnimateForUpgrade);
}

void FactoryInputProduceController::UpgradeFactory() {
    Super::UpgradeFactory();
    // Follows the base class's step, so the limit is taken from the level as that step leaves it.
    UpdateInputAndOutputUI(true);
}

// ---------------------------------------------------------------- The cycle

bool FactoryInputProduceController::ShouldStartProduction() {
    MatOutputController* out = matOutputInstance.Get();
    // Only asks whether a place is free and reserves nothing; FactoryProductionCycleFinished looks
    // for the place again when the good is ready.
    return !isInProduction && out && out->GetNextOutputSlotController();
}

bool FactoryInputProduceController::AllInputsWaiting() {
    // One empty line holds back the whole station: counters of 3, 1 and 0 give false.
    for (int i = 0; i < InputCount(); ++i)
        if (*Input(i).count <= 0) return false;
    return true;
}

void FactoryInputProduceController::UpdateSkipFlags() {
    // Both flags are stored results, so they go stale unless this runs after a change to the
    // counts or to isInProduction.
    UpdateDropOffWorkerShouldSkip();
    UpdatePickUpWorkerShouldSkip();
}

void FactoryInputProduceController::PlayProductionSound() {
    // An empty list has no index to draw, so the station stays silent.
    if (startProductionSFXClip.empty()) return;
    const int pick = Random::Range(0, static_cast<int>(startProductionSFXClip.size()));
    SoundManager::PlaySfxInArray(startProductionSFXClip[static_cast<size_t>(pick)], transform().Position(), productionSFXVolume);
}

void FactoryInputProduceController::NewInputNotification(int matInputIndex) {
    // A single-input station counts the good whatever index it is told. With more lines an index
    // out of range changes no counter, though the start test and the flags below still run.
    if (InputCount() == 1) ++currentObjectToProcess;
    else if (matInputIndex >= 0 && matInputIndex < InputCount()) ++*Input(matInputIndex).count;
    if (AllInputsWaiting() && ShouldStartProduction()) {
        // Cycles started by a pick-up or by the end of a flight do not pass here and make no
        // sound.
        if (PlaysSoundOnInput()) PlayProductionSound();
        StartProduction();
    }
    UpdateSkipFlags();
}

void FactoryInputProduceController::StartProduction() {
    if (isInProduction) return;
    GameManager* gm = GameManager::instance.Get();
    // Taken before any input is touched: if no good can be had, the cycle does not begin and the
    // inputs stay on their mats with their counters unchanged.
    MyObjectController* good = gm ? gm->GetPooledObject(outputObjectTypeToProduce) : nullptr;
    if (!good) return;
    if (UsesProductionPS())
        if (ParticleSystem* ps = productionPS.Get()) ps->Play();
    // Without a slot of their own, consumed goods gather at the station itself.
    Transform& inputSlot = factoryInputSlot ? factoryInputSlot->transform : transform();
    for (int i = 0; i < InputCount(); ++i) {
        InputLine line = Input(i);
        MatInputController* mat = line.mat->Get();
        MyObjectController* in = mat ? mat->ReduceInputObject() : nullptr;
        *line.object = Handle<MyObjectController>(in);
        // Lowered even when the mat handed over nothing, so a counter that is ahead of its mat
        // runs down instead of starting cycles for ever.
        --*line.count;
        if (!in) continue;
        in->transform().SetParent(&inputSlot, true);
        Tween::LocalMove(in->transform(), Vec3::Zero(), kInputMoveDuration);
        Tween::Scale(in->transform(), VectorHalf, kInputMoveDuration);
    }
    good->transform().SetParent(&OutputSlotTransform(), false);
    good->transform().SetLocalPosition(Vec3::Zero());
    good->producedFactoryInstance = Handle<FactoryController>(this);
    // Held here for the length of the cycle; FactoryProductionCycleFinished picks it up again.
    outputObject = Handle<MyObjectController>(good);
    if (UsesAnimatorFlag()) SetAnimatorInProduction(true);
    // Set before the flags are worked out, because the pick-up flag depends on it when no output
    // is ready.
    isInProduction = true;
    UpdateSkipFlags();
}

void FactoryInputProduceController::Update() {
    if (!isInProduction) return;
    currentProductionTimer += static_cast<float>(Time::DeltaTime());
    if (currentProductionTimer < desiredProductionLength) return;
    // Time beyond the cycle length is dropped: with a length of 3 and a timer at 3.02 the next
    // cycle starts from 0, not from 0.02.
    currentProductionTimer = 0;
    FactoryProductionCycleFinished();
    // Cleared after the finishing step. While that step runs the flag is still set, so
    // StartProduction refuses a new cycle, which this line would otherwise mark as stopped.
    isInProduction = false;
}

void FactoryInputProduceController::FactoryProductionCycleFinished() {
    for (int i = 0; i < InputCount(); ++i) {
        InputLine line = Input(i);
        // The handle is empty when the mat gave no good at the start, and then there is nothing to
        // return.
        if (MyObjectController* in = line.object->Get()) ReturnToPool(*in);
        line.object->Reset();
    }
    MyObjectController* good = outputObject.Get();
    // Emptied before the exits below, so the station keeps no hold on a good that is leaving or
    // back in the pool.
    outputObject.Reset();
    if (!good) return;
    MatOutputController* out = matOutputInstance.Get();
    SlotController* slot = out ? out->GetNextOutputSlotController() : nullptr;
    if (!slot) {
        // No place to put it: the good goes back to the pool instead of waiting in the machine for ever.
        ReturnToPool(*good);
        GoIdle();
        return;
    }
    // Counted at take-off and not at landing, so pick-up workers may set out while the good is
    // still in the air.
    ++currentOutputAmount;
    UpdateSkipFlags();
    good->transform().SetParent(&slot->transform(), true);
    good->transform().SetLocalRotation(Quat::Identity());
    good->slotControllerInstance = Handle<SlotController>(slot);
    // Taken at take-off too, so that a cycle finishing during this flight is not given the same
    // place.
    slot->isSlotOccupied = true;
    good->MoveLocallyForFactory(Vec3::Zero(), kOutputMoveDuration, *this);
    // Comes once the flight is under way, so an override adds to it; the pond grows its fish here.
    OnOutputSent(*good);
}

void FactoryInputProduceController::GoIdle() {
    // Reached when no next cycle can follow, not after each one, so the effect and the animator
    // run on without a break through cycles in a row.
    isInProduction = false;
    if (UsesAnimatorFlag()) SetAnimatorInProduction(false);
    if (UsesProductionPS())
        if (ParticleSystem* ps = productionPS.Get()) ps->Stop();
}

void FactoryInputProduceController::AfterProductionCycleFinishAnim(MyObjectController& myObjectController) {
    // A cycle that an input started while this good flew keeps running.
    if (!isInProduction) {
        // With isInProduction false there are two ways on: inputs and room start the next cycle,
        // anything else stops the effects.
        if (!AllInputsWaiting() || !ShouldStartProduction()) GoIdle();
        else StartProduction();
    }
    // The good is handed over in each case, whatever was decided about the next cycle.
    if (MatOutputController* out = matOutputInstance.Get()) out->GiveObject(&myObjectController);
}

void FactoryInputProduceController::GetPickedUp() {
    // Stays at 0 when it is already 0; UpdatePickUpWorkerShouldSkip does not handle a negative
    // amount.
    currentOutputAmount = std::max(0, currentOutputAmount - 1);
    // A station halted by a full output mat starts again here, since the pick-up may have freed
    // the place it was waiting for.
    if (AllInputsWaiting() && ShouldStartProduction()) StartProduction();
    UpdateSkipFlags();
}

void FactoryInputProduceController::StartPopulatingInputManually() {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    // Rounded up: a capacity of 0.3 with a limit of 6 gives ceil(1.8) = 2 goods per mat.
    const int n = static_cast<int>(std::ceil(gm->matInputCapacityForDebug * static_cast<float>(currentInputAndOutputLimit)));
    for (int i = 0; i < InputCount(); ++i) {
        InputLine line = Input(i);
        MatInputController* mat = line.mat->Get();
        if (!mat) continue;
        for (int k = 0; k < n; ++k)
            if (MyObjectController* good = gm->GetPooledObject(*line.type)) mat->ReceiveInput(*good, false);
    }
}

// ---------------------------------------------------------------- Worker queries

int FactoryInputProduceController::LineFor(MyObjectType type) {
    for (int i = 0; i < InputCount(); ++i)
        if (*Input(i).type == type) return i;
    return -1;
}

float FactoryInputProduceController::Ratio(int i) {
    const MatInputController* mat = InputMat(i);
    if (!mat) return 0;
    // A limit of 0 takes nothing: the mat counts as full.
    if (currentInputAndOutputLimit <= 0) return 1;
    // Cast to float because whole-number division would turn 3 of 4 into 0 instead of 0.75. The
    // result is not capped: 5 goods under a limit of 4 give 1.25.
    return static_cast<float>(mat->currentProgress) / static_cast<float>(currentInputAndOutputLimit);
}

bool FactoryInputProduceController::AcceptObject(MyObjectType objectType) {
    // Asks the mats and not the lines' types, so a line without a mat accepts nothing.
    for (int i = 0; i < InputCount(); ++i)
        if (const MatInputController* mat = InputMat(i); mat && mat->objectType == objectType) return true;
    return false;
}

MatController* FactoryInputProduceController::GetMatInput(MyObjectType myObjectType) {
    const int i = LineFor(myObjectType);
    // Null both when no line takes the good and when its line has no mat.
    return i < 0 ? nullptr : InputMat(i);
}

int FactoryInputProduceController::GetRemainingInputSpot(MyObjectType inputObjType) {
    const int i = LineFor(inputObjType);
    const MatInputController* mat = i < 0 ? nullptr : InputMat(i);
    // A good that no line takes has 0 places left, the same answer as for a full mat.
    return mat ? currentInputAndOutputLimit - mat->currentProgress : 0;
}

float FactoryInputProduceController::GetInputCapacityForObjectType(MyObjectType objectType) {
    const int i = LineFor(objectType);
    // 1 means full, so a good this station cannot take never looks short of supply.
    return i < 0 || !InputMat(i) ? 1.0f : Ratio(i);
}

float FactoryInputProduceController::GetFactoryCapacity(MyObjectType objectType) {
    return GetInputCapacityForObjectType(objectType);
}

float FactoryInputProduceController::GetInputCapacity() {
    // A single mat reports its plain ratio, which may exceed 1, or 0 when it is not set. With
    // several lines the emptiest decides, starting from at most 1 and passing over unset mats: 0.5
    // and 0.25 give 0.25.
    if (InputCount() == 1) return InputMat(0) ? Ratio(0) : 0.0f;
    float lowest = InputMat(0) ? std::min(Ratio(0), 1.0f) : 1.0f;
    for (int i = 1; i < InputCount(); ++i)
        if (InputMat(i)) lowest = std::min(lowest, Ratio(i));
    return lowest;
}

MyObjectType FactoryInputProduceController::GetFactoryInputObjectType() {
    if (InputCount() == 1) return inputObjectType;
    int best = 0;
    float lowest = InputMat(0) ? std::min(Ratio(0), 1.0f) : 1.0f;
    for (int i = 1; i < InputCount(); ++i) {
        if (!InputMat(i)) continue;
        const float r = Ratio(i);
        // Strictly lower, so a tie goes to the earlier line: ratios of 0.5, 0.25 and 0.25 choose
        // index 1. If no line is below the starting value, the first line's good is returned.
        if (r < lowest) {
            lowest = r;
            best = i;
        }
    }
    return *Input(best).type;
}

std::vector<MyObjectType> FactoryInputProduceController::GetAllFactoryInputObjectType() {
    // A single-input station names its good even when the mat is full. With more lines the full
    // mats are left out, so the list can be empty.
    if (InputCount() == 1) return {inputObjectType};
    std::vector<MyObjectType> out;
    for (int i = 0; i < InputCount(); ++i)
        if (const MatInputController* mat = InputMat(i); mat && mat->currentProgress < currentInputAndOutputLimit)
            out.push_back(*Input(i).type);
    return out;
}

float FactoryInputProduceController::GetRemainingProductionTimer() {
    // No wait once an output good is there. Otherwise a cycle of 5 with the timer at 2 gives 3,
    // and a station that has not begun gives the whole length.
    return currentOutputAmount <= 0 ? desiredProductionLength - currentProductionTimer : 0.0f;
}

void FactoryInputProduceController::UpdatePickUpWorkerShouldSkip() {
    // At exactly 0 a visit is still worth making while a cycle runs. A negative amount leaves the
    // flag as it was.
    if (currentOutputAmount > 0) pickUpWorkerShouldSkip = false;
    else if (currentOutputAmount == 0) pickUpWorkerShouldSkip = !isInProduction;
}

void FactoryInputProduceController::UpdateDropOffWorkerShouldSkip() {
    // Workers stay away only when the output and all the input mats are at the limit. With a limit
    // of 4, an output of 4 and mats at 4 and 3 give false. A mat that is not set counts as not
    // full.
    bool full = currentOutputAmount == currentInputAndOutputLimit;
    for (int i = 0; full && i < InputCount(); ++i) {
        const MatInputController* mat = InputMat(i);
        full = mat && mat->currentProgress == currentInputAndOutputLimit;
    }
    dropOffWorkerShouldSkip = full;
}

void FactoryInputProduceController::NeedWorkersHelp() {
    PlayerWorkerAgentController* worker = assignedWorker.Get();
    if (!worker || !worker->gameObject().ActiveInHierarchy()) return;
    for (int i = 0; i < InputCount(); ++i) {
        const int threshold = HelpThreshold(i);
        const MatInputController* mat = InputMat(i);
        // A threshold of -1 asks without looking at the mat; a threshold of 2 asks at 2 goods but
        // not at 3. Several lines can ask in one call.
        if (threshold < 0 || (mat && mat->currentProgress <= threshold)) worker->Help(*Input(i).type);
    }
}
