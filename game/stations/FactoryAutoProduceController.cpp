/*
 * Grows one good at a time: StartProduction takes it from the pool, Update counts the cycle, and
 * FactoryProductionCycleFinished sends it to a free place on the output mat. When it has landed,
 * AfterProductionCycleFinishAnim gives it to the mat and either starts the next good or goes idle,
 * and GetPickedUp wakes an idle plot. isInProduction keeps these paths from growing two goods at
 * once, while outputObject holds the growing good.
 */
#include "game/stations/FactoryAutoProduceController.h"

#include <algorithm>

#include "game/goods/MyObjectController.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/stations/MatOutputController.h"
#include "game/stations/SlotController.h"
#include "platform/core/Log.h"
#include "platform/motion/Animation.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/Navigation.h"
#include "platform/storage/SaveStore.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(FactoryAutoProduceController)

namespace {
constexpr float kPopGrowDuration = 0.25f;
// At or below this move time the good pops up instead of only sliding.
constexpr float kPopBelow = 0.1f;
}  // namespace

// The one field list for both saving and loading. The saved output amount does not decide the
// stock at scene start, because CheckOnProductionOutputWhenStart overwrites it.
struct FactoryAutoProduceController::RecordView {
    FactoryAutoProduceController& owner;
    void Fields(FieldVisitor& v) {
        v("currentOutputAmount", owner.currentOutputAmount);
        v("isUnlocked", owner.isUnlocked);
        v("showArrowOnce", owner.showArrowOnce);
        v("currentFactoryLevel", owner.currentFactoryLevel);
    }
};

void FactoryAutoProduceController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("navMeshObstacles", navMeshObstacles);
    v("lerpDurationForOutput", lerpDurationForOutput);
    v("pickUpParticlePS", pickUpParticlePS);
}

bool FactoryAutoProduceController::ValidateSetUp() {
    bool ok = Super::ValidateSetUp();
    const std::string who = std::string(TypeName()) + " \"" + gameObject().Name() + "\": ";
    if (currentInputAndOutputLimit <= 0) {
        Log::Error(who + "currentInputAndOutputLimit must be above 0, not " + std::to_string(currentInputAndOutputLimit));
        ok = false;
    }
    return ok;
}

void FactoryAutoProduceController::LoadData() {
    SaveStore& store = SaveStore::Instance();
    // With no record the plot keeps its editor values, and masterIsUnlocked is still brought into
    // line below.
    if (!saveFileName.empty() && store.KeyExists(saveFileName, saveKeyName)) {
        RecordView view{*this};
        (void)ProgressManager::LoadRecord(saveFileName, saveKeyName, view);
    }
    masterIsUnlocked = isUnlocked;
}

void FactoryAutoProduceController::SaveData() {
    if (saveFileName.empty()) return;
    RecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(saveFileName, saveKeyName, view); !saved) Log::Error(saved.message);
}

void FactoryAutoProduceController::UpdateAnimatorAndProductionSpeed() {
    // Written back to 1 on each call, so a multiplier set elsewhere does not last on a plot.
    FactoryProductionSpeedUpgrade = 1;
    if (Animator* animator = MyAnimator.Get()) animator->speed = OriginalProductionSpeed;
}

void FactoryAutoProduceController::CheckOnProductionOutputWhenStart() {
    const MatOutputController* mat = matOutputInstance.Get();
    // The count follows the goods placed: a limit below the number of places fills only the limit.
    currentOutputAmount = StartProductionManually(mat ? mat->GetNumberOfOutputSlots() : 0);
}

// Does not call the base version: popping the models, the arrow, the registration and the save are
// done here.
void FactoryAutoProduceController::ActivateObject(GameObject* theActivator, float anyDelay) {
    UnlockAndPopModels();
    StartProduction();
    if (showArrowOnce) {
        const ABTutorial t = MyVantor::ABTutorialType;
        // The flag dontShowArrowInAB matters only for these three tutorial types; under another
        // type the arrow appears even when it is set.
        const bool suppressed = dontShowArrowInAB && (t == ABTutorial::TutorialWithArrow ||
                                                     t == ABTutorial::TutorialWithNoArrow || t == ABTutorial::TutorialTBA);
        if (!suppressed)
            if (GameObject* arrow = MakeArrow()) {
                arrow->SetActive(true);
                // Without an arrow slot the arrow stands at the plot's own position.
                arrow->transform.SetPosition(arrowSlot ? arrowSlot->transform.Position() : transform().Position());
            }
    }
    GameManager* gm = GameManager::instance.Get();
    if (ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr) pm->RegisterFactoryUnlock(*this);
    // Comes last, so the record is written after the unlocking and registering above.
    SaveData();
}

