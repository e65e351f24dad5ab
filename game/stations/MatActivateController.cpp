/*
 * Takes payment for an unlock step and activates that step's targets once the price is met. On
 * creation a mat loads its record; then it hides, if finished or still locked, or grows in and
 * asks for cash. A payment raises currentProgress and is recorded at once, while
 * CurrentProgressForAnim follows only when the coin has sunk. The coin that fills the price leads
 * to Complete, which activates targets, sends events and saves. Payments are kept in the mat file
 * and in the player file beside the wallet.
 */
#include "game/stations/MatActivateController.h"

#include <algorithm>

#include "game/goods/MyObjectController.h"
#include "game/hud/CanvasManager.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SaveFiles.h"
#include "game/people/CameraController.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/MatActivateUI.h"
#include "game/stations/SlotController.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"
#include "platform/core/Text.h"
#include "platform/storage/SaveStore.h"

PLUMBURY_REGISTER_COMPONENT(MatActivateController)
PLUMBURY_REGISTER_COMPONENT(MatSpecialConditionActivateController)

namespace {
// The saved record as the save store sees it.
struct MatRecordView {
    MatActivateController& owner;
    void Fields(FieldVisitor& v) { owner.RecordFields(v); }
};

constexpr const char* kLegacyOldKeyPattern = "{0}_scene{1}";

// Null while the game manager or its progress manager is not there, so callers test the result.
ProgressManager* Progress() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->progressManagerInstance.Get() : nullptr;
}

PlayerHumanController* Player() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}
}  // namespace

void MatActivateController::Fields(FieldVisitor& v) {
    MatController::Fields(v);
    v("requirementTextSlot", requirementTextSlot);
    v("objectType", objectType);
    v("objectTypeReq", objectTypeReq);
    v("objectToActivateList", objectToActivateList);
    v("delayForObjectToActivateList", delayForObjectToActivateList);
    v("matActivateUIPos", matActivateUIPos);
    v("objectToHighlight", objectToHighlight);
    v("secondObjectToHighlight", secondObjectToHighlight);
    v("matToBeCheckedList", matToBeCheckedList);
    v("arrowSlot", arrowSlot);
    v("arrowTransform", arrowTransform);
    v("enableArrowSlotWhenActivated", enableArrowSlotWhenActivated);
    v("isUnlocked", isUnlocked);
    v("isCompletedAndShouldBeTurnedOff", isCompletedAndShouldBeTurnedOff);
    v("AnimDelay", AnimDelay);
    v("progressType", progressType);
    v("enableTriggerEvent", enableTriggerEvent);
    v("triggerEventName", triggerEventName);
    v("enableWaitingTriggerEvent", enableWaitingTriggerEvent);
    v("triggerWaitingEventName", triggerWaitingEventName);
    v("shouldUnlockEventEarly", shouldUnlockEventEarly);
}

void MatActivateController::RecordFields(FieldVisitor& v) {
    // MatRecordView uses this list for loading and for saving, so a key renamed here no longer
    // finds records already stored.
    v("currentProgress", currentProgress);
    v("isUnlocked", isUnlocked);
    v(CompletedKey(), isCompletedAndShouldBeTurnedOff);
}

// Bound under this name because ReplayMatActivateAnimations calls it through Invoke with the same
// string.
void MatActivateController::RegisterMethods(MethodTable& t) { t.Bind("ActivateObjects", &MatActivateController::ActivateObjects); }

// ================================================================ Creation and start

void MatActivateController::OnExtraAwake() {
    // Both names are needed before LoadData, which looks the record up under them. The scale is
    // noted now because GrowIn later sets it to zero.
    SaveKeyName = GameManager::GetSaveKeyName(gameObject().Name());
    saveFileName = GameManager::GetMatFileSaveName();
    OriginalScale = transform().LocalScale();
    LoadData();
}

