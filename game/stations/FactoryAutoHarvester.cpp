/*
 * Runs the truck's round trip from Update: StartHarvesting sends it off, Load fills its mat at the
 * far end, StartDrivingBack brings it home when the cycle time is up, and DroppingOff moves the
 * goods to the output mat. The tween callbacks change flags that Update reads on later frames, so
 * the drives and the cycle timer run side by side. GetPickedUp closes the loop, since taking a
 * good can restart a drop-off that stopped on a full mat.
 */
#include "game/stations/FactoryAutoHarvester.h"

#include <algorithm>

#include "game/goods/MyObjectController.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/stations/MatOutputController.h"
#include "game/stations/MatTruckOuput.h"
#include "game/stations/SlotController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/motion/Animation.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/Navigation.h"
#include "platform/storage/SaveStore.h"

PLUMBURY_REGISTER_COMPONENT(FactoryAutoHarvester)

struct FactoryAutoHarvester::RecordView {
    // Loading and saving go through this one field list, so a field added here is both written and
    // read back. It refers to the owner and must not outlive it.
    FactoryAutoHarvester& owner;
    void Fields(FieldVisitor& v) {
        v("currentOutputAmount", owner.currentOutputAmount);
        v("isUnlocked", owner.isUnlocked);
        v("currentFactorySpeedLevel", owner.currentFactorySpeedLevel);
        v("currentFactoryLevel", owner.currentFactoryLevel);
    }
};

void FactoryAutoHarvester::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("factoryName", factoryName);
    v("factorySpriteIcon", factorySpriteIcon);
    v("truckDustTrailPS", truckDustTrailPS);
    v("truckTransform", truckTransform);
    v("matTruckOutputInstance", matTruckOutputInstance);
    v("navMeshObstacles", navMeshObstacles);
    v("dropOffRate", dropOffRate);
    v("currentTruckOutputLimit", currentTruckOutputLimit);
}

void FactoryAutoHarvester::RegisterMethods(MethodTable& t) {
    // Invoke finds the method by this text, so it has to match the string used in ActivateObject.
    t.Bind("letGoOfTruckForFirstTime", &FactoryAutoHarvester::letGoOfTruckForFirstTime);
}

bool FactoryAutoHarvester::ValidateSetUp() {
    // Errors are collected rather than returned at the first one, so a single run reports the
    // whole faulty set-up.
    bool ok = Super::ValidateSetUp();
    const std::string who = std::string(TypeName()) + " \"" + gameObject().Name() + "\": ";
    if (!matTruckOutputInstance) {
        Log::Error(who + "no matTruckOutputInstance (the truck mat)");
        ok = false;
    }
    if (!truckTransform) {
        Log::Error(who + "no truckTransform");
        ok = false;
    }
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(dropOffRate > 0)) {
        Log::Error(who + "dropOffRate must be above 0 s, not " + std::to_string(dropOffRate));
        ok = false;
    }
    return ok;
}

void FactoryAutoHarvester::LoadData() {
    SaveStore& store = SaveStore::Instance();
    // Without a file name or a record the editor's values stay in place.
    if (!saveFileName.empty() && store.KeyExists(saveFileName, saveKeyName)) {
        RecordView view{*this};
        (void)ProgressManager::LoadRecord(saveFileName, saveKeyName, view);
        // A harvester that is still locked does not listen for saving yet; ActivateObject signs it
        // up later.
        if (isUnlocked) EventManager::StartListening("StartSaving", static_cast<FactoryController*>(this), &FactoryController::SubmitDataToPM);
    }
    masterIsUnlocked = isUnlocked;
}

void FactoryAutoHarvester::SaveData() {
    if (saveFileName.empty()) return;
    RecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(saveFileName, saveKeyName, view); !saved) Log::Error(saved.message);
}

void FactoryAutoHarvester::OnExtraAwake() {
    // The truck's animator, among the children.
    if (!MyAnimator) MyAnimator = Handle<Animator>(GetComponentInChildren<Animator>(true));
    if (Animator* animator = MyAnimator.Get()) animator->SetTrigger("Stop");
}

Transform* FactoryAutoHarvester::Truck() {
    GameObject* truck = truckTransform.Get();
    return truck ? &truck->transform : nullptr;
}

