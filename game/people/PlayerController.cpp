/*
 * Turns trigger contacts into carrying. Engine callbacks are reduced to one begin and one end per
 * touching object, and these sort the object by layer into goods to pick up, lists of touched
 * mats, or hooks for subclasses. PickUp and DropOff work on one stack whose item list, count and
 * summed height must change together; the MAX label and the animations follow the count. Upgrades
 * recompute the limit from the level, and a boost saves the speed and later puts it back. There is
 * no frame step here: DropOff, UpdateUpgradeText and ResumeSpeed run when a subclass or another
 * object calls them.
 */
#include "game/people/PlayerController.h"

#include <algorithm>

#include "game/mart/CashMath.h"
#include "game/people/PlayerHumanController.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/SoundManager.h"
#include "platform/physics/Collider.h"
#include "platform/motion/Tween.h"
#include "game/stations/CashierController.h"
#include "game/stations/MatController.h"
#include "game/stations/MatOutputController.h"
#include "game/goods/MyObjectController.h"

PLUMBURY_REGISTER_COMPONENT(PlayerController)

namespace {
constexpr double kMaxShowDuration = 0.15;
constexpr double kMaxHideDuration = 0.08;
// Seconds between buying an upgrade and its particles, sound and text.
constexpr float kUpgradePSDelay = 0.4f;
}  // namespace

void PlayerController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("workerName", workerName);
    v("workerStackSpriteIcon", workerStackSpriteIcon);
    v("workerPriceForUpgrade", workerPriceForUpgrade);
    v("rankRequirementForUpgrade", rankRequirementForUpgrade);
    v("animator", animator);
    v("currentStackLevel", currentStackLevel);
    v("currentSpeedLevel", currentSpeedLevel);
    v("speed", speed);
    v("carryingLimit", carryingLimit);
    v("carryingSlotTransform", carryingSlotTransform);
    v("maxSlotTransform", maxSlotTransform);
    v("upgradeTextSlotTransform", upgradeTextSlotTransform);
    v("upgradePS", upgradePS);
    v("boostedPS", boostedPS);
    v("upgradeCarryTextPrefab", upgradeCarryTextPrefab);
    v("upgradeSpeedTextPrefab", upgradeSpeedTextPrefab);
    v("cashDelayDropOff", cashDelayDropOff);
    v("cashDropOffRate", cashDropOffRate);
    v("dropOffRate", dropOffRate);
    v("pickupRate", pickupRate);
    v("cashDropOffMultiplyOneSecondBy", cashDropOffMultiplyOneSecondBy);
    v("upgradeTextTimer", upgradeTextTimer);
}

// Invoke and CancelInvoke find the method by this string, so it must stay identical to the one
// used in PlayUpgradePS.
void PlayerController::RegisterMethods(MethodTable& t) { t.Bind("PlayPSWithDelay", &PlayerController::PlayPSWithDelay); }

// ================================================================ Lifecycle

void PlayerController::Awake() {
    // The key and the save file name are set before LoadData, so that an override of LoadData can
    // already rely on them.
    saveKeyName = GameManager::GetSaveKeyName(gameObject().Name());
    UpdateSaveFileName();
    LoadData();
    triggerWalkingCarry = Animator::StringToHash("WalkingCarry");
    triggerWalking = Animator::StringToHash("Walking");
    triggerIdleCarry = Animator::StringToHash("IdleCarry");
    triggerIdle = Animator::StringToHash("Idle");
    SetWorkerType();
    matInputControllerList.clear();
    matOutputControllerList.clear();
    OnExtraAwake();
    _boolIsWalking = Animator::StringToHash("isWalking");
    _boolIsCarrying = Animator::StringToHash("isCarrying");
    _boolIsIdle = Animator::StringToHash("isIdle");
}

void PlayerController::Start() {
    // The label must exist before CheckPlayerUpgrade, whose CheckOnMax shows or hides it. That
    // call also turns the stack level into the carrying limit, so it comes after Awake has run
    // LoadData.
    InstantiateMaxTransform();
    OnExtraStart();
    CheckPlayerUpgrade();
}

// ================================================================ Contacts