void MatActivateController::LoadData() {
    SaveStore& store = SaveStore::Instance();
    MatRecordView view{*this};
    // Three places are tried and the first that has the record wins: the mat file, the legacy file
    // under the same key and, in scenes 3 and 4, the legacy file under keys made of name and scene
    // number.
    if (!saveFileName.empty() && store.KeyExists(saveFileName, SaveKeyName)) {
        (void)ProgressManager::LoadRecord(saveFileName, SaveKeyName, view);
    } else if (store.KeyExists(SaveFiles::kLegacy, SaveKeyName)) {
        (void)ProgressManager::LoadRecord(SaveFiles::kLegacy, SaveKeyName, view);
        // Copied to the mat file at once, so the next load finds it there.
        SaveData();
    } else if (const GameManager* gm = GameManager::instance.Get(); gm && (gm->sceneIndex == 3 || gm->sceneIndex == 4)) {
        // Scene 3 tries only number 3; scene 4 tries 3 and then 4, and the first key found ends
        // the search. A mat named Gate is looked up as Gate_scene3.
        for (int number = 3; number <= gm->sceneIndex; ++number) {
            const std::string oldKey = Format(kLegacyOldKeyPattern, gameObject().Name(), number);
            if (!store.KeyExists(SaveFiles::kLegacy, oldKey)) continue;
            (void)ProgressManager::LoadRecord(SaveFiles::kLegacy, oldKey, view);
            break;
        }
    }
    // The player file's copy was written with the wallet that paid it: it wins over the mat file's.
    int paid = 0;
    bool completed = false;
    paidButNotCompleted_ = false;
    if (RecordedPayment(paid, completed)) {
        currentProgress = paid;
        isCompletedAndShouldBeTurnedOff = completed;
        // The last coin was still sinking in when the game stopped: the mat completes once it appears,
        // so its targets, events and levels all follow as they would have.
        paidButNotCompleted_ = !completed && objectTypeReq > 0 && paid >= objectTypeReq;
    }
    // A negative amount counts as nothing paid; otherwise more than the price would be asked for.
    currentProgress = std::max(currentProgress, 0);
    ApplyLoadedRecord();
}

void MatActivateController::ApplyLoadedRecord() {
    masterIsUnlocked = isUnlocked;
    // SteppedAway compares with this, so an amount that was only loaded does not count as a new
    // payment.
    lastProgressNumber = currentProgress;
    if (isCompletedAndShouldBeTurnedOff) {
        // A finished mat counts as paid in full at the present price: a record of 80 becomes 100
        // if the price is 100.
        currentProgress = objectTypeReq;
        lastProgressNumber = objectTypeReq;
    }
    // A free step (price 0) that nothing was paid into is still open: it completes once it has appeared.
    if (isCompletedAndShouldBeTurnedOff || (currentProgress >= objectTypeReq && currentProgress > 0 && !paidButNotCompleted_)) {
        // With a price of 100, a mat file holding 100 without the completed mark is closed here.
        // The same amount from the player file sets paidButNotCompleted_ and is left for GrowIn to
        // complete.
        isCompletedAndShouldBeTurnedOff = true;
        masterIsCompletedAndShouldBeTurnedOff = true;
    }
}

void MatActivateController::Start() {
    CheckIfUnlocked();
    // Finished and locked mats have been hidden by the call above, so only an open, unfinished one
    // starts asking for cash.
    if (!isCompletedAndShouldBeTurnedOff && isUnlocked) StartMethod();
}

void MatActivateController::CheckIfUnlocked() {
    if (isCompletedAndShouldBeTurnedOff) {
        if (shouldUnlockEventEarly)
            if (GameManager* gm = GameManager::instance.Get(); gm && gm->canvasManagerInstance) gm->canvasManagerInstance->UnlockEvent();
        for (size_t i = 0; i < objectToActivateList.size(); ++i) {
            GameObject* target = objectToActivateList[i].Get();
            if (!target) continue;
            auto* station = target->GetComponent<MasterController>();
            if (!station) {
                // A target without a station has nothing to activate and is simply shown.
                target->SetActive(true);
                continue;
            }
            // Each call on the station may run code that destroys it, so the handle is tested
            // again before the next use.
            Handle<MasterController> h(station);
            // Given even to a station that is already unlocked, because the upgrade base price is
            // not part of a factory's saved record.
            station->UpdateUpgradePrice(objectTypeReq);
            if (!h) continue;
            station->SetWorkerRestArea(&transform());
            if (!h || station->masterIsUnlocked || station->masterIsCompletedAndShouldBeTurnedOff) continue;
            target->SetActive(true);
            // A target without a delay of its own gets kRestartTargetDelay here, while
            // ActivateObjects uses 0.
            const float delay = i < delayForObjectToActivateList.size() ? delayForObjectToActivateList[i] : kRestartTargetDelay;
            if (h) station->ActivateObject(&gameObject(), delay);
        }
        gameObject().SetActive(false);
        return;
    }
    if (isUnlocked) return;
    // A locked mat stays hidden until ActivateObject shows it.
    gameObject().SetActive(false);
}

