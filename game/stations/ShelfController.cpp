/*
 * Keeps a shelf's stock count, unlock state and customer count, and passes them between the save
 * store, the progress record, the stock mat and the worker. Awake loads the saved flags, links the
 * mat and the customer places to the shelf and drops a shelf that is set up wrongly; Start then
 * reads the stock from the progress record and schedules PopulateShelf. Until that refill has run,
 * counts sent through UpdateShelfAmountWith are ignored. Unlocking shows the model first and the
 * mat after it.
 */
#include "game/stations/ShelfController.h"

#include <algorithm>

#include "game/goods/MyObjectController.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/stations/GoodField.h"
#include "game/stations/MatShelfController.h"
#include "game/people/PlayerWorkerAgentController.h"
#include "game/stations/SlotShelfQueueController.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/Navigation.h"
#include "platform/storage/SaveStore.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(ShelfController)

namespace {
constexpr float kPulse = 1.15f;
constexpr float kPulseDuration = 0.1f;
constexpr float kPopInDuration = 0.25f;

// The flag alone doesn't hide the arrow: it counts only in the three tutorial variants listed
// here.
bool ArrowSuppressed(bool dontShowArrowInAB) {
    const ABTutorial t = MyVantor::ABTutorialType;
    return dontShowArrowInAB && (t == ABTutorial::TutorialWithArrow || t == ABTutorial::TutorialWithNoArrow ||
                                 t == ABTutorial::TutorialTBA);
}

ProgressManager* Progress() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->progressManagerInstance.Get() : nullptr;
}
}  // namespace

// LoadData and SaveData both go through this view, so the keys match in both directions. Changing
// a key would leave the value in existing saves unread. The view refers to the shelf and must not
// outlive it.
struct ShelfController::RecordView {
    ShelfController& owner;
    void Fields(FieldVisitor& v) {
        v("shelfAmount", owner.shelfAmount);
        v("showArrowOnce", owner.showArrowOnce);
        // The name older saves use for the flag.
        v("<isUnlocked>k__BackingField", owner.isUnlocked);
    }
};

void ShelfController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("unlockForDesign", unlockForDesign);
    v("shelfModelTransform", shelfModelTransform);
    v("navMeshObstacle", navMeshObstacle);
    v("shelfMatForScalingTransform", shelfMatForScalingTransform);
    VisitGoodByName(v, "shelfObjectType", shelfObjectType, unknownGoodName_);
    v("workerSlot", workerSlot);
    v("showArrowOnce", showArrowOnce);
    v("dontShowArrowInAB", dontShowArrowInAB);
    v("arrowSlot", arrowSlot);
    v("forCPIVideo", forCPIVideo);
    v("currentParticleType", currentParticleType);
}

void ShelfController::RegisterMethods(MethodTable& t) {
    t.Bind("PopulateShelf", &ShelfController::PopulateShelf);
    t.Bind("UpgradeDelay", &ShelfController::UpgradeDelay);
}

// ---------------------------------------------------------------- Creation and start

void ShelfController::Awake() {
    saveKeyName = GameManager::GetSaveKeyName(gameObject().Name());
    saveFileName = GameManager::GetFileSaveName();
    LoadData();

    MatShelfController* mat = GetComponentInChildren<MatShelfController>(true);
    matShelfInstance = Handle<MatShelfController>(mat);
    if (mat) {
        // The link back is set before the mat's slots are initiated, so that call can already
        // reach the shelf.
        mat->shelfInstance = Handle<ShelfController>(this);
        mat->InitiateSlotController();
    }
    shelfQueueList.clear();
    for (SlotShelfQueueController* place : GetComponentsInChildren<SlotShelfQueueController>(true)) {
        place->shelfInstance = Handle<ShelfController>(this);
        shelfQueueList.emplace_back(place);
    }
    // SteppedOn and SteppedAway scale relative to this value, so it is taken before a pulse can
    // change it.
    originalScale = transform().LocalScale();

    const std::string who = std::string(TypeName()) + " \"" + gameObject().Name() + "\": ";
    bool ok = true;
    // The checks don't stop at the first failure, so one run logs both a bad good and a mat
    // problem. The number of places is looked at only when there is a mat.
    if (shelfObjectType == MyObjectType::NumberOfTypes) {
        Log::Error(who + "shelfObjectType " +
                   (unknownGoodName_.empty() ? std::string("names no good") : "names the unknown good \"" + unknownGoodName_ + "\""));
        ok = false;
    }
    if (!mat) {
        Log::Error(who + "no MatShelfController among its children");
        ok = false;
    } else if (mat->objectTypeReq <= 0) {
        Log::Error(who + "its stock mat has no SlotInputShelfController places");
        ok = false;
    }
    if (!ok) {
        // The mart goes on without this shelf.
        leftOut_ = true;
        Log::Error(std::string(TypeName()) + " \"" + gameObject().Name() + "\" is left out of the mart");
        Destroy(&gameObject());
        return;
    }

    // LoadData has already run, so a saved showArrowOnce of false keeps a shelf whose arrow is
    // done from listening again.
    if (showArrowOnce && !ArrowSuppressed(dontShowArrowInAB)) {
        EventManager::StartListening("FirstPickUp", this, &ShelfController::TurnOnArrow);
        EventManager::StartListening("FirstDropOff", this, &ShelfController::TurnOffArrow);
    }
}