void FactoryAutoProduceController::ActivateMat() {
    if (NavMeshObstacle* obstacle = navMeshObstacles.Get()) {
        // Off and on again refreshes the obstacle now that the mat is coming into use.
        obstacle->SetEnabled(false);
        obstacle->SetEnabled(true);
    }
    if (MatOutputController* out = matOutputInstance.Get()) out->gameObject().SetActive(true);
}

void FactoryAutoProduceController::DeactivateMat() {
    if (MatOutputController* out = matOutputInstance.Get()) out->gameObject().SetActive(false);
}

// ---------------------------------------------------------------- Growing

bool FactoryAutoProduceController::HasFreeSlot() {
    MatOutputController* out = matOutputInstance.Get();
    return out && out->GetNextOutputSlotController();
}

void FactoryAutoProduceController::StartProduction() {
    // Both landing and pick-up can ask for a new good, and this guard makes a second request
    // harmless.
    if (isInProduction) return;
    GameManager* gm = GameManager::instance.Get();
    MyObjectController* good = gm ? gm->GetPooledObject(outputObjectTypeToProduce) : nullptr;
    // With no good from the pool the plot stays out of production, so a later pick-up can try
    // again.
    if (!good) return;
    good->producedFactoryInstance = Handle<FactoryController>(this);
    good->transform().SetParent(&OutputSlotTransform(), false);
    good->transform().SetLocalPosition(Vec3::Zero());
    // Kept until the cycle ends, when FactoryProductionCycleFinished takes the good over and
    // clears the handle.
    outputObject = Handle<MyObjectController>(good);
    SetAnimatorInProduction(true);
    isInProduction = true;
}

void FactoryAutoProduceController::Update() {
    if (!isInProduction) return;
    currentProductionTimer += static_cast<float>(Time::DeltaTime());
    if (currentProductionTimer < desiredProductionLength) return;
    // Time beyond the cycle length is dropped: reaching 5.02 s on a 5 s cycle starts the next one
    // from 0.
    currentProductionTimer = 0;
    FactoryProductionCycleFinished();
    // Cleared after the good is sent off, so that its landing or a pick-up may start the next one.
    isInProduction = false;
}

void FactoryAutoProduceController::FactoryProductionCycleFinished() {
    MyObjectController* good = outputObject.Get();
    // Let go before the early returns, so the plot no longer refers to a good that goes back to
    // the pool.
    outputObject.Reset();
    if (!good) return;
    MatOutputController* out = matOutputInstance.Get();
    SlotController* slot = out ? out->GetNextOutputSlotController() : nullptr;
    if (!slot) {
        // No place to put it: the good goes back to the pool instead of waiting on the plot for ever.
        ReturnToPool(*good);
        GoIdle();
        return;
    }
    // The good counts as output from here on, although it joins the mat's goods only after its
    // flight.
    ++currentOutputAmount;
    good->transform().SetParent(&slot->transform(), true);
    good->transform().SetLocalRotation(Quat::Identity());
    good->slotControllerInstance = Handle<SlotController>(slot);
    // Reserved before the flight, so that a good started meanwhile is not sent to the same place.
    slot->isSlotOccupied = true;
    good->MoveLocallyForFactory(Vec3::Zero(), lerpDurationForOutput, *this);
    // The default of 0.5 s just slides the good over. At 0.1 s or less the slide is barely seen,
    // so the good grows from nothing with a slight overshoot instead.
    if (lerpDurationForOutput <= kPopBelow) {
        good->transform().SetLocalScale(Vec3::Zero());
        Tween::Scale(good->transform(), Vec3::One(), kPopGrowDuration)->SetEase(Ease::OutBack);
    }
}

void FactoryAutoProduceController::GoIdle() {
    isInProduction = false;
    SetAnimatorInProduction(false);
}

void FactoryAutoProduceController::AfterProductionCycleFinishAnim(MyObjectController& myObjectController) {
    // A good that a pick-up started while this one flew keeps growing.
    if (!isInProduction) {
        // The landed good already holds its place, so this asks whether there is room for one
        // more. If not, the plot rests until GetPickedUp finds a free place.
        if (!HasFreeSlot()) GoIdle();
        else StartProduction();
    }
    // Runs whichever branch was taken above, since the landed good must reach the mat even when
    // another is already growing.
    if (MatOutputController* out = matOutputInstance.Get()) out->GiveObject(&myObjectController);
}

void FactoryAutoProduceController::GetPickedUp() {
    // Held at zero, so a pick-up at a count of 0 gives 0 and not -1.
    currentOutputAmount = std::max(0, currentOutputAmount - 1);
    if (ParticleSystem* ps = pickUpParticlePS.Get()) ps->Play();
    // Restarts a plot that went idle on a full mat. While a good is growing nothing is needed, as
    // its landing starts the next one.
    if (!isInProduction && HasFreeSlot()) StartProduction();
}