void MatActivateController::ListenForSaving() {
    // Started from the start step and again from each activation: one listener whatever the count.
    EventManager::StopListening("StartSaving", this, &MatActivateController::SaveData);
    EventManager::StartListening("StartSaving", this, &MatActivateController::SaveData);
    listeningForSaving_ = true;
}

void MatActivateController::StartMethod() {
    ListenForSaving();
    if (GameObject* slot = requirementTextSlot.Get()) {
        const Vec3 p = matActivateUIPos;
        const GameManager* gm = GameManager::instance.Get();
        // A position of (0, 0, 0) means the manager's common one is used; (0, -1, 0) is taken as
        // it stands.
        if (p.x > 0 || p.y != 0 || p.z > 0) slot->transform.SetLocalPosition(p);
        else if (gm) slot->transform.SetLocalPosition(gm->globalPosForMatActivateUI);
    }
    if (isUnlocked) {
        IsRequestingCash = true;
        OnExtraStart();
    }
}

void MatActivateController::OnExtraStart() {
    // StartMethod can run more than once for a mat, and without clearing the slots would be listed
    // twice.
    SlotControllerList.clear();
    currentSlotTransform.Reset();
    for (SlotActivateController* slot : GetComponentsInChildren<SlotActivateController>(true)) {
        SlotControllerList.emplace_back(slot);
        // The first slot found is where coins sink; with none, they sink into the mat itself.
        if (!currentSlotTransform) currentSlotTransform = &slot->gameObject();
    }
    // The shown amount starts level with the paid one: 30 paid towards 100 leaves 70 on the label.
    CurrentProgressForAnim = currentProgress;
    CurrentScoreForAnim = objectTypeReq - currentProgress;
    if (enableArrowSlotWhenActivated && arrowSlot) TurnOnArrow();
    GrowIn();
}

void MatActivateController::GrowIn() {
    transform().SetLocalScale({0, 0, 0});
    // Ends the motion of an earlier start, so two growing tweens do not work on the same scale.
    Tween::KillTweensOf(transform());
    // The callbacks run later, when the mat may be gone, so they hold a handle instead of this.
    Handle<MatActivateController> self(this);
    Tween::Scale(transform(), OriginalScale, kGrowSeconds)->SetDelay(AnimDelay)->OnComplete([self] {
        MatActivateController* mat = self.Get();
        if (!mat) return;
        mat->InitialiseMatUIForFirstUse();
        // Nothing is left to pay, so no coin will come to trigger completion. Free steps finish
        // here, and so do mats whose last coin was paid but had not landed before a restart.
        if (mat->objectTypeReq - mat->CurrentProgressForAnim <= 0) {
            mat->IsInputSlotFull = true;
            mat->AfterReceiveInput();
            return;
        }
        GameObject* label = mat->LabelObject();
        if (!label) return;
        Handle<GameObject> labelHandle(label);
        Tween::Scale(label->transform, 1.0f, kLabelPopSeconds)->OnComplete([self, labelHandle] {
            MatActivateController* m = self.Get();
            GameObject* l = labelHandle.Get();
            if (!m) return;
            if (l && m->progressType == ProgressType::Completed) l->SetActive(false);
            m->UpdateMatUI(true);
        });
    });
}

GameObject* MatActivateController::LabelObject() const {
    MatActivateUI* label = matActivateUIInstance.Get();
    return label ? &label->gameObject() : nullptr;
}

void MatActivateController::InitialiseMatUIForFirstUse() {
    InstantiateMatUI();
    UpdateMatUI(false);
}