void PlayerController::OnTriggerEnter(Collider& other) {
    // Counts colliders per object. With two colliders on one mat the count goes 1, 2 and
    // ContactBegin runs once; on the way out it goes 1, 0 and ContactEnd runs once, at 0.
    const ObjectId id = other.gameObject().Id();
    auto it = std::find_if(contacts_.begin(), contacts_.end(), [&](const auto& c) { return c.first == id; });
    if (it != contacts_.end()) {
        ++it->second;
        return;
    }
    contacts_.emplace_back(id, 1);
    ContactBegin(other);
}

void PlayerController::OnTriggerExit(Collider& other) {
    const ObjectId id = other.gameObject().Id();
    auto it = std::find_if(contacts_.begin(), contacts_.end(), [&](const auto& c) { return c.first == id; });
    // An exit without a recorded entry is ignored, so ContactEnd runs only for an object whose
    // ContactBegin has run.
    if (it == contacts_.end()) return;
    if (--it->second > 0) return;
    // The entry goes before ContactEnd is called, so the object already counts as left while the
    // handlers run, and touching it again starts a new contact.
    contacts_.erase(it);
    ContactEnd(other);
}

void PlayerController::ContactBegin(Collider& other) {
    GameObject& obj = other.gameObject();
    switch (obj.Layer()) {
        case kLooseGoodsLayer: {
            auto* item = obj.GetComponent<MyObjectController>();
            // An item that is already picked up is left alone, so goods on a carrier's stack are
            // not taken a second time through their collider.
            if (!item || item->pickedUp) return;
            isCarrying = true;
            currentObjectType = item->myObjectType;
            if (item->myObjectType == MyObjectType::Coupon) {
                VanPickUpCoupon(*item);
            } else if (item->myObjectType == MyObjectType::Coin) {
                HumanPickUpInitialCash(*item);
            } else {
                // Stops any tween still moving the loose item, even if PickUp then refuses it
                // because the stack is full or a drop-off is running.
                Tween::KillTweensOf(item->transform());
                PickUp(*item);
            }
            return;
        }
        case kInputMatLayer: {
            auto* mat = obj.GetComponent<MatController>();
            if (!mat) return;
            enterTempMatController = Handle<MatController>(mat);
            // Set before SteppedOnMat, which takes the mat to notify from this handle and not from
            // a parameter.
            currentMatInputInstance = Handle<MatController>(mat);
            matInputControllerList.emplace_back(mat);
            SteppedOnMat();
            // The mat's state at the moment of entry decides between paying and dropping goods.
            // The two flags are separate because a carrier can stand on a cash mat and a goods mat
            // at once.
            if (mat->IsRequestingCash) {
                isOnInputCashMat = true;
                UpdateHumanInitialMatCashAmount();
            } else {
                isOnInputMat = true;
            }
            return;
        }
        case kOutputMatLayer: {
            auto* mat = obj.GetComponent<MatOutputController>();
            if (!mat) return;
            enterMatOutput = Handle<MatOutputController>(mat);
            currentMatOutputInstance = Handle<MatOutputController>(mat);
            matOutputControllerList.emplace_back(mat);
            if (mat->isCashOnly) OnOutputMatCash();
            else isOnOutputMat = true;
            return;
        }
        case kDeskLayer:
            if (CashierController* desk = obj.GetComponent<CashierController>()) StepOnCashier(*desk);
            return;
        case kFillUpMatLayer:
            if (auto* station = obj.GetComponent<MasterController>()) SteppedOnMatFillUp(*station);
            return;
        case kRVMatLayer:
            SteppedOnMatRV(other);
            return;
        default:
            return;
    }
}