// ---------------------------------------------------------------- Limits and levels

void FactoryAutoHarvester::UpdateInputAndOutputUI(bool shouldAnimateForUpgrade) {
    if (factoryType == FactoryType::Machine) {
        // Levels 0, 1 and 2 index the tables. A level of 5 is stored as 2 and gives an output
        // limit of 8 and a load of 12, while a negative level is only lifted to 0 for the lookup.
        if (currentFactoryLevel > 1) currentFactoryLevel = 2;
        const auto level = static_cast<size_t>(std::max(currentFactoryLevel, 0));
        currentInputAndOutputLimit = kMachineOutputLimits[level];
        currentTruckOutputLimit = kMachineLoads[level];
    }
    // Both limits are set before the base call, so the base already works with the new output
    // limit.
    Super::UpdateInputAndOutputUI(shouldAnimateForUpgrade);
    if (MatTruckOuput* truckMat = matTruckOutputInstance.Get()) {
        truckMat->UpdateOutputLimit(currentTruckOutputLimit);
        if (truckMat->GetNumberOfOutputSlots() < currentTruckOutputLimit)
            Log::Warning(Format("FactoryAutoHarvester \"{0}\": its truck mat has {1} places for a load of {2}; the "
                                "rest of each load stays behind",
                                gameObject().Name(), truckMat->GetNumberOfOutputSlots(), currentTruckOutputLimit));
    }
}

void FactoryAutoHarvester::UpgradeFactory() {
    Super::UpgradeFactory();
    // Repeated after the base upgrade so that the limits follow the level it leaves behind.
    UpdateInputAndOutputUI(true);
}

float FactoryAutoHarvester::GetRemainingProductionTimer() {
    // Reports 0 while goods lie on the output mat. With an empty mat, a 20 s cycle and 5 s on the
    // timer it reports 15.
    return currentOutputAmount <= 0 ? desiredProductionLength - currentProductionTimer : 0;
}

// ---------------------------------------------------------------- Unlock and start

void FactoryAutoHarvester::ActivateObject(GameObject* theActivator, float anyDelay) {
    // While this flag is set Update only counts time, which keeps the truck from leaving during
    // the first second.
    firstTimeUnlock = true;
    Super::ActivateObject(theActivator, anyDelay);
    // LoadData may have registered the same handler already; removing it first leaves one
    // registration, not two.
    EventManager::StopListening("StartSaving", static_cast<FactoryController*>(this), &FactoryController::SubmitDataToPM);
    EventManager::StartListening("StartSaving", static_cast<FactoryController*>(this), &FactoryController::SubmitDataToPM);
    Invoke("letGoOfTruckForFirstTime", kFirstUnlockSeconds);
}

void FactoryAutoHarvester::letGoOfTruckForFirstTime() { firstTimeUnlock = false; }

void FactoryAutoHarvester::ActivateMat() {
    if (factoryType == FactoryType::Machine)
        for (const Handle<NavMeshObstacle>& h : navMeshObstacles)
            if (NavMeshObstacle* obstacle = h.Get()) {
                // Off and on again makes the obstacle register afresh instead of staying as it was
                // while the mat was hidden.
                obstacle->SetEnabled(false);
                obstacle->SetEnabled(true);
            }
    if (MatTruckOuput* truckMat = matTruckOutputInstance.Get()) truckMat->gameObject().SetActive(true);
    if (MatOutputController* out = matOutputInstance.Get()) out->gameObject().SetActive(true);
}

void FactoryAutoHarvester::DeactivateMat() {
    if (MatTruckOuput* truckMat = matTruckOutputInstance.Get()) truckMat->gameObject().SetActive(false);
    if (MatOutputController* out = matOutputInstance.Get()) out->gameObject().SetActive(false);
}

void FactoryAutoHarvester::CheckOnProductionOutputWhenStart() {
    GameManager* gm = GameManager::instance.Get();
    ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    // Without a progress manager the harvester starts with no goods. The saved amount is only a
    // request here, replaced below by the number placed.
    currentOutputAmount = pm ? pm->GetFactoryAmount(factoryIndex) : 0;
    // The count follows the goods actually placed, so workers are not sent to goods that are not there.
    if (currentOutputAmount > 0) currentOutputAmount = StartProductionManually(currentOutputAmount);
}