void MatActivateController::InstantiateMatUI() {
    MatActivateUI* label = matActivateUIInstance.Get();
    // A label already held is used again; a new one is requested only at first use or after
    // DisablingUI has let the old one go.
    if (!label) {
        GameManager* gm = GameManager::instance.Get();
        label = gm ? gm->GetCanvasWorldMatActivateUI() : nullptr;
        if (!label) {
            Log::Error("MatActivateController: " + gameObject().Name() + " has no price label (GameManager.matActivateUIPrefab)");
            return;
        }
        matActivateUIInstance = label;
        if (GameObject* slot = requirementTextSlot.Get()) label->transform().SetPosition(slot->transform.Position());
        label->UpdateMatType(MatActivateType::Standard);
        label->gameObject().SetActive(true);
    }
    labelScale_ = label->transform().LocalScale();
    Tween::KillTweensOf(label->transform());
}

void MatActivateController::UpdateMatUI(bool shouldAnimate) {
    MatActivateUI* label = matActivateUIInstance.Get();
    if (!label) return;
    // Counts landed coins and not paid ones, so the number falls as each coin sinks in. The
    // subtraction is done in long long so that it cannot overflow.
    label->UpdateRemainingCash(std::to_string(static_cast<long long>(objectTypeReq) - CurrentProgressForAnim));
}

void MatActivateController::DisablingUI() {
    if (MatActivateUI* label = matActivateUIInstance.Get()) {
        label->gameObject().SetActive(false);
        label->previousStateBeforeHiding = false;
    }
    // The label is only hidden, but the mat forgets it and would ask the manager for another.
    matActivateUIInstance.Reset();
}

// ================================================================ The chain

void MatActivateController::SetMatUnlocked(bool unlocked) {
    isUnlocked = unlocked;
    masterIsUnlocked = unlocked;
}

bool MatActivateController::PrerequisitesCompleted() const {
    // An empty list counts as completed, and so does an entry whose mat no longer exists, which
    // therefore cannot block the chain for ever.
    return std::all_of(matToBeCheckedList.begin(), matToBeCheckedList.end(), [](const Handle<MatActivateController>& h) {
        const MatActivateController* mat = h.Get();
        return !mat || mat->isCompletedAndShouldBeTurnedOff;
    });
}

void MatActivateController::ActivateObject(GameObject* theActivator, float anyDelay) {
    // Kept with the delay so that RetryActivate can repeat this call unchanged.
    _theActivator = theActivator;
    AnimDelay = anyDelay;
    if (PrerequisitesCompleted()) {
        // Shown first: a mat that was never active loads its record in its creation step, which must not
        // undo the unlock.
        Handle<MatActivateController> self(this);
        gameObject().SetActive(true);
        if (!self) return;
        isUnlocked = true;
        masterIsUnlocked = true;
        masterIsCompletedAndShouldBeTurnedOff = isCompletedAndShouldBeTurnedOff;
        if (waitingForPrerequisites_) {
            EventManager::StopListening(kCompletedEvent, this, &MatActivateController::RetryActivate);
            waitingForPrerequisites_ = false;
        }
        StartMethod();
        // Saved at once, so the unlock does not depend on a first payment.
        SaveData();
        return;
    }
    // Several activators may call while the mat waits; the flag keeps them from adding the
    // listener again.
    if (!waitingForPrerequisites_) {
        EventManager::StartListening(kCompletedEvent, this, &MatActivateController::RetryActivate);
        waitingForPrerequisites_ = true;
    }
    // The listener stays registered while the mat is hidden, and that is how a later completion
    // brings it back.
    gameObject().SetActive(false);
}

void MatActivateController::RetryActivate() {
    // Runs at each completion event, whichever mat sent it. ActivateObject tests the prerequisites
    // again and goes on waiting if one is still open.
    if (!isUnlocked) {
        ActivateObject(_theActivator.Get(), AnimDelay);
        return;
    }
    // The mat was unlocked in some other way meanwhile, so there is nothing left to wait for.
    EventManager::StopListening(kCompletedEvent, this, &MatActivateController::RetryActivate);
    waitingForPrerequisites_ = false;
}

// ================================================================ Paying