void PlayerController::ContactEnd(Collider& other) {
    GameObject& obj = other.gameObject();
    switch (obj.Layer()) {
        case kInputMatLayer:
            if (auto* mat = obj.GetComponent<MatController>()) OnTriggerExitCalledByMatInput(*mat);
            return;
        case kOutputMatLayer: {
            auto* mat = obj.GetComponent<MatOutputController>();
            if (!mat) return;
            triggerExitMatOutputController = Handle<MatOutputController>(mat);
            // Matched by id. A mat that is not in the list has already been forgotten, and its
            // exit then changes nothing more.
            auto it = std::find_if(matOutputControllerList.begin(), matOutputControllerList.end(),
                                   [&](const Handle<MatOutputController>& h) { return h.Id() == mat->Id(); });
            if (it != matOutputControllerList.end()) ForgetOutputMat(static_cast<size_t>(it - matOutputControllerList.begin()));
            return;
        }
        case kDeskLayer:
            if (CashierController* desk = obj.GetComponent<CashierController>()) StepOutOfCashier(*desk);
            return;
        case kFillUpMatLayer:
            if (auto* station = obj.GetComponent<MasterController>()) SteppedOutFromMatFillUp(*station);
            return;
        case kRVMatLayer:
            SteppedOutMatRV(other);
            return;
        default:
            return;
    }
}

// Works by index so that an entry whose mat was destroyed can be removed too: its handle gives
// null, the cash step is skipped, and the entry is still erased.
void PlayerController::ForgetOutputMat(size_t index) {
    if (index >= matOutputControllerList.size()) return;
    MatOutputController* mat = matOutputControllerList[index].Get();
    if (mat && mat->isCashOnly) {
        isOnOutputCashMat = false;
        // Leaving a cash mat passes true. When the list then runs empty the hook is called again
        // with false, so an override must cope with both calls in a row.
        StepOutOfMatCashOutput(true);
    }
    matOutputControllerList.erase(matOutputControllerList.begin() + static_cast<std::ptrdiff_t>(index));
    if (!matOutputControllerList.empty()) return;
    currentMatOutputInstance.Reset();
    isOnOutputMat = false;
    StepOutOfMatCashOutput(false);
    isOnOutputCashMat = false;
    // With no output mat left, the pick-up timers return to zero and the next mat starts its wait
    // afresh.
    currentPickUpRateForOutputMat = 0;
    currentPickUpRateForCash = 0;
}

void PlayerController::OnTriggerExitCalledByMatInput(MatController& matController) {
    auto it = std::find_if(matInputControllerList.begin(), matInputControllerList.end(),
                           [&](const Handle<MatController>& h) { return h.Id() == matController.Id(); });
    // A completed unlock mat calls this while the carrier stands on it, and the contact's end follows
    // when the mat hides: only the first counts.
    if (it == matInputControllerList.end()) return;
    // Notifies the mat while it is still in the list; its entry is erased further down.
    SteppedAway(matController);
    if (matController.IsRequestingCash) {
        isOnInputCashMat = false;
        cashDropOfffMultiplier = 1;
        StepOutOfMatCash();
    }
    // Searched again because the calls above can reach code that changes the list, which would
    // leave the first iterator invalid.
    it = std::find_if(matInputControllerList.begin(), matInputControllerList.end(),
                      [&](const Handle<MatController>& h) { return h.Id() == matController.Id(); });
    if (it != matInputControllerList.end()) matInputControllerList.erase(it);
    // Mats destroyed while the carrier stood on them are gone from the list with them.
    std::erase_if(matInputControllerList, [](const Handle<MatController>& h) { return !h; });
    // While other mats are still touched, the one entered last becomes current. With mats A, B and
    // C entered in that order and C left, B takes over.
    if (currentMatInputInstance.Id() == matController.Id() && !matInputControllerList.empty())
        currentMatInputInstance = matInputControllerList.back();
    if (!matInputControllerList.empty()) return;
    currentMatInputInstance.Reset();
    isOnInputMat = false;
    isOnInputCashMat = false;
    currentCashDelayDropOff = 0;
    currentDropOffRateForInputMat = 0;
    currentDropOffRateForCash = 0;
}

void PlayerController::StepOnCashier(CashierController& cashierInstance) { cashierInstance.SteppedOn(); }

void PlayerController::StepOutOfCashier(CashierController& cashierInstance) { cashierInstance.SteppedAway(); }

void PlayerController::SteppedOnMat() {
    if (MatController* mat = currentMatInputInstance.Get()) mat->SteppedOn();
}

void PlayerController::SteppedAway(MatController& matController) { matController.SteppedAway(); }

// ================================================================ Carrying

