/*
 * Runs a checkout desk from queueing to payment. A customer is listed and given a place by
 * GetQueueSlot, StartPackingToPaymentProcess grows the box and hands it to BoxController,
 * CloseBoxAndAskCustomerToPickUp passes it to the customer at place 0, and FinishDroppingOffCash
 * moves the queue up. The shared cashAmountOnDesk is written to the player's file when notes are
 * added or taken. Awake has to load the record before Start runs, because Start decides from
 * isUnlocked whether the desk is shown and its cash restored.
 */
#include "game/stations/CashierController.h"

#include <algorithm>

#include "game/mart/CashMath.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SaveFiles.h"
#include "game/mart/SoundManager.h"
#include "game/people/CustomerAgentController.h"
#include "game/people/MatCustomer.h"
#include "game/people/PlayerHumanController.h"
#include "game/people/WorkerCashierController.h"
#include "game/stations/BoxController.h"
#include "game/stations/MatCashOutputController.h"
#include "game/stations/SlotCashierQueueController.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/storage/SaveStore.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(CashierController)

namespace {
constexpr float kMatScaleDuration = 0.1f;
constexpr float kGrowInDuration = 0.25f;

// Null when there is no game manager or it holds no progress manager, so callers test the result.
ProgressManager* Progress() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->progressManagerInstance.Get() : nullptr;
}

PlayerHumanController* Player() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}
}  // namespace

// The desk's own save record. It refers to the live desk, so loading writes straight into the
// owner's fields, and saving and loading share this one list.
struct CashierController::RecordView {
    CashierController& owner;
    void Fields(FieldVisitor& v) {
        v("showArrowOnce", owner.showArrowOnce);
        v("isUnlocked", owner.isUnlocked);
        v("cashAmountOnDesk", owner.cashAmountOnDesk);
    }
};

// Carries the cash count alone, for the entry in the player's file; the unlock and arrow flags
// stay in the desk's own record.
struct CashierController::CashView {
    CashierController& owner;
    void Fields(FieldVisitor& v) { v("cashAmountOnDesk", owner.cashAmountOnDesk); }
};

void CashierController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("unlockForDesign", unlockForDesign);
    v("navMeshObstacles", navMeshObstacles);
    v("cashOnDeskForTesting", cashOnDeskForTesting);
    v("showArrowOnce", showArrowOnce);
    v("isUnlocked", isUnlocked);
    v("arrowSlot", arrowSlot);
    v("cashierSlot", cashierSlot);
    v("thiefSlot", thiefSlot);
    v("boostPS", boostPS);
    v("matCashOutputInstance", matCashOutputInstance);
    v("cashierMat", cashierMat);
    v("boxTransformSlot", boxTransformSlot);
    v("boxPrefab", boxPrefab);
    v("thiefSpawnSlot", thiefSpawnSlot);
    v("cashierModelTransform", cashierModelTransform);
    v("speedMultiplier", speedMultiplier);
    v("_cashLimitOnDesk", _cashLimitOnDesk);
    v("timerToStartAskingPlayer", timerToStartAskingPlayer);
}

// BoostCashier schedules this method by its name, so the string here and the ones given to Invoke
// and CancelInvoke must stay identical.
void CashierController::RegisterMethods(MethodTable& t) { t.Bind("StopBoosting", &CashierController::StopBoosting); }

// ---------------------------------------------------------------- Creation and start