int MatActivateController::RemainingAmountForCash() { return objectTypeReq - currentProgress; }

void MatActivateController::ReceiveCash(MyObjectController& objectInput, int cashAmount, bool shouldPlayHaptic) {
    // Added in long long and capped: 10 more on 2147483640 gives 2147483647 instead of
    // overflowing.
    currentProgress = static_cast<int>(std::min<long long>(static_cast<long long>(currentProgress) + cashAmount, INT32_MAX));
    // The payer took the cash from its wallet just now: both reach storage in the player file's next write.
    RecordPayment();
    if (ProgressManager* pm = Progress()) pm->ShouldSaveMatFile();
    Handle<MyObjectController> coin(&objectInput);
    GameObject* slot = currentSlotTransform.Get();
    objectInput.transform().SetParent(slot ? &slot->transform : &transform(), true);
    // Ends any motion the coin still has, so that only the sinking moves it.
    Tween::KillTweensOf(objectInput.transform());
    Handle<MatActivateController> self(this);
    // The payment is already counted and recorded; LandCoin only brings the shown amount level
    // with it once the coin is down.
    Tween::LocalMove(objectInput.transform(), _vectorBelowGround, kSinkSeconds)->OnComplete([self, coin, cashAmount, shouldPlayHaptic] {
        if (MatActivateController* mat = self.Get()) mat->LandCoin(coin, cashAmount, shouldPlayHaptic);
    });
}

void MatActivateController::ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) {
    // A good counts as 1 whatever its kind. The mat file is requested later, by SteppedAway, and
    // not for each good.
    currentProgress += 1;
    RecordPayment();
    GameObject* slot = currentSlotTransform.Get();
    objectInput.transform().SetParent(slot ? &slot->transform : &transform(), true);
    Tween::KillTweensOf(objectInput.transform());
    Handle<MyObjectController> coin(&objectInput);
    Handle<MatActivateController> self(this);
    Tween::LocalMove(objectInput.transform(), _vectorBelowGround, kSinkSeconds)->OnComplete([self, coin, shouldPlayHaptic] {
        if (MatActivateController* mat = self.Get()) mat->LandCoin(coin, 1, shouldPlayHaptic);
    });
}

void MatActivateController::LandCoin(Handle<MyObjectController> coin, int amount, bool haptic) {
    if (haptic) VibrateLight();
    CurrentProgressForAnim += amount;
    // Judged by landed coins: with a price of 100, 100 paid and 90 landed, the mat stays open
    // until the last coin is down.
    if (CurrentProgressForAnim >= objectTypeReq) IsInputSlotFull = true;
    // This may complete the mat and release its label; UpdateMatUI then finds none and returns.
    AfterReceiveInput();
    UpdateMatUI(true);
    if (MyObjectController* c = coin.Get()) {
        // Detached and brought back to its own scale before it is hidden, so the coin keeps
        // nothing of this mat for its next use.
        c->transform().SetParent(nullptr, true);
        c->ResetScale();
        c->gameObject().SetActive(false);
    }
}

void MatActivateController::SteppedAway() {
    // Standing on the mat without paying leaves the two equal and requests no save.
    if (currentProgress == lastProgressNumber) return;
    lastProgressNumber = currentProgress;
    if (ProgressManager* pm = Progress()) pm->ShouldSaveMatFile();
}

// ================================================================ Completion

void MatActivateController::AfterReceiveInput() {
    // Coins still sinking when the mat completes also arrive here; the second test keeps it from
    // completing twice.
    if (!IsInputSlotFull || isCompletedAndShouldBeTurnedOff) return;
    Complete();
}