void ShelfController::Start() {
    // Awake has already asked for this object's destruction, so nothing more is registered or
    // scheduled for it.
    if (leftOut_) return;
    OnExtraStart();
    if (MatShelfController* mat = matShelfInstance.Get()) mat->objectType = shelfObjectType;
    // A locked shelf doesn't listen for saving; ActivateObject adds the listener once it is
    // unlocked.
    if (isUnlocked) EventManager::StartListening("StartSaving", this, &ShelfController::SubmitDataToPM);
    else DeactivateEverything();
    ProgressManager* pm = Progress();
    // This replaces the count LoadData read from the shelf's own record: the progress record
    // decides, and without a progress manager the shelf starts empty.
    shelfAmount = pm ? pm->GetShelfAmount(shelfIndex) : 0;
    if (shelfAmount > 0) {
        Invoke("PopulateShelf", kPopulateDelay);
    } else {
        // There is nothing to refill, so counts from the mat may be taken over at once.
        afterPopulateFromStart = true;
        if (numberOfCustomersInShelf > 0) GetHelpFromWorker();
    }
}

void ShelfController::PopulateShelf() {
    // The capacity arrives through UpdateMaxShelf. While it is still 0, the clamp cuts the stock
    // to 0 and nothing is placed.
    shelfAmount = std::clamp(shelfAmount, 0, shelfMaxAmount);
    MatShelfController* mat = matShelfInstance.Get();
    GameManager* gm = GameManager::instance.Get();
    if (mat && gm) {
        // Goods dropped off before the refill already stand on places: only the places left are filled.
        const int room = std::max(0, mat->objectTypeReq - mat->currentProgress);
        // With 6 places of which 2 are taken, a saved stock of 5 gives min(5, 4) = 4 goods to
        // place; the fifth is given up.
        const int count = std::min(shelfAmount, room);
        for (int i = 0; i < count; ++i)
            if (MyObjectController* good = gm->GetPooledObject(shelfObjectType)) mat->ReceiveInputOnStart(*good);
    }
    // Set after the loop, so counts the mat may send while it is being filled don't change
    // shelfAmount halfway.
    afterPopulateFromStart = true;
    // The stock is read back from the mat instead of being assumed, because the pool may have
    // supplied fewer goods than asked for.
    if (mat) shelfAmount = mat->currentProgress;
    UpdateWorkerShouldSkip();
}

// ---------------------------------------------------------------- Saving

void ShelfController::LoadData() {
    SaveStore& store = SaveStore::Instance();
    // Without a record the members keep the values they already have, which is how a new game
    // starts from the editor's settings.
    if (!saveFileName.empty() && store.KeyExists(saveFileName, saveKeyName)) {
        RecordView view{*this};
        (void)ProgressManager::LoadRecord(saveFileName, saveKeyName, view);
    }
    // The inherited flag isn't part of the record, so it is copied from isUnlocked here and set
    // beside it in ActivateObject to keep the two equal.
    masterIsUnlocked = isUnlocked;
}

void ShelfController::SaveData() {
    if (saveFileName.empty()) return;
    RecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(saveFileName, saveKeyName, view); !saved) Log::Error(saved.message);
}

void ShelfController::SubmitDataToPM() {
    if (ProgressManager* pm = Progress()) pm->ShelfAmount(shelfAmount, shelfIndex);
}

// ---------------------------------------------------------------- Demand and stock

float ShelfController::GetDemandRatio() const {
    // Testing for a full shelf first makes one with no places (0 == 0) report no demand. With 3
    // customers, a stock of 2 gives 1.5 and an empty shelf gives 3; the empty case is split off so
    // that the division never sees a zero.
    if (shelfAmount == shelfMaxAmount) return 0;
    if (shelfAmount <= 0) return numberOfCustomersInShelf > 0 ? static_cast<float>(numberOfCustomersInShelf) : 1.0f;
    const float customers = numberOfCustomersInShelf > 0 ? static_cast<float>(numberOfCustomersInShelf) : 1.0f;
    return customers / static_cast<float>(shelfAmount);
}