bool PlayerController::PickUp(MyObjectController& itemToPickUpObj) {
    // Refusing during a drop-off keeps the list from growing at the front while DropOff walks it
    // by index.
    if (carryingCount >= carryingLimit || isDroppingOffObjects) return false;
    VibrateLight();
    released = false;
    isCarrying = true;
    pickUpObjectController = Handle<MyObjectController>(&itemToPickUpObj);
    itemToPickUpObj.GetPickedUpByPlayer();
    AdviseAgentOnObjectPickUp(itemToPickUpObj);

    GameObject* slot = carryingSlotTransform.Get();
    itemToPickUpObj.transform().SetParent(slot ? &slot->transform : &transform(), true);
    // Flag and deadline are set before the flight starts, so a landing reported at once by
    // AfterPickUpAnim is not overwritten. An item taken at second 10 stops blocking at second 11
    // at the latest.
    isPickingUpAnimating = true;
    pickUpFlightEnd_ = Time::TimeSinceStart() + kPickUpFlightLimit;
    Tween::KillTweensOf(itemToPickUpObj.transform());
    // Each item sits on the sum of the heights below it, so a stack of goods of different heights
    // neither overlaps nor leaves gaps.
    FlyOntoStack(itemToPickUpObj, {0, stackHeight_, 0});

    previousHeightObject = itemToPickUpObj.objectHeight;
    stackHeight_ += itemToPickUpObj.objectHeight;
    // Inserted at the front to keep index 0 as the top. Stack positions grow the other way, so the
    // last entry is the one at the bottom.
    carryingObjectList.insert(carryingObjectList.begin(), Handle<MyObjectController>(&itemToPickUpObj));

    PlayPickUpSFX();
    // Read before the count goes up. The carry pose changes only between zero and one item, so
    // taking a second or third item triggers no new animation.
    const bool wasEmpty = carryingCount == 0;
    ++carryingCount;
    if (wasEmpty) CheckAnimation(true);
    CheckOnMax();
    CheckForHumanPickUp();
    return true;
}

void PlayerController::FlyOntoStack(MyObjectController& item, Vec3 localPos) { item.MoveLocallyForPlayer(localPos, *this); }

void PlayerController::AfterPickUpAnim() { isPickingUpAnimating = false; }

// The deadline covers a flight whose landing is never reported: the flag alone would then hold
// back every later drop-off.
bool PlayerController::IsPickUpFlightBlocking() const {
    return isPickingUpAnimating && Time::TimeSinceStart() < pickUpFlightEnd_;
}

// Drops at most one item per call. With Wheat on top, another kind below and a mat that takes only
// the other kind, index 0 is refused by each mat and index 1 is delivered.
void PlayerController::DropOff() {
    if (IsPickUpFlightBlocking()) return;
    isPickingUpAnimating = false;
    // Must come before the loop, which uses each item without a null test.
    PurgeLostItems();
    // A copy, so the walk stays valid if a mat or a hook changes the live list while it runs.
    const std::vector<Handle<MatController>> mats = matInputControllerList;
    for (size_t i = 0; i < carryingObjectList.size(); ++i) {
        MyObjectController* item = carryingObjectList[i].Get();
        isDroppingOffObjects = true;
        CheckForFirstDropOff();
        for (const Handle<MatController>& h : mats) {
            MatController* mat = h.Get();
            if (!mat) continue;
            // Set before the slot check because DropOffInput delivers to the current mat. If no
            // mat accepts anything, it is left at the last one tried.
            currentMatInputInstance = h;
            if (!mat->CheckSlot(item->myObjectType)) continue;

            PlayDropOffSFX();
            // The item leaves the stack before the mat receives it, so count, label and list are
            // already right for whatever the mat does in response.
            RemoveFromStack(i);
            DropOffInput(*item);
            isDroppingOffObjects = false;
            return;
        }
    }
    isDroppingOffObjects = false;
}

void PlayerController::PurgeLostItems() {
    if (std::erase_if(carryingObjectList, [](const Handle<MyObjectController>& h) { return !h; }) == 0) return;
    // Count and height are rebuilt from the survivors, since the height of a destroyed item can no
    // longer be read and subtracted. Heights 1, 1.5 and 1 with the middle one lost give 2.
    carryingCount = static_cast<int>(carryingObjectList.size());
    stackHeight_ = 0;
    for (const Handle<MyObjectController>& h : carryingObjectList) stackHeight_ += h->objectHeight;
}