void MatActivateController::ActivateObjects() {
    isUnlocked = true;
    isCompletedAndShouldBeTurnedOff = true;
    masterIsUnlocked = true;
    masterIsCompletedAndShouldBeTurnedOff = true;
    // Recorded as done before any target is activated. After a restart from that record,
    // CheckIfUnlocked opens the targets that are not yet unlocked.
    RecordPayment();
    if (shouldUnlockEventEarly)
        if (GameManager* gm = GameManager::instance.Get(); gm && gm->canvasManagerInstance) {
            gm->canvasManagerInstance->UnlockEvent();
            gm->canvasManagerInstance->OnPressEventEasButton();
        }
    // A copy: activating a target may change the list (a target that is itself a mat of this chain).
    const std::vector<Handle<GameObject>> targets = objectToActivateList;
    for (size_t i = 0; i < targets.size(); ++i) {
        GameObject* target = targets[i].Get();
        if (!target) continue;
        // Delays are matched by position: with two delays and three targets, the third starts with
        // 0.
        const float delay = i < delayForObjectToActivateList.size() ? delayForObjectToActivateList[i] : 0.0f;
        MasterController::ActivateTarget(*target, gameObject(), objectTypeReq, delay);
    }
}

void MatActivateController::Complete() {
    // Targets and event listeners run other code that may destroy this mat, so the handle is
    // tested after them.
    Handle<MatActivateController> self(this);
    ActivateObjects();
    // Sent after the mat is marked as completed, because waiting mats respond by testing exactly
    // that mark.
    EventManager::TriggerEvent(kCompletedEvent);
    if (!self) return;
    if (enableWaitingTriggerEvent) {
        // Cleared before sending, so this event goes out a single time; the one below keeps its
        // switch.
        enableWaitingTriggerEvent = false;
        EventManager::TriggerEvent(triggerWaitingEventName);
    }
    if (enableTriggerEvent) EventManager::TriggerEvent(triggerEventName);
    if (!self) return;

    TurnOffArrow();
    GameManager* gm = GameManager::instance.Get();
    if (CameraController* camera = gm ? gm->cameraInstance.Get() : nullptr) {
        GameObject* first = objectToHighlight.Get();
        // A second object without a first one is not highlighted.
        GameObject* second = secondObjectToHighlight.Get();
        if (first && second) camera->TurnOnMultipleHighlightCamFor(first->transform, second->transform);
        else if (first) camera->TurnOnHighlightCamFor(first->transform);
    }
    // The mat is about to be hidden, so the player is told here that it has left.
    if (PlayerHumanController* player = Player()) player->OnTriggerExitCalledByMatInput(*this);
    if (ProgressManager* pm = Progress()) {
        pm->NextLevelMatUnlock(matActivateIndex, objectTypeReq);
        pm->NextLevel();
    }
    GameSingleton::SubmitSaveKeyNameGAProgressionCompleted(SaveKeyName);
    GameSingleton::SubmitDesignEvent("Spend", SaveKeyName, std::to_string(objectTypeReq), "", "MatUnlock");
    GameSingleton::VibrateSuccess();
    // Follows the level steps above, so that the files take in their results.
    SaveGame();
    DisablingUI();
    // Without this a finished, hidden mat would go on writing its record at each save.
    EventManager::StopListening("StartSaving", this, &MatActivateController::SaveData);
    listeningForSaving_ = false;
    IsRequestingCash = false;
    gameObject().SetActive(false);
}

void MatActivateController::SaveGame() {
    ProgressManager* pm = Progress();
    if (!pm) return;
    RecordPayment();
    pm->SavePlayerGame(false);
    // Always recorded, whether or not the mat file was cached before: a first completion in a fresh mart
    // must reach storage too, or the mat would be paid again after a restart.
    SaveData();
    // Comes last, so that the payment, player and mat records made above are included.
    pm->SaveAllFiles();
}

// ================================================================ Saving

void MatActivateController::SaveData() {
    if (saveFileName.empty()) return;
    MatRecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(saveFileName, SaveKeyName, view); !saved) Log::Error(saved.message);
}

namespace {
// One key holds the payments of many mats, as an object with an entry for each SaveKeyName.
std::string PaymentsKey() { return GameManager::GetSaveKeyName(MatActivateController::kPaymentsKey); }
}  // namespace

bool MatActivateController::RecordedPayment(int& paid, bool& completed) const {
    nlohmann::json all;
    if (!SaveStore::Instance().LoadJson(SaveFiles::kPlayer, PaymentsKey(), all) || !all.is_object()) return false;
    auto it = all.find(SaveKeyName);
    if (it == all.end() || !it->is_object()) return false;
    const auto p = it->find("paid");
    const auto d = it->find("done");
    // Both fields must be there with the right type. Otherwise the entry is ignored, the caller's
    // values stay untouched and the mat file's amount stands.
    if (p == it->end() || !p->is_number_integer() || d == it->end() || !d->is_boolean()) return false;
    // Brought into the range of an int from 0 up: a stored -5 gives 0.
    paid = static_cast<int>(std::clamp<long long>(p->get<long long>(), 0, INT32_MAX));
    completed = d->get<bool>();
    return true;
}