float ShelfController::GetShelfCurrentCapacity() const {
    if (shelfMaxAmount <= 0) return 1;
    // Both counts are cast before dividing, as integer division would give 0 for a partly filled
    // shelf.
    return static_cast<float>(shelfAmount) / static_cast<float>(shelfMaxAmount);
}

// The result is stored, not worked out on reading, so a change to the stock, the capacity or the
// customer count shows up only after this has run.
void ShelfController::UpdateWorkerShouldSkip() {
    workerShouldSkip = shelfAmount == shelfMaxAmount && numberOfCustomersInShelf == 0;
}

void ShelfController::UpdateShelfAmountWith(int amount) {
    // Before the refill the mat doesn't yet hold the saved goods, and taking its count then would
    // overwrite the stock still to be put back.
    if (afterPopulateFromStart) shelfAmount = amount;
    UpdateWorkerShouldSkip();
}

void ShelfController::UpdateMaxShelf(int inputAmount) {
    shelfMaxAmount = inputAmount;
    UpdateWorkerShouldSkip();
}

void ShelfController::GetHelpFromWorker() {
    // The worker is called only for an empty shelf. If none is assigned, or it is inactive, the
    // request is dropped and not kept for later.
    if (shelfAmount != 0) return;
    PlayerWorkerAgentController* worker = assignedWorkerAgent.Get();
    if (worker && worker->gameObject().ActiveInHierarchy()) worker->Help(shelfObjectType);
}

// ---------------------------------------------------------------- Customers

SlotShelfQueueController* ShelfController::GetSlotTransformCanOverlap() {
    std::vector<SlotShelfQueueController*> places;
    for (const auto& h : shelfQueueList)
        if (SlotShelfQueueController* p = h.Get()) places.push_back(p);
    if (places.empty()) return nullptr;
    // Counted only once it is certain that a place will be returned. Each such call needs one
    // ReduceNumberOfCustomersInShelf when the customer leaves, or the shelf goes on reporting
    // demand.
    ++numberOfCustomersInShelf;
    UpdateWorkerShouldSkip();
    for (SlotShelfQueueController* place : places)
        if (!place->isSlotOccupied) {
            place->isSlotOccupied = true;
            place->IncreaseNumberOfCustomerInTheQueueSlot();
            return place;
        }
    // All places are taken here, so the shared one is already marked occupied and only its own
    // count rises. The index relies on Random::Range leaving out its upper bound: 3 places give 0
    // to 2.
    SlotShelfQueueController* shared = places[static_cast<size_t>(Random::Range(0, static_cast<int>(places.size())))];
    shared->IncreaseNumberOfCustomerInTheQueueSlot();
    if (shelfAmount == 0) GetHelpFromWorker();
    return shared;
}

void ShelfController::ReduceNumberOfCustomersInShelf() {
    numberOfCustomersInShelf = std::max(0, numberOfCustomersInShelf - 1);
    UpdateWorkerShouldSkip();
}

// ---------------------------------------------------------------- Unlock

void ShelfController::ActivateObject(GameObject* theActivator, float anyDelay) {
    PlayUnlockSFX();
    isUnlocked = true;
    masterIsUnlocked = true;
    // Removing the listener before adding it leaves a single registration, even if the shelf was
    // already listening.
    EventManager::StopListening("StartSaving", this, &ShelfController::SubmitDataToPM);
    EventManager::StartListening("StartSaving", this, &ShelfController::SubmitDataToPM);
    if (GameObject* model = shelfModelTransform.Get()) {
        // Shrunk before it is shown, so the model doesn't appear at full size ahead of the tween.
        model->transform.SetLocalScale(Vec3::Zero());
        model->SetActive(true);
        // The tween may finish after the shelf is gone, so the callback holds a handle and checks
        // it instead of using this directly.
        Handle<ShelfController> self(this);
        Tween::Scale(model->transform, Vec3::One(), kPopInDuration)->SetEase(Ease::OutBack)->OnComplete([self] {
            if (ShelfController* shelf = self.Get()) shelf->AfterModelPoppedIn();
        });
    } else {
        AfterModelPoppedIn();
    }
    if (GameManager* gm = GameManager::instance.Get())
        if (ParticleSystem* ps = gm->GetPooledParticleSystem(currentParticleType)) {
            ps->transform().SetPosition(transform().Position());
            // A pooled effect may still have particles from its last use; they are cleared before
            // it plays at the new position.
            ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
            ps->Play();
        }
    if (ProgressManager* pm = Progress()) pm->RegisterShelfUnlock(*this);
    // The "StartSaving" listener passes on only the stock, so the unlock itself has to be written
    // here.
    SaveData();
}