void CashierController::Awake() {
    // Both names must be set before LoadData, which uses them to find the record.
    saveKeyName = GameManager::GetSaveKeyName(gameObject().Name());
    saveFileName = GameManager::GetFileSaveName();
    LoadData();
    originalScale = transform().LocalScale();
    customerAgentList.clear();
    cashierQueueList.clear();
    for (SlotCashierQueueController* place : GetComponentsInChildren<SlotCashierQueueController>(true)) {
        // The index is read before the place is added, so the first place gets 0 and the second 1.
        // The customer at the front of the list is the one who receives the packed box.
        place->slotIndex = static_cast<int>(cashierQueueList.size());
        place->cashierInstance = Handle<Component>(this);
        cashierQueueList.emplace_back(place);
    }
    if (MatCashOutputController* pile = matCashOutputInstance.Get()) {
        if (!pile->cashierInstance) pile->cashierInstance = Handle<CashierController>(this);
    } else {
        Log::Error("CashierController \"" + gameObject().Name() + "\": no matCashOutputInstance");
    }
    // The cash mat starts disabled and is enabled once notes are restored by ProduceCash or a
    // customer has paid.
    SetCashMatCollider(false);
    // This has to follow LoadData, which may have changed showArrowOnce from its editor value.
    if (showArrowOnce) EventManager::StartListening("FirstCashierRequest", this, &CashierController::TurnOnArrow);
}

void CashierController::Start() {
    MatCashOutputController* pile = matCashOutputInstance.Get();
    // A locked desk hides its model and pile and stops here, before any cash is restored.
    // ActivateObject shows both again at the unlock.
    if (!isUnlocked) {
        if (GameObject* model = cashierModelTransform.Get()) model->SetActive(false);
        if (pile) pile->gameObject().SetActive(false);
        return;
    }
    if (Collider* own = GetComponent<Collider>()) own->SetEnabled(true);
    // The copy kept beside the player's cash wins: it reached storage with that cash. Older saves have only
    // the progress record's.
    if (!LoadCashWithPlayer())
        if (ProgressManager* pm = Progress()) cashAmountOnDesk = pm->GetCashierCashAmount(cashierIndex);
    // A stored count below zero is treated as an empty desk.
    cashAmountOnDesk = std::max(cashAmountOnDesk, 0);
    if (cashAmountOnDesk > 0) ProduceCash(cashAmountOnDesk);
}

// Removes the listeners added in LoadData and Awake, so neither event calls a destroyed desk.
void CashierController::OnDestroy() {
    EventManager::StopListening("StartSaving", this, &CashierController::SubmitCashAmountToPM);
    EventManager::StopListening("FirstCashierRequest", this, &CashierController::TurnOnArrow);
}

// Unlocks the desk. The flags are set first and SaveData comes last, so the stored record already
// says unlocked even though the model is still growing in.
void CashierController::ActivateObject(GameObject*, float) {
    isUnlocked = true;
    masterIsUnlocked = true;
    // A desk unlocked during a running cash boost joins it for the time left: with 12 s remaining
    // it glows for 12 s.
    if (const float left = GameManager::CashBoostRemaining(); left > 0) BoostCashier(left);
    PlayUnlockSFX();
    if (GameObject* model = cashierModelTransform.Get()) {
        model->transform.SetLocalScale(Vec3::Zero());
        model->SetActive(true);
        // The tween may finish after the desk is gone, so the callback holds a handle and checks
        // it instead of using a bare this.
        Handle<CashierController> self(this);
        Tween::Scale(model->transform, 1.0f, kGrowInDuration)->SetEase(Ease::OutBack)->OnComplete([self] {
            if (CashierController* desk = self.Get()) desk->AfterGrownIn();
        });
    } else {
        // With no model there is nothing to wait for, so the obstacles are refreshed at once.
        AfterGrownIn();
    }
    if (MatCashOutputController* pile = matCashOutputInstance.Get()) pile->gameObject().SetActive(true);
    if (Collider* own = GetComponent<Collider>()) own->SetEnabled(true);
    PlaySmokePuff();
    if (ProgressManager* pm = Progress()) pm->RegisterCashierUnlock();
    SaveData();
}

void CashierController::AfterGrownIn() {
    for (const Handle<NavMeshObstacle>& h : navMeshObstacles)
        if (NavMeshObstacle* obstacle = h.Get()) {
            // Switching the obstacle off and on again makes it cut the navigation mesh anew, now
            // that the model has its full size.
            obstacle->SetEnabled(false);
            obstacle->SetEnabled(true);
        }
}