void MatActivateController::RecordPayment() {
    if (SaveKeyName.empty()) return;
    SaveStore& store = SaveStore::Instance();
    nlohmann::json all;
    // The whole object is read, changed in one entry and written back, since the payments of other
    // mats share it. A value that is missing or is not an object starts as an empty one.
    if (!store.LoadJson(SaveFiles::kPlayer, PaymentsKey(), all) || !all.is_object()) all = nlohmann::json::object();
    all[SaveKeyName] = {{"paid", currentProgress}, {"done", isCompletedAndShouldBeTurnedOff}};
    if (SaveResult saved = store.SaveJson(SaveFiles::kPlayer, PaymentsKey(), std::move(all)); !saved) Log::Error(saved.message);
    // The wallet's record beside it, as it stands after this payment.
    if (PlayerHumanController* player = Player()) player->Record().SaveData();
}

void MatActivateController::ForgetRecordedPayments() {
    SaveStore& store = SaveStore::Instance();
    // Writing without this test would add the key to a file that does not have it.
    if (!store.KeyExists(SaveFiles::kPlayer, PaymentsKey())) return;
    // Emptied, not removed: the player file's key count never goes down.
    if (SaveResult saved = store.SaveJson(SaveFiles::kPlayer, PaymentsKey(), nlohmann::json::object()); !saved)
        Log::Error(saved.message);
}

// ================================================================ Tasks, arrow, replay

void MatActivateController::SetTriggerWhenCompleted(const std::string& inputTriggerName, TaskAction taskType) {
    triggerEventName = inputTriggerName;
    // Only arms the event; Complete sends it after the targets have been activated.
    enableTriggerEvent = true;
}

void MatActivateController::SetTriggerForWaitingMatActivateToBeCompleted(const std::string& inputTriggerName,
                                                                        TaskAction taskType) {
    triggerWaitingEventName = inputTriggerName;
    // Complete sends this one before the event set by SetTriggerWhenCompleted, and then disarms
    // it.
    enableWaitingTriggerEvent = true;
}

void MatActivateController::TurnOnArrow() {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    // Made once as a child of the mat and used again on later calls.
    if (!arrowSlot) {
        GameObject* place = Engine::Current().CreateObject("ArrowSlot", &gameObject());
        arrowSlot = place;
    }
    arrowSlot->transform.SetLocalPosition(gm->globalPosForArrowUI);
    if (!arrowTransform) {
        GameObject* original = gm->tutorialArrowPrefab.Get();
        GameObject* holder = gm->matUICanvasHolderTransform.Get();
        if (!original) {
            gm->ReportMissingReference("tutorialArrowPrefab");
            return;
        }
        arrowTransform = Instantiate(*original, holder ? &holder->transform : nullptr);
    }
    if (GameObject* arrow = arrowTransform.Get()) {
        // The position is copied because a newly made arrow hangs under the canvas holder and not
        // under the mat.
        arrow->transform.SetPosition(arrowSlot->transform.Position());
        arrow->SetActive(true);
    }
}

void MatActivateController::TurnOffArrow() {
    if (GameObject* arrow = arrowTransform.Get()) arrow->SetActive(false);
}

void MatActivateController::ReplayMatActivateAnimations() {
    for (const auto& h : objectToActivateList) {
        GameObject* target = h.Get();
        if (!target) continue;
        if (auto* station = target->GetComponent<MasterController>()) {
            // Each station is set back to locked and shut down before it is hidden, so that the
            // replay starts from a closed state.
            station->masterIsUnlocked = false;
            station->DeactivateEverything();
        }
        target->SetActive(false);
    }
    // Runs ActivateObjects and not Complete, so the targets open again without a second round of
    // completion events and level steps.
    Invoke("ActivateObjects", 0.5f);
}