// ---------------------------------------------------------------- The cycle

void FactoryAutoHarvester::Update() {
    if (!isUnlocked) return;
    const float dt = Time::DeltaTime();
    // Unloading comes before everything else, and the return keeps a new trip from starting while
    // goods are still being moved.
    if (startDroppingOff) {
        _currentDropOffRate += dt;
        if (_currentDropOffRate >= dropOffRate) {
            DroppingOff();
            // Set to zero rather than reduced by the rate, so a long frame still moves one good
            // and not a burst of them.
            _currentDropOffRate = 0;
        }
        return;
    }
    if (isInProduction || firstTimeUnlock) {
        currentProductionTimer += dt;
        if (currentProductionTimer < desiredProductionLength) return;
        // The timer keeps running while the truck drives back, because isInProduction stays true
        // until arrival. Those seconds, about 2.5 with the delay, therefore already count towards
        // the next cycle.
        currentProductionTimer = 0;
        // Only a truck that is away comes back: a cycle shorter than the drives must not restart the drive
        // back, nor bring back a truck that has not left.
        if (truckAway_ && !drivingBack_) StartDrivingBack();
        return;
    }
    const MatTruckOuput* truckMat = matTruckOutputInstance.Get();
    // The next trip waits for the truck mat, not the output mat: one good left on the truck mat
    // holds the truck at home.
    if (truckMat && truckMat->GetOutputAmount() == 0) {
        // Set before the drive begins, so the next Update counts the cycle instead of sending the
        // truck off again.
        isInProduction = true;
        StartHarvesting();
    }
}

void FactoryAutoHarvester::StartHarvesting() {
    Transform* truck = Truck();
    if (!truck) return;
    // Clears whatever still moves or scales the truck, so that old tweens and their callbacks do
    // not mix with the new drive.
    Tween::KillTweensOf(*truck);
    // True from the moment of departure, including the 0.5 s delay, not only once the truck is out
    // of sight.
    truckAway_ = true;
    drivingBack_ = false;
    // The callbacks run seconds later, so they capture a handle and check it each time instead of
    // trusting a raw this pointer.
    Handle<FactoryAutoHarvester> self(this);
    Tween::LocalMoveZ(*truck, kDriveDistance, kDriveSeconds)
        ->SetDelay(kDriveDelay)
        ->SetEase(Ease::InCirc)
        ->OnStart([self] {
            FactoryAutoHarvester* h = self.Get();
            if (Animator* animator = h ? h->MyAnimator.Get() : nullptr) animator->SetTrigger("MoveForward");
        })
        ->OnComplete([self] {
            FactoryAutoHarvester* h = self.Get();
            if (!h) return;
            // The load is taken at the far end, 2.5 s after the start (0.5 s delay and 2 s drive),
            // just before the truck shrinks away.
            h->Load();
            // StartDrivingBack must switch the animator on again before it sets a trigger.
            if (Animator* animator = h->MyAnimator.Get()) animator->SetEnabled(false);
            if (Transform* t = h->Truck()) Tween::Scale(*t, 0.0f, kTruckScaleSeconds);
            if (GameObject* dust = h->truckDustTrailPS.Get()) dust->SetActive(false);
        });
}

void FactoryAutoHarvester::Load() {
    MatTruckOuput* truckMat = matTruckOutputInstance.Get();
    GameManager* gm = GameManager::instance.Get();
    if (!truckMat || !gm) return;
    // Ends at whichever runs out first: the load limit, the places or the pool. With a limit of 12
    // and 10 places, 10 goods are loaded.
    for (int i = 0; i < currentTruckOutputLimit; ++i) {
        // A load larger than the truck mat's places stays behind rather than lying on no place.
        SlotController* slot = truckMat->GetNextOutputSlotController();
        if (!slot) break;
        MyObjectController* good = gm->GetPooledObject(outputObjectTypeToProduce);
        if (!good) break;
        // The harvester is recorded as the good's producer here and again in DroppingOff.
        good->producedFactoryInstance = Handle<FactoryController>(this);
        good->gameObject().SetLayer(0);
        good->transform().SetParent(&slot->transform(), false);
        good->transform().SetLocalRotation(Quat::Identity());
        good->slotControllerInstance = Handle<SlotController>(slot);
        // Marked before the loop asks for the next free place, so that two goods do not share one.
        slot->isSlotOccupied = true;
        good->ResetScale();
        good->transform().SetLocalPosition(Vec3::Zero());
        truckMat->GiveObject(good);
    }
}