void CashierController::PlaySmokePuff() {
    GameManager* gm = GameManager::instance.Get();
    ParticleSystem* smoke = gm ? gm->GetPooledParticleSystem(Particletype::Big) : nullptr;
    if (!smoke) return;
    smoke->transform().SetPosition(transform().Position());
    smoke->Play();
}

// ---------------------------------------------------------------- Serving

void CashierController::ScaleServingMat(float factor) {
    GameObject* mat = cashierMat.Get();
    if (!mat) return;
    // Stepping on and off within the 0.1 s tween would otherwise leave two tweens pulling the mat
    // to different sizes.
    Tween::KillTweensOf(mat->transform);
    // The factor multiplies the stored scale and not the current one, so repeated steps do not add
    // up: 1.15 enlarges the mat and 1 brings it back to originalScale.
    Tween::Scale(mat->transform, originalScale * factor, kMatScaleDuration);
}

void CashierController::SteppedOn() {
    isCashierExisted = true;
    ScaleServingMat(kServedMatScale);
}

void CashierController::SteppedAway() {
    // When the player leaves, the desk still counts as served if a hired cashier is there.
    isCashierExisted = isCashierWorkerExisted;
    ScaleServingMat(1);
}

void CashierController::CashierWorkerIsHere(WorkerCashierController& worker) {
    workerCashierInstance = Handle<WorkerCashierController>(&worker);
    isCashierWorkerExisted = true;
}

void CashierController::CashierWorkerIsAway() { isCashierWorkerExisted = false; }

// ---------------------------------------------------------------- Queue

float CashierController::GetCashierCapacity() const {
    // Customers without a place are listed too, so the result can pass 1: 3 customers at 4 places
    // give 0.75, and 5 give 1.25.
    return static_cast<float>(customerAgentList.size()) / static_cast<float>(cashierQueueList.size());
}

SlotCashierQueueController* CashierController::GetQueueSlot(CustomerAgentController& askingAgent) {
    // Listed before the search, so a customer who gets null stays in the list and is asked again
    // when the queue moves.
    customerAgentList.emplace_back(&askingAgent);
    if (enableQueueTriggerEvent) EventManager::TriggerEvent(triggerEventName);
    for (const Handle<SlotCashierQueueController>& h : cashierQueueList) {
        SlotCashierQueueController* place = h.Get();
        // The search runs in list order, so the free place nearest the front is taken first.
        if (!place || place->isSlotOccupied) continue;
        place->isSlotOccupied = true;
        place->customerAgentInstance = Handle<Component>(&askingAgent);
        askingAgent.queueSlotIndex = place->slotIndex;
        return place;
    }
    return nullptr;
}

// Empties all the places and fills them again from the front. With A, B and C at places 0, 1 and
// 2, A is dropped, then B asks and gets 0, and C asks and gets 1.
void CashierController::QueueSlotBecomesAvailable() {
    if (!customerAgentList.empty()) customerAgentList.erase(customerAgentList.begin());
    for (const Handle<SlotCashierQueueController>& h : cashierQueueList)
        if (SlotCashierQueueController* place = h.Get(); place && place->isSlotOccupied) place->ResetQueueSlot();
    // The number is fixed before the loop because a customer who asks again is added back to the
    // end of the list; looping until the list is empty would not end.
    const size_t waiting = customerAgentList.size();
    for (size_t i = 0; i < waiting && !customerAgentList.empty(); ++i) {
        CustomerAgentController* customer = customerAgentList.front().Get();
        // Taken off before asking, so the customer is not listed twice. A customer that no longer
        // exists is simply dropped.
        customerAgentList.erase(customerAgentList.begin());
        if (customer) customer->RequestCashierQueueSlot();
    }
}

// ---------------------------------------------------------------- Checkout and payment