void PlayerController::RemoveFromStack(size_t index) {
    if (index >= carryingObjectList.size()) return;
    const MyObjectController* item = carryingObjectList[index].Get();
    // Lowered first, because CheckAnimation and CheckOnMax both judge by the count.
    --carryingCount;
    if (carryingCount == 0) CheckAnimation(true);
    CheckOnMax();
    // Clamped at zero so that rounding from repeated adding and subtracting cannot put the next
    // item below the slot.
    if (item) stackHeight_ = std::max(0.0f, stackHeight_ - item->objectHeight);
    carryingObjectList.erase(carryingObjectList.begin() + static_cast<std::ptrdiff_t>(index));
    // After the erase, the same index names the item that was right below the removed one.
    CloseGapAbove(index);
}

void PlayerController::CloseGapAbove(size_t index) {
    // The items at [0, index) stood above the one that left and move down one place, top first. The item
    // now right below the gap lands at once first (its place must be final), and each item above it sits
    // on the one below.
    float height = 0;
    // If the bottom item left, the index equals the list size, height stays 0 and the rest settles
    // from the slot's origin. Otherwise, with a lower item at y = 0 and height 1, the next one up
    // goes to y = 1.
    if (index < carryingObjectList.size()) {
        if (MyObjectController* below = carryingObjectList[index].Get()) {
            Tween::KillTweensOf(below->transform(), true);
            below->ResetScale();
            height = below->transform().LocalPosition().y + below->objectHeight;
        }
    }
    // Counts down from index - 1 to 0, which is from the gap to the top. The test comes before the
    // decrement, so the unsigned counter ends cleanly and index 0 means no step at all.
    for (size_t k = index; k-- > 0;) {
        MyObjectController* item = carryingObjectList[k].Get();
        if (!item) continue;
        Tween::KillTweensOf(item->transform());
        item->ResetScale();
        item->transform().SetLocalPosition({0, height, 0});
        height += item->objectHeight;
    }
}

void PlayerController::DropOffInput(MyObjectController& inputObject) {
    if (MatController* mat = currentMatInputInstance.Get()) mat->ReceiveInput(inputObject, true);
}

// ================================================================ MAX label and animation

void PlayerController::InstantiateMaxTransform() {
    GameManager* gm = GameManager::instance.Get();
    GameObject* holder = gm ? gm->maxCanvasHolderTransform.Get() : nullptr;
    GameObject* original = gm ? gm->maxCanvasPrefab.Get() : nullptr;
    // Without a template a bare object named MAX stands in, so the label code still has something
    // to scale and move.
    GameObject* label = original ? Instantiate(*original, holder ? &holder->transform : nullptr)
                                 : Engine::Current().CreateObject("MAX", holder);
    if (!label) return;
    // Starts at zero size, which is how the label is hidden; CheckOnMax grows it.
    label->transform.SetLocalScale(Vec3::Zero());
    maxTransform = Handle<GameObject>(label);
}

void PlayerController::CheckOnMax() {
    GameObject* label = maxTransform.Get();
    // Also rerun after an upgrade: at 3 of 3 the label shows, and when the limit becomes 4 it
    // hides although nothing was dropped. While chasing a thief it stays hidden even with a full
    // stack.
    if (!isChasingThiefMode && carryingCount == carryingLimit) {
        shouldUpdateMaxLocation = true;
        if (label) {
            // The running tween is stopped first, so a show and a hide in quick succession do not
            // pull the scale both ways.
            Tween::KillTweensOf(label->transform);
            Tween::Scale(label->transform, vectorOne, kMaxShowDuration);
        }
    } else {
        if (label) {
            Tween::KillTweensOf(label->transform);
            Tween::Scale(label->transform, Vec3::Zero(), kMaxHideDuration);
        }
        shouldUpdateMaxLocation = false;
    }
}

void PlayerController::UpdateMaxLocation() {
    GameObject* label = maxTransform.Get();
    GameObject* slot = maxSlotTransform.Get();
    if (label && slot) label->transform.SetPosition(slot->transform.Position());
}