void FactoryAutoHarvester::StartDrivingBack() {
    Transform* truck = Truck();
    if (!truck) return;
    Tween::KillTweensOf(*truck);
    drivingBack_ = true;
    Handle<FactoryAutoHarvester> self(this);
    Tween::LocalMoveZ(*truck, 0, kDriveSeconds)
        ->SetDelay(kDriveDelay)
        ->SetEase(Ease::OutCirc)
        ->OnStart([self] {
            FactoryAutoHarvester* h = self.Get();
            if (!h) return;
            // The truck is still at zero scale from the drive out and has to grow back as the
            // return begins.
            if (Transform* t = h->Truck()) Tween::Scale(*t, h->VectorOne, kTruckScaleSeconds);
            if (Animator* animator = h->MyAnimator.Get()) {
                animator->SetEnabled(true);
                animator->SetTrigger("MoveBackward");
            }
        })
        ->OnComplete([self] {
            FactoryAutoHarvester* h = self.Get();
            if (!h) return;
            if (GameObject* dust = h->truckDustTrailPS.Get()) dust->SetActive(true);
            if (Animator* animator = h->MyAnimator.Get()) animator->SetTrigger("Stop");
            h->truckAway_ = false;
            h->drivingBack_ = false;
            // Arrival hands over to the unloading branch of Update. Clearing isInProduction as
            // well allows later pick-ups to restart the drop-off, and lets the next trip begin
            // once the truck mat is empty.
            h->startDroppingOff = true;
            h->isInProduction = false;
        });
}

void FactoryAutoHarvester::DroppingOff() {
    MatOutputController* out = matOutputInstance.Get();
    MatTruckOuput* truckMat = matTruckOutputInstance.Get();
    // Both the place and the good are looked up before anything changes, so a failed step leaves
    // the two mats as they were.
    SlotController* slot = out ? out->GetNextOutputSlotController() : nullptr;
    MyObjectController* good = truckMat ? truckMat->GetObject() : nullptr;
    // With 8 goods on the truck mat and 4 free places, the fifth call finds no place and stops;
    // the other 4 goods wait until GetPickedUp sets the flag again.
    if (!slot || !good) {
        startDroppingOff = false;
        return;
    }
    // Has to come before slotControllerInstance is overwritten below, while the good still refers
    // to its place on the truck mat.
    good->ResetSlotInstance();
    good->producedFactoryInstance = Handle<FactoryController>(this);
    good->gameObject().SetLayer(0);
    good->transform().SetParent(&slot->transform(), true);
    good->transform().SetLocalRotation(Quat::Identity());
    good->slotControllerInstance = Handle<SlotController>(slot);
    slot->isSlotOccupied = true;
    good->ResetScale();
    // The good jumps from where it lies to the centre of its new place, whereas Load puts it there
    // at once.
    good->JumpLocallyToMatTruckDelivery(Vec3::Zero(), kDropJumpHeight, slot->transform().Rotation(), kDropJumpSeconds);
    out->GiveObject(good);
    truckMat->RemoveLastObject();
    // Counted as the jump starts, not when the good lands, so the worker flag below is refreshed
    // straight away.
    ++currentOutputAmount;
    UpdatePickUpWorkerShouldSkip();
}

void FactoryAutoHarvester::GetPickedUp() {
    --currentOutputAmount;
    UpdatePickUpWorkerShouldSkip();
    const MatTruckOuput* truckMat = matTruckOutputInstance.Get();
    // During a trip this stays off, since arrival starts the drop-off itself. With the truck home
    // and goods left on its mat, the freed place is filled by the next drop.
    if (!isInProduction && truckMat && truckMat->GetOutputAmount() > 0) startDroppingOff = true;
}