void CashierController::StartPackingToPaymentProcess(MatCustomer& matCustomer) {
    SoundManager::PlayBoxPopUpSfx(transform().Position());
    // The hired cashier plays its working animation; the phone vibrates only when no cashier is
    // set, since then the player is serving.
    if (WorkerCashierController* cashier = workerCashierInstance.Get()) cashier->AnimateWorking();
    else GameSingleton::VibrateLight();
    if (arrowTransform) TurnOffArrow();
    BoxController* box = matCustomer.box.Get();
    // Stored before the null test, so a basket without a box also clears the previous customer's
    // box, and CloseBoxAndAskCustomerToPickUp then returns early.
    boxInstance = Handle<BoxController>(box);
    if (!box) {
        Log::Error("CashierController \"" + gameObject().Name() + "\": the basket has no box");
        return;
    }
    Transform& t = box->transform();
    boxTransform = Handle<GameObject>(&box->gameObject());
    box->gameObject().SetActive(true);
    // The box leaves its parent so that it no longer moves with the basket while it stands on the
    // desk.
    t.SetParent(nullptr, true);
    GameObject* slot = boxTransformSlot.Get();
    if (slot) t.SetRotation(slot->transform.Rotation());
    box->cashierInstance = Handle<CashierController>(this);
    t.SetPosition(slot ? slot->transform.Position() : transform().Position());
    t.SetLocalScale(Vec3::Zero());
    // A tween still running on the box would compete with the growth started below.
    Tween::KillTweensOf(t);
    // Guards the division below against zero or a negative multiplier. At a multiplier of 3 the
    // box grows in 0.25 / 3, about 0.083 s.
    const float factor = currentSpeedMultiplier > 0 ? currentSpeedMultiplier : 1;
    Handle<BoxController> boxHandle(box);
    Handle<MatCustomer> basket(&matCustomer);
    Handle<CashierController> self(this);
    // Packing begins only when the box is fully grown. Box, basket and desk are checked again
    // because one of them may be gone by then, and the multiplier is read at that moment, so a
    // boost that began during the growth counts.
    Tween::Scale(t, 1.0f, kBoxGrowDuration / factor)->SetEase(Ease::OutBack)->OnComplete([boxHandle, basket, self] {
        BoxController* b = boxHandle.Get();
        MatCustomer* m = basket.Get();
        CashierController* desk = self.Get();
        if (b && m && desk) b->StartPacking(*m, desk->currentSpeedMultiplier, desk->isCashierWorkerExisted);
    });
}

void CashierController::CloseBoxAndAskCustomerToPickUp() {
    BoxController* box = boxInstance.Get();
    if (!box) return;
    box->CloseBox();
    Tween::KillTweensOf(box->transform());
    SlotCashierQueueController* first = cashierQueueList.empty() ? nullptr : cashierQueueList.front().Get();
    // The place stores a plain Component, so the cast gives null both for an empty place and for
    // something that is not a customer. The box then stays on the desk and a warning is logged.
    auto* customer = first ? dynamic_cast<CustomerAgentController*>(first->customerAgentInstance.Get()) : nullptr;
    if (customer) customer->PickUpBox(box->transform());
    else Log::Warning("CashierController \"" + gameObject().Name() + "\": a packed box and nobody at place 0");
}

void CashierController::StartPayment() { SoundManager::PlayCashierKaChing(transform().Position()); }

// Ends one sale. The queue moves up last, after the event is raised, the cashier is idle and the
// cash mat is enabled, because moving it makes the next customers ask for places.
void CashierController::FinishDroppingOffCash() {
    // The flag is not cleared here, so the event is raised at each payment until DeactivateTrigger
    // is called.
    if (enableTriggerEvent) EventManager::TriggerEvent(triggerEventName);
    if (WorkerCashierController* cashier = workerCashierInstance.Get()) cashier->AnimateIdle();
    SetCashMatCollider(true);
    QueueSlotBecomesAvailable();
}

// ---------------------------------------------------------------- Cash on the desk