void PlayerController::UpdateMaxTransform() {
    if (GameObject* slot = maxSlotTransform.Get()) {
        Vec3 p = slot->transform.LocalPosition();
        // Allows 1.5 of height per item plus a margin of 2.5: a limit of 3 puts the slot at 7, a
        // limit of 7 at 13.
        p.y = static_cast<float>(carryingLimit) * 1.5f + 2.5f;
        slot->transform.SetLocalPosition(p);
    }
}

void PlayerController::SetAnimation(int trigger, bool walking, bool carrying, bool idle) {
    Animator* a = animator.Get();
    if (!a) return;
    a->SetTrigger(trigger);
    a->SetBool(_boolIsWalking, walking);
    a->SetBool(_boolIsCarrying, carrying);
    a->SetBool(_boolIsIdle, idle);
}

void PlayerController::CheckAnimation(bool changeOfCarrying) {
    if (isChasingThiefMode) return;
    const bool moving = !(direction == Vec3::Zero());
    // With true, only the hands changed: the pose is chosen again from the count and the stored
    // _isWalking. With false, only a change between moving and standing acts, so calling it
    // repeatedly does not fire the same trigger again.
    if (changeOfCarrying) {
        const bool carrying = carryingCount > 0;
        const bool walking = _isWalking;
        if (walking && carrying) SetAnimation(triggerWalkingCarry, true, true, false);
        else if (walking) SetAnimation(triggerWalking, true, false, false);
        else if (carrying) SetAnimation(triggerIdleCarry, false, true, true);
        else SetAnimation(triggerIdle, false, false, true);
        return;
    }
    if (moving && !_isWalking) {
        if (carryingCount > 0) SetAnimation(triggerWalkingCarry, true, true, false);
        else SetAnimation(triggerWalking, true, false, false);
        _isWalking = true;
    } else if (!moving && _isWalking) {
        SetAnimation(carryingCount < 1 ? triggerIdle : triggerIdleCarry, false, carryingCount > 0, true);
        _isWalking = false;
    }
}

void PlayerController::SynchroniseSpeedAnimation() {
    // At speed 23 the multiplier is 1, at 11.5 it is 0.5, so the steps keep pace with the ground
    // covered.
    if (Animator* a = animator.Get()) a->SetFloat("PlayerSpeedMultiplier", speed / kAnimationSpeedUnit);
}

void PlayerController::VibrateLight() { GameSingleton::VibrateLight(); }

// ================================================================ Upgrades

int PlayerController::BaseCarryLimitFor(int level) {
    if (level < 0) return -1;
    return level <= 3 ? level + 3 : 7;
}

void PlayerController::CheckPlayerUpgrade() {
    // Limit and speed come first, because the slot height and the label read the limit and the
    // animation pace reads the speed.
    UpdateWorkerStack();
    UpdateWorkerSpeed();
    UpdateMaxTransform();
    CheckOnMax();
    SynchroniseSpeedAnimation();
}

void PlayerController::UpdateWorkerStack() {
    if (const int limit = BaseCarryLimitFor(currentStackLevel); limit >= 0) carryingLimit = limit;
}

void PlayerController::IncreaseCompletionMart() {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    if (PlayerHumanController* player = gm->playerHumanInstance.Get()) player->IncreaseNumberOfProgressLevel(1);
    else gm->ReportMissingReference("playerHumanInstance");
}

void PlayerController::UpgradeCarryingLimit() {
    IncreaseCompletionMart();
    // Set before the delayed effect is queued, since PlayPSWithDelay reads it later to choose the
    // text.
    justUpgradeType = UpgradeType::CarryUpgrade;
    if (upgradePS) PlayUpgradePS();
    ++currentStackLevel;
    CheckPlayerUpgrade();
}

void PlayerController::PlayUpgradePS() {
    // Drops a call still waiting, so two upgrades 0.3 s apart play one effect, 0.4 s after the
    // second.
    CancelInvoke("PlayPSWithDelay");
    Invoke("PlayPSWithDelay", kUpgradePSDelay);
}