void ShelfController::AfterModelPoppedIn() {
    if (MatShelfController* mat = matShelfInstance.Get()) mat->gameObject().SetActive(true);
    if (NavMeshObstacle* obstacle = navMeshObstacle.Get()) {
        // The toggle waits until the model has reached its full size, and leaves the obstacle
        // enabled whatever its state was before.
        obstacle->SetEnabled(false);
        obstacle->SetEnabled(true);
    }
}

void ShelfController::DeactivateEverything() {
    if (MatShelfController* mat = matShelfInstance.Get()) mat->gameObject().SetActive(false);
    if (GameObject* model = shelfModelTransform.Get()) model->SetActive(false);
}

// ---------------------------------------------------------------- Carriers

void ShelfController::SteppedOn() {
    // Tweens still running from an earlier step are ended first, since two tweens on one transform
    // would pull its scale in different directions.
    Tween::KillTweensOf(transform());
    if (GameObject* part = shelfMatForScalingTransform.Get()) {
        Tween::KillTweensOf(part->transform);
        // The separate part pulses between 1.15 and 1, so its rest scale has to be 1. The whole
        // shelf goes by originalScale instead: a scale of 2 grows to 2.3.
        Tween::Scale(part->transform, Vec3::One() * kPulse, kPulseDuration);
    } else {
        Tween::Scale(transform(), originalScale * kPulse, kPulseDuration);
    }
}

void ShelfController::SteppedAway() {
    Tween::KillTweensOf(transform());
    if (GameObject* part = shelfMatForScalingTransform.Get()) {
        Tween::KillTweensOf(part->transform);
        Tween::Scale(part->transform, Vec3::One(), kPulseDuration);
    } else {
        Tween::Scale(transform(), originalScale, kPulseDuration);
    }
}

// ---------------------------------------------------------------- Guide arrows

GameObject* ShelfController::MakeArrow() {
    GameManager* gm = GameManager::instance.Get();
    const GameObject* original = gm ? gm->tutorialArrowPrefab.Get() : nullptr;
    if (!original) return nullptr;
    GameObject* holder = gm->matUICanvasHolderTransform.Get();
    return Instantiate(*original, holder ? &holder->transform : nullptr);
}

// Works without showArrowOnce and can be called repeatedly, because it reuses the arrow in
// arrowTransform and makes one only when there is none.
void ShelfController::TurnOnArrowFromTrigger() {
    if (MyVantor::ABTutorialType == ABTutorial::TutorialWithNoArrow) return;
    GameObject* arrow = arrowTransform.Get();
    if (!arrow) {
        arrow = MakeArrow();
        arrowTransform = Handle<GameObject>(arrow);
    }
    if (!arrow) return;
    arrow->SetActive(true);
    GameObject* slot = arrowSlot.Get();
    // The slot is moved before the arrow, which takes over the slot's world position on the next
    // line.
    if (GameManager* gm = GameManager::instance.Get(); gm && slot) slot->transform.SetLocalPosition(gm->globalPosForArrowUI);
    arrow->transform.SetPosition(slot ? slot->transform.Position() : transform().Position());
}

void ShelfController::TurnOffArrowAfterTrigger() {
    if (GameObject* arrow = arrowTransform.Get()) arrow->SetActive(false);
}

void ShelfController::TurnOnArrow() {
    // The "FirstPickUp" listener stays registered after the arrow is done, so this flag, cleared
    // by TurnOffArrow, is what stops later pick-ups from showing it again.
    if (!showArrowOnce) return;
    GameObject* arrow = MakeArrow();
    if (!arrow) return;
    arrowTransform = Handle<GameObject>(arrow);
    arrow->SetActive(true);
    GameObject* slot = arrowSlot.Get();
    arrow->transform.SetPosition(slot ? slot->transform.Position() : transform().Position());
}

void ShelfController::TurnOffArrow() {
    if (GameObject* arrow = arrowTransform.Get()) arrow->SetActive(false);
    EventManager::StopListening("FirstDropOff", this, &ShelfController::TurnOffArrow);
    showArrowOnce = false;
    // Written now, so the arrow stays gone after a restart.
    SaveData();
    // Raised last, so that listeners find the arrow hidden and the flag already cleared.
    EventManager::TriggerEvent("FirstCashierRequest");
}

// ---------------------------------------------------------------- Upgrade effects

void ShelfController::PlayConfetti() { GameManager::PlayPooledParticleAt(Particletype::Confetti, transform().Position()); }

void ShelfController::PlayUpgradeSFX() {
    GameManager* gm = GameManager::instance.Get();
    auto* player = gm ? dynamic_cast<Component*>(Object::Find(gm->playerHumanInstance.Id())) : nullptr;
    // The sound comes from the player's position, or from the shelf when no player can be found.
    SoundManager::PlayUpgradeSFX(player ? player->transform().Position() : transform().Position());
}

void ShelfController::UpgradeDelay() {
    PlayConfetti();
    PlayUpgradeSFX();
}