void CashierController::ReduceCashOnDesk() {
    // Cash above the limit goes to the player with the first note taken. With a limit of 240 and
    // 300 on the desk, 60 is paid out and the count becomes 240, then 239 for the note itself.
    if (cashAmountOnDesk > _cashLimitOnDesk) {
        const int excess = cashAmountOnDesk - _cashLimitOnDesk;
        cashAmountOnDesk = _cashLimitOnDesk;
        if (PlayerHumanController* player = Player()) player->AddCash(excess);
    }
    // The count stops at 0, even if a note is taken from a desk already counted as empty.
    cashAmountOnDesk = std::max(0, cashAmountOnDesk - 1);
    SaveCashWithPlayer();
}

void CashierController::IncreaseCashOnDeskBy(int amount) {
    // A negative amount is raised to 0 first, so a payment cannot lower the count.
    cashAmountOnDesk = CashMath::AddToWallet(cashAmountOnDesk, std::max(amount, 0));
    SaveCashWithPlayer();
}

void CashierController::ProduceCash(int amount) {
    PlayerHumanController* player = Player();
    // With 200 stored, 120 goes to the player and 80 notes are stacked; with 75, all of them are
    // stacked. Without a player nobody can receive the excess, so the whole amount is stacked.
    if (amount > kShownCash && player) {
        const int excess = amount - kShownCash;
        cashAmountOnDesk = kShownCash;
        SaveData();
        // The desk's new count goes into the player's file first, so the write that pays the excess
        // carries both.
        SaveCashWithPlayer();
        player->GiveExtraCashNoAnim(excess);
        amount = kShownCash;
    }
    if (MatCashOutputController* pile = matCashOutputInstance.Get())
        for (int i = 0; i < amount; ++i) pile->CustomerGiveCash(Vec3::Zero(), false);
    SetCashMatCollider(true);
}

void CashierController::SetCashMatCollider(bool enabled) {
    MatCashOutputController* pile = matCashOutputInstance.Get();
    if (Collider* c = pile ? pile->GetComponent<Collider>() : nullptr) c->SetEnabled(enabled);
}

// ---------------------------------------------------------------- Boosts

void CashierController::BoostCashier(float inputDuration) {
    // This covers the glow only; the packing speed is changed by BoostProcessFor and
    // ResumeToNormal.
    if (ParticleSystem* ps = boostPS.Get()) ps->Play();
    // A later boost replaces the earlier end, so the glow never stops before the boost does.
    CancelInvoke("StopBoosting");
    Invoke("StopBoosting", inputDuration);
}

void CashierController::StopBoosting() {
    if (ParticleSystem* ps = boostPS.Get()) ps->Stop();
}

void CashierController::CheckIfCurrentlyBoosted() {
    if (const float left = GameManager::CashBoostRemaining(); left > 0) BoostCashier(left);
}

// The duration is ignored: the faster packing lasts until ResumeToNormal is called.
void CashierController::BoostProcessFor(float) { currentSpeedMultiplier = speedMultiplier; }

void CashierController::ResumeToNormal() {
    if (const WorkerCashierController* cashier = workerCashierInstance.Get(); cashier && cashier->isBoosterOn) return;
    currentSpeedMultiplier = 1;
}

// ---------------------------------------------------------------- Tutorial hooks and the arrow

void CashierController::SetTriggerWhenCustomerStartedQueueing(const std::string& name) {
    // Both tutorial hooks share this one name, so the later call replaces the earlier event, while
    // the two enable flags stay separate.
    triggerEventName = name;
    enableQueueTriggerEvent = true;
    // Customers who queued before the hook was set will not raise the event by arriving, so it is
    // raised at once for them.
    if (!customerAgentList.empty()) EventManager::TriggerEvent(triggerEventName);
}

void CashierController::SetTriggerWhenCheckingOutCustomer(const std::string& name) {
    enableTriggerEvent = true;
    triggerEventName = name;
    TurnOnArrow();
}