void PlayerController::PlayPSWithDelay() {
    if (ParticleSystem* ps = upgradePS.Get()) ps->Play();
    currentUpgradeTextTimer = upgradeTextTimer;
    SoundManager::PlayUpgradeSFX(transform().Position());
    const bool carry = justUpgradeType == UpgradeType::CarryUpgrade;
    // A reference to the stored handle, so a text made below is kept and reused next time. With no
    // template the handle stays empty and only the particles and the sound play.
    Handle<GameObject>& text = carry ? upgradeCarryTextObj : upgradeSpeedTextObj;
    if (!text) {
        GameObject* original = (carry ? upgradeCarryTextPrefab : upgradeSpeedTextPrefab).Get();
        GameManager* gm = GameManager::instance.Get();
        GameObject* holder = gm ? gm->RVCanvasHolderTransform.Get() : nullptr;
        if (original) text = Handle<GameObject>(Instantiate(*original, holder ? &holder->transform : nullptr));
    }
    if (GameObject* shown = text.Get()) {
        if (GameObject* slot = upgradeTextSlotTransform.Get()) shown->transform.SetPosition(slot->transform.Position());
        shown->SetActive(true);
    }
}

void PlayerController::UpdateUpgradeText(float dt) {
    // Zero means no text is showing, so calling this every frame costs nothing between upgrades.
    if (currentUpgradeTextTimer <= 0) return;
    currentUpgradeTextTimer -= dt;
    if (currentUpgradeTextTimer > 0) {
        // The shown text rides over its slot while the carrier walks.
        GameObject* slot = upgradeTextSlotTransform.Get();
        for (const Handle<GameObject>& h : {upgradeCarryTextObj, upgradeSpeedTextObj})
            if (GameObject* text = h.Get(); text && slot && text->ActiveSelf()) text->transform.SetPosition(slot->transform.Position());
        return;
    }
    currentUpgradeTextTimer = 0;
    if (GameObject* text = upgradeCarryTextObj.Get()) text->SetActive(false);
    if (GameObject* text = upgradeSpeedTextObj.Get()) text->SetActive(false);
}

// ================================================================ Prices

int PlayerController::WorkerStackPrice(int basePrice, int level) {
    switch (level) {
        case 0: return CashMath::CeilTimesTenths(basePrice, 12);
        case 1: return CashMath::CeilTimesTenths(basePrice, 15);
        case 2: return CashMath::CeilTimesTenths(basePrice, 18);
        default: return kNoUpgradeLeft;
    }
}

// A base of 55 costs 77, then 94 (93.5 rounded up), then 110.
int PlayerController::WorkerSpeedPrice(int basePrice, int level) {
    switch (level) {
        case 0: return CashMath::CeilTimesTenths(basePrice, 14);
        case 1: return CashMath::CeilTimesTenths(basePrice, 17);
        case 2: return CashMath::CeilTimesTenths(basePrice, 20);
        default: return kNoUpgradeLeft;
    }
}

int PlayerController::CalculateStackUpgradePrice() { return WorkerStackPrice(workerPriceForUpgrade, currentStackLevel); }

int PlayerController::CalculateSpeedUpgradePrice() { return WorkerSpeedPrice(workerPriceForUpgrade, currentSpeedLevel); }

// ================================================================ Speed boosts

void PlayerController::BoostSpeedBy(float extraSpeed, float duration) {
    if (_isBoosterOn) {
        // A second boost restarts the time without adding speed again, and never cuts a longer one short.
        boosterTimer = std::max(boosterTimer, duration);
        return;
    }
    boosterTimer = duration;
    _isBoosterOn = true;
    if (ParticleSystem* ps = boostedPS.Get()) ps->Play();
    // Saved before the raise, as ResumeSpeed restores this value instead of subtracting. Speed 10
    // with a boost of 5 runs at 15 and returns to exactly 10.
    speedBeforeBoost = speed;
    speed += extraSpeed;
    SynchroniseSpeedAnimation();
}

// Call only to end a running boost: speedBeforeBoost is 0 until the first one, and afterwards
// holds the speed from before the latest.
void PlayerController::ResumeSpeed() {
    if (ParticleSystem* ps = boostedPS.Get()) ps->Stop();
    _isBoosterOn = false;
    speed = speedBeforeBoost;
    SynchroniseSpeedAnimation();
}