// Clears both hooks whatever the task type is, and hides the arrow.
void CashierController::DeactivateTrigger(TaskAction) {
    enableTriggerEvent = false;
    enableQueueTriggerEvent = false;
    TurnOffArrow();
}

void CashierController::TurnOnArrow() {
    if (MyVantor::ABTutorialType == ABTutorial::TutorialWithNoArrow) return;
    // The first showing ends the subscription, so a later FirstCashierRequest does not bring back
    // an arrow that was turned off.
    EventManager::StopListening("FirstCashierRequest", this, &CashierController::TurnOnArrow);
    GameObject* slot = arrowSlot.Get();
    const Vec3 where = slot ? slot->transform.Position() : transform().Position();
    // One arrow per desk, shown again on later calls, so no stray arrow outlives TurnOffArrow.
    if (GameObject* arrow = arrowTransform.Get()) {
        arrow->transform.SetPosition(where);
        arrow->SetActive(true);
        return;
    }
    GameManager* gm = GameManager::instance.Get();
    const GameObject* prefab = gm ? gm->tutorialArrowPrefab.Get() : nullptr;
    if (!prefab) return;
    GameObject* holder = gm->matUICanvasHolderTransform.Get();
    // Without a canvas holder the arrow is created with no parent.
    GameObject* arrow = Instantiate(*prefab, holder ? &holder->transform : nullptr);
    arrow->transform.SetPosition(where);
    arrowTransform = Handle<GameObject>(arrow);
}

void CashierController::TurnOffArrow() {
    if (GameObject* arrow = arrowTransform.Get()) arrow->SetActive(false);
    // The next SaveData stores the cleared flag, and a desk loaded from that record does not
    // listen for FirstCashierRequest.
    showArrowOnce = false;
}

// ---------------------------------------------------------------- Saving

void CashierController::SubmitCashAmountToPM() {
    // Runs on StartSaving and hands over the count under cashierIndex, the same index Start reads
    // it back with.
    if (ProgressManager* pm = Progress()) pm->CashierCashAmount(cashAmountOnDesk, cashierIndex);
}

void CashierController::SaveData() {
    // With no file name nothing is written. A failed write further down is logged, and play goes
    // on with the values in memory.
    if (saveFileName.empty()) return;
    RecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(saveFileName, saveKeyName, view); !saved) Log::Error(saved.message);
}

void CashierController::LoadData() {
    // Removing the listener first keeps a repeated LoadData from registering it twice.
    EventManager::StopListening("StartSaving", this, &CashierController::SubmitCashAmountToPM);
    EventManager::StartListening("StartSaving", this, &CashierController::SubmitCashAmountToPM);
    SaveStore& store = SaveStore::Instance();
    // Without a stored record the fields keep their editor values, so a desk can begin unlocked.
    if (!saveFileName.empty() && store.KeyExists(saveFileName, saveKeyName)) {
        RecordView view{*this};
        (void)ProgressManager::LoadRecord(saveFileName, saveKeyName, view);
    }
    // The base class has its own flag, which must follow isUnlocked here and in ActivateObject.
    masterIsUnlocked = isUnlocked;
}

// The desk's key is part of the name, so several desks can keep their counts in the one player
// file.
std::string CashierController::PlayerFileKey() const { return saveKeyName + "_CashOnDesk"; }

void CashierController::SaveCashWithPlayer() {
    if (saveKeyName.empty()) return;
    CashView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(SaveFiles::kPlayer, PlayerFileKey(), view); !saved)
        Log::Error(saved.message);
}

// False means nothing was stored or the read failed; in both cases Start falls back to the
// progress record.
bool CashierController::LoadCashWithPlayer() {
    SaveStore& store = SaveStore::Instance();
    if (saveKeyName.empty() || !store.KeyExists(SaveFiles::kPlayer, PlayerFileKey())) return false;
    CashView view{*this};
    return static_cast<bool>(ProgressManager::LoadRecord(SaveFiles::kPlayer, PlayerFileKey(), view));
}
