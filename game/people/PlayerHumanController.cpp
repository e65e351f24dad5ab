/*
 * Runs the character the player steers: each frame the stick reading becomes a flat direction,
 * which moves the agent and turns the body, and the mats underfoot are then worked at their own
 * timed rates. Awake brings up the wallet, the record, the map mode and the chase, OnExtraAwake
 * picks the joystick, and OnExtraStart shows the loaded state on the HUD. Contact callbacks set
 * the isOn... flags and mat lists that Update reads, so goods and cash move in Update and not in
 * the contact itself. Cash and coupons go through Wallet() and saved progress through Record().
 * Taking control away or starting a chase stops the mat work while the rest of the frame still
 * runs.
 */
#include "game/people/PlayerHumanController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "game/hud/CanvasManager.h"
#include "game/hud/HatManager.h"
#include "game/hud/SkinManager.h"
#include "game/mart/CashMath.h"
#include "game/people/JoystickInput.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "platform/visuals/MeshRenderer.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/Collider.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "game/stations/MatController.h"
#include "game/stations/MatOutputController.h"
#include "game/goods/MyObjectController.h"

PLUMBURY_REGISTER_COMPONENT(PlayerHumanController)

namespace {
constexpr float kSaveInitialCashDelay = 1;  // after the last loose coin
constexpr float kShowHintDelay = 5;
constexpr double kDisappearDuration = 0.5;
constexpr double kMaxHideDuration = 0.08;
constexpr float kHiddenStackY = -100;  // the stack slot's local height while out of sight

// Does nothing when the handle is empty, so callers need no check of their own.
void ShowObjectOf(const Handle<ObjectiveRadarController>& h, bool shown) {
    if (ObjectiveRadarController* c = h.Get()) c->gameObject().SetActive(shown);
}
}  // namespace

// ================================================================ Fields

void PlayerHumanController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("stickmanObj", stickmanObj);
    v("speedBoostLeft", speedBoostLeft);
    v("speedBoostRight", speedBoostRight);
    v("navMeshAgent", navMeshAgent);
    v("objectiveRadarInstance", objectiveRadarInstance);
    v("hatMesh", hatMesh);
    v("skinnedMesh", skinnedMesh);
    v("cashSlotTransform", cashSlotTransform);
    v("joystick", joystick);
    v("rotateControlBy", rotateControlBy);
    v("increaseDropAmountRate", increaseDropAmountRate);
    v("pickingUpSFXList", pickingUpSFXList);
    v("droppingOffSFXList", droppingOffSFXList);
    v("cashDropOffSFX", cashDropOffSFX);
    v("cashPickUpSFX", cashPickUpSFX);
    v("objectPickUpVolume", objectPickUpVolume);
    v("objectDropOffVolume", objectDropOffVolume);
    v("cashDropOffVolume", cashDropOffVolume);
    v("cashPickUpVolume", cashPickUpVolume);
    v("xpLevel", xpLevel);
    v("playerXP", playerXP);
    v("playerLevelXP", playerLevelXP);
    v("currentXPRequirement", currentXPRequirement);
    v("stackUpgradePrice", stackUpgradePrice);
}

// Invoke, CancelInvoke and IsInvoking in this class name their method by string. Such a string has
// to match the one bound here, so a renamed method needs its binding and its callers changed
// together.
void PlayerHumanController::RegisterMethods(MethodTable& t) {
    t.Bind("TurnOnControl", &PlayerHumanController::TurnOnControl);
    t.Bind("ShowHint", &PlayerHumanController::ShowHint);
    t.Bind("SaveGameForInitialCash", &PlayerHumanController::SaveGameForInitialCash);
    t.Bind("EnableAudioListener", &PlayerHumanController::EnableAudioListener);
}

// ================================================================ References

CanvasManager* PlayerHumanController::MartHud() {
    // Test marts and the loading scene run without a HUD, so its absence stays quiet.
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->canvasManagerInstance.Get() : nullptr;
}

// The field holds a plain Component, so the cast looks for the JoystickInput side of it. The
// result is null both when nothing is set and when the component is no joystick, and callers test
// for that.
JoystickInput* PlayerHumanController::Stick() const { return dynamic_cast<JoystickInput*>(joystick.Get()); }

// Casts across from the input interface to the component it lives on, since the handle can only
// hold a Component. A null input stays null through the cast.
void PlayerHumanController::TakeJoystick(JoystickInput* input) {
    joystick = Handle<Component>(dynamic_cast<Component*>(input));
}

// A missing progress manager is reported only when a GameManager exists to hold it. With no
// GameManager at all the result is a quiet null.
ProgressManager* PlayerHumanController::Progress() const {
    GameManager* gm = GameManager::instance.Get();
    ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    if (gm && !pm) gm->ReportMissingReference("progressManagerInstance");
    return pm;
}

// ================================================================ Creation and start

void PlayerHumanController::Awake() {
    // Registered before the parts are made and before Super::Awake, so code running in those steps
    // can already reach the player through the GameManager.
    if (GameManager* gm = GameManager::instance.Get()) gm->playerHumanInstance = Handle<PlayerHumanController>(this);
    // Every part is there before the record loads and the chase listens.
    Wallet();
    Record();
    MapMode();
    Chase();
    Super::Awake();
}

// Compares the XP total with the requirement of the current rank and moves up at most one rank per
// call. XP is not spent on the way: with requirements 10 and 25, 12 XP at rank 0 gives rank 1, a
// bar at 12 / 25 = 0.48 and a shown rank of 2, because the stored rank counts from 0.
void PlayerHumanController::UpdateXP() {
    if (xpLevel.empty()) return;
    // Ranks outside the table are clamped to its ends, so a negative rank reads the first entry
    // and one past the end reads the last. The table must not be empty here, which the early
    // return above ensures.
    auto requirementAt = [this](int rank) {
        const size_t i = static_cast<size_t>(std::max(rank, 0));
        return xpLevel[std::min(i, xpLevel.size() - 1)];
    };
    currentXPRequirement = requirementAt(playerLevelXP);
    const bool rankUp = currentXPRequirement > 0 && playerXP >= currentXPRequirement;
    if (rankUp) {
        ++playerLevelXP;
        currentXPRequirement = requirementAt(playerLevelXP);
    }
    // The requirement may be the next rank's by now, so the bar shows progress towards the new
    // goal. A requirement of zero gives an empty bar instead of a division by zero.
    const float progress = currentXPRequirement > 0 ? static_cast<float>(playerXP) / currentXPRequirement : 0.0f;
    if (CanvasManager* hud = MartHud()) hud->UpdateXpBarTo(playerXP, currentXPRequirement, progress, rankUp, playerLevelXP + 1);
}

void PlayerHumanController::OnExtraAwake() {
    if (!navMeshAgent) navMeshAgent = Handle<NavMeshAgent>(GetComponent<NavMeshAgent>());
    // The character turns itself to where it goes each frame; the agent only moves it.
    if (NavMeshAgent* agent = navMeshAgent.Get()) agent->updateRotation = false;
    // A joystick set beforehand wins over the preference. Without a HUD the field stays empty and
    // OnExtraStart tries again with the fixedJoystick value read here.
    if (!joystick) {
        fixedJoystick = Prefs::Instance().GetInt(kFixedJoystickPref, 0) == 1;
        if (CanvasManager* hud = MartHud()) TakeJoystick(fixedJoystick ? hud->GetFixedJoystick() : hud->GetDynamicJoystick());
    }
    // Only looks up the requirement for the loaded rank. No rank is gained here, and the bar is
    // set without animation because nothing has been earned yet.
    if (!xpLevel.empty()) {
        const size_t rank = static_cast<size_t>(std::max(playerLevelXP, 0));
        currentXPRequirement = xpLevel[std::min(rank, xpLevel.size() - 1)];
    }
    if (CanvasManager* hud = MartHud()) {
        const float progress = currentXPRequirement > 0 ? static_cast<float>(playerXP) / currentXPRequirement : 0.0f;
        hud->UpdateXpBarNoAnim(playerXP, currentXPRequirement, progress, playerLevelXP + 1);
    }

    if (JoystickInput* js = Stick()) js->SetShown(true);
    // SetStackSlotHidden rebuilds the slot's position from this value, so it has to be taken while
    // the slot is still at its normal place.
    if (GameObject* slot = carryingSlotTransform.Get()) originalLocalPosForCarryingSlot = slot->transform.LocalPosition();

    defaultCarryingLimit = carryingLimit;
    Wallet().TakeCouponsFromPreference();
}

void PlayerHumanController::OnExtraStart() {
    if (NavMeshAgent* agent = navMeshAgent.Get()) agent->SetEnabled(true);
    navMeshEnabled = true;
    if (!joystick) {
        // The HUD may be made after the character; take its joystick now.
        if (CanvasManager* hud = MartHud()) TakeJoystick(fixedJoystick ? hud->GetFixedJoystick() : hud->GetDynamicJoystick());
    }
    Wallet().ShowCash();
    Wallet().ShowCoupons();
    UpdateHatPreference(false);
    UpdateSkinPreference(false);
    if (ProgressManager* pm = Progress()) pm->PlayerCheckCopiedLevelProgress();

    PlayerRecord& record = Record();
    record.OnMartStart();

    // Counts as taught by default, which keeps the hint off. Only Store1 in one of the three
    // tutorial groups reads the preference, and there a stored 1 still means the hint has been
    // given.
    haveTaughtTrashBin = true;
    const ABTutorial ab = MyVantor::ABTutorialType;
    if (record.currentSceneType == MySceneType::Store1 &&
        (ab == ABTutorial::TutorialWithArrow || ab == ABTutorial::TutorialWithNoArrow || ab == ABTutorial::TutorialTBA))
        haveTaughtTrashBin = Prefs::Instance().GetInt(kTrashBinPref, 0) == 1;

    UpdateHighestExtraCashCap();
}

// ================================================================ Every frame

void PlayerHumanController::Update() {
    const float dt = Time::DeltaTime();
    howLongPlayerHasWorkFor += dt;

    // This uses the direction worked out in the previous frame, as the stick is read further down.
    // An agent that exists but is inactive leaves the character in place; the plain translate is
    // only for a character with no agent.
    if (!(direction == Vec3::Zero()) && navMeshEnabled) {
        const Vec3 offset = direction * (speed * dt);
        NavMeshAgent* agent = navMeshAgent.Get();
        if (agent && agent->IsActiveAndEnabled()) agent->Move(offset);
        else if (!agent) transform().Translate(offset);
        if (joystickTutorialOn) {
            joystickTutorialOn = false;
            if (CanvasManager* hud = MartHud()) hud->TurnOffJoystickTutorial();
        }
    }

    UpdateUpgradeText(dt);
    // The timer is set back to zero and the flag cleared before ResumeSpeed, so the boost ends
    // once and not again on the next frame.
    if (_isBoosterOn) {
        boosterTimer -= dt;
        if (boosterTimer <= 0) {
            boosterTimer = 0;
            _isBoosterOn = false;
            ResumeSpeed();
        }
    }

    // While control is away the direction is left alone, which is why the methods that take it
    // also zero the direction; otherwise the character would keep walking the last way it was
    // steered.
    if (!isControlTakenAway) {
        JoystickInput* js = Stick();
        // A missing joystick reads as centred, so the character stops.
        const float v = js ? js->Vertical() : 0.0f;
        const float h = js ? js->Horizontal() : 0.0f;
        const Vec3 input = vectorForward * v + vectorRight * h;
        // Turns the input about the vertical axis by rotateControlBy degrees, to fit the stick to
        // the view. With 90 degrees an input of (0, 0, 1) becomes about (1, 0, 0). The y part is
        // set to 0, so steering never lifts the character.
        const float theta = rotateControlBy * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(theta), s = std::sin(theta);
        direction = {input.x * c + input.z * s, 0, -input.x * s + input.z * c};
        // Standing still keeps the way the character faces.
        if (!(direction == Vec3::Zero())) transform().LookAt(transform().Position() + direction);
        // The menu opens when the finger is lifted on the mat, not on arrival, so passing over it
        // while steering doesn't bring it up. The flag is cleared before ShowMenu, so one visit
        // opens it once.
        if (isOnMatRV && !(js && js->IsPointerDown())) {
            isOnMatRV = false;
            if (Collider* mat = matRVCollider.Get())
                if (auto* station = mat->gameObject().GetComponent<MasterController>()) station->ShowMenu();
            matRVCollider.Reset();
        }
    }

    CheckAnimation(false);
    if (shouldUpdateMaxLocation) UpdateMaxLocation();

    // Everything below moves goods or cash. Movement, boost timing and animation above go on in
    // both of these states.
    if (isChasingThiefMode || isControlTakenAway) return;

    WorkInputMat(dt);
    if (isOnInputCashMat) PayCashMat(dt);
    if (isOnOutputCashMat) CollectCashMats();
    if (isOnOutputMat) WorkOutputMats(dt);
}

// Hands over one drop per dropOffRate seconds. The timer restarts even with empty hands, so goods
// picked up while standing here wait for the next tick.
void PlayerHumanController::WorkInputMat(float dt) {
    if (!isOnInputMat) return;
    currentDropOffRateForInputMat += dt;
    if (currentMatInputInstance && currentDropOffRateForInputMat >= dropOffRate) {
        if (carryingCount > 0) DropOff();
        currentDropOffRateForInputMat = 0;
    }
}

// Several mats can be underfoot at once. The list is searched from the back, and the first live
// mat still asking for cash is the one paid; null means there is nothing to pay.
MatController* PlayerHumanController::CashMatToPay() const {
    for (size_t i = matInputControllerList.size(); i-- > 0;)
        if (MatController* mat = matInputControllerList[i].Get(); mat && mat->IsRequestingCash) return mat;
    return nullptr;
}

// Payment speeds up in two ways after an initial wait of cashDelayDropOff: the amount per payment
// grows in steps, and the multiplier makes the payment timer itself run faster the longer the
// player stays.
void PlayerHumanController::PayCashMat(float dt) {
    currentCashDelayDropOff += dt;
    if (currentCashDelayDropOff >= cashDelayDropOff) {
        currentIncreaseDropAmountRate += dt;
        if (currentIncreaseDropAmountRate >= increaseDropAmountRate) {
            currentIncreaseDropAmountRate = 0;
            // Added as long long so that a large amount can't overflow int before Saturate brings
            // it back into range.
            if (!shouldStopIncreaseDropAmount)
                currentDropCashAmount = CashMath::Saturate(static_cast<long long>(currentDropCashAmount) + theDropIncreaseAmount);
        }
        currentDropOffRateForCash += dt * cashDropOfffMultiplier;
        cashDropOfffMultiplier += dt * cashDropOffMultiplyOneSecondBy;
    }
    MatController* mat = CashMatToPay();
    // The timer is reset only when a payment is tried. If the mat's slot is full the time keeps
    // adding up, and the payment goes out on the first frame the slot is free.
    if (mat && currentDropOffRateForCash >= cashDropOffRate && !mat->IsInputSlotFull && mat->IsRequestingCash) {
        HumanDroppingCash();
        currentDropOffRateForCash = 0;
    }
}

// Makes one payment: settles the amount, takes a coin from the pool to show it, charges the wallet
// and tells the mat. A single coin stands for the whole amount, whatever its size.
void PlayerHumanController::HumanDroppingCash() {
    MatController* mat = CashMatToPay();
    if (!mat) return;
    // Asked again for each payment, because the remainder falls with every one and decides whether
    // the amount may still grow.
    const int remaining = mat->RemainingAmountForCash();
    matRemainingAmountToPay = remaining;
    if (remaining > kPayOneByOne) {
        shouldStopIncreaseDropAmount = false;
    } else {
        shouldStopIncreaseDropAmount = true;
        currentDropCashAmount = 1;
    }
    if (remaining <= 0) return;
    PlayerWallet& wallet = Wallet();
    // An empty wallet shakes the cash display instead of paying. StepOutOfMatCash ends the
    // shaking.
    if (wallet.cashAmount <= 0) {
        if (CanvasManager* hud = MartHud()) hud->ShakingCash();
        return;
    }
    // The amount is cut to what the wallet holds and then to what the mat still needs. With 7 in
    // the wallet and an amount of 12, 7 is paid, so the balance can't go below zero.
    if (wallet.cashAmount < currentDropCashAmount) {
        currentDropCashAmount = wallet.cashAmount;
        shouldStopIncreaseDropAmount = true;
    }
    if (remaining < currentDropCashAmount) {
        currentDropCashAmount = remaining;
        shouldStopIncreaseDropAmount = true;
    }
    // A grown amount never takes the mat below its last 10 in one tick, so those are always paid singly.
    if (remaining > kPayOneByOne && currentDropCashAmount > remaining - kPayOneByOne) {
        // With 25 left and a grown amount of 20, only 15 is paid. That leaves 10, and the next
        // call sets the amount to 1.
        currentDropCashAmount = remaining - kPayOneByOne;
        shouldStopIncreaseDropAmount = true;
    }
    // The coin is fetched before any money moves, so the return below leaves both wallet and mat
    // as they were.
    GameManager* gm = GameManager::instance.Get();
    MyObjectController* coin = gm ? gm->GetPooledObject(MyObjectType::Coin) : nullptr;
    if (!coin) {
        Log::Error("PlayerHumanController: no cash note to pay with (the mart has no goods pool)");
        return;
    }
    tempCashObject = Handle<MyObjectController>(coin);
    GameObject* slot = cashSlotTransform.Get();
    coin->transform().SetParent(slot ? &slot->transform : &transform(), false);
    coin->transform().SetLocalPosition(Vec3::Zero());
    coin->GetPickedUpByPlayer();
    coin->ResetScale();
    // Kept in a local because the mat's reaction inside ReceiveCash may lead back here and change
    // the field. The wallet and the mat are then sure to get the same figure.
    const int amount = currentDropCashAmount;
    // Out of the wallet before the mat hears of it: the mat may complete inside the call.
    wallet.PayIntoMat(amount);
    mat->ReceiveCash(*coin, amount, true);
    PlayRandom(cashDropOffSFX, cashDropOffVolume);
    wallet.ShowCash();
}

// Sets up paying for a mat just entered. The growth step depends on the price: with 5000 left it
// is 5, so the payments can climb 1, 6, 11 and so on, and a dear mat doesn't take far longer than
// a cheap one.
void PlayerHumanController::UpdateHumanInitialMatCashAmount() {
    MatController* mat = CashMatToPay();
    if (!mat) return;
    matRemainingAmountToPay = mat->RemainingAmountForCash();
    theDropIncreaseAmount = CashMath::CeilDivide(matRemainingAmountToPay, 1000);
    // Every cash mat entered starts with its own wait, even when a goods mat is still under the player.
    currentCashDelayDropOff = 0;
    currentDropOffRateForCash = 0;
    currentIncreaseDropAmountRate = 0;
    currentDropCashAmount = 1;
}

// Drops the grown amount back to 1 so the next mat starts small, then reports the balance once for
// the whole visit and not for each payment.
void PlayerHumanController::StepOutOfMatCash() {
    if (CanvasManager* hud = MartHud()) hud->StopShakingCash();
    shouldStopIncreaseDropAmount = false;
    currentIncreaseDropAmountRate = 0;
    currentDropCashAmount = 1;
    EventManager::TriggerScoreEvent("PlayerCash", Wallet().cashAmount);
}

// Collects from every cash-only mat underfoot each frame, with no timer. The walk goes from the
// back by index, since entries can leave the list on the way.
void PlayerHumanController::CollectCashMats() {
    GameObject* slot = cashSlotTransform.Get();
    const Vec3 target = slot ? slot->transform.Position() : transform().Position();
    for (size_t i = matOutputControllerList.size(); i-- > 0;) {
        MatOutputController* mat = matOutputControllerList[i].Get();
        if (!mat || !mat->gameObject().ActiveInHierarchy()) {
            // Left as stepping off it would: its gain is reported and the cash flag follows what remains.
            ForgetOutputMat(i);
            isOnOutputCashMat = std::any_of(matOutputControllerList.begin(), matOutputControllerList.end(),
                                            [](const Handle<MatOutputController>& h) { return h && h->isCashOnly; });
            // The list has just changed, so this pass ends. Any cash mats that remain keep the
            // flag set and are collected on the next frame.
            return;
        }
        if (!mat->isCashOnly || isPickingUpCash) continue;
        // Raised for the length of GetCash, which is handed this player. If that call leads back
        // here, the inner pass skips the cash mats instead of collecting twice.
        isPickingUpCash = true;
        mat->GetCash(target, *this);
        isPickingUpCash = false;
    }
}

// Takes at most one item per pickupRate seconds. The timer goes on counting with full hands or an
// empty mat, so the first item that becomes possible is taken at once.
void PlayerHumanController::WorkOutputMats(float dt) {
    currentPickUpRateForOutputMat += dt;
    if (currentPickUpRateForOutputMat < pickupRate || carryingCount >= carryingLimit) return;
    const Vec3 here = transform().Position();
    // Drops mats that are gone or out of reach, so that goods can't be pulled from a distance if
    // no contact end came for them.
    for (size_t i = matOutputControllerList.size(); i-- > 0;) {
        MatOutputController* mat = matOutputControllerList[i].Get();
        if (!mat || Vec3::Distance(mat->transform().Position(), here) > kOutputMatReach) ForgetOutputMat(i);
    }
    // Walks a copy of the list, because the calls inside may change the member list and would
    // leave a loop over it with invalid iterators.
    for (const Handle<MatOutputController>& h : std::vector<Handle<MatOutputController>>(matOutputControllerList)) {
        MatOutputController* mat = h.Get();
        // Cash piles are collected as cash, never carried.
        if (!mat || mat->isCashOnly) continue;
        // The item is looked at first and taken off the mat only once it is known to exist. A mat
        // with nothing to give passes the turn to the next one.
        MyObjectController* item = mat->GetObject();
        if (!item) continue;
        mat->RemoveLastObject();
        objectPickUpTemp = Handle<MyObjectController>(item);
        PickUp(*item);
        currentPickUpRateForOutputMat = 0;
        return;
    }
}

// ================================================================ Contacts

void PlayerHumanController::ContactBegin(Collider& other) {
    if (other.gameObject().Layer() != kMapMarkerLayer) {
        Super::ContactBegin(other);
        return;
    }
    MapMode().MarkerContactBegin(other);
}

void PlayerHumanController::ContactEnd(Collider& other) {
    if (other.gameObject().Layer() != kMapMarkerLayer) {
        Super::ContactEnd(other);
        return;
    }
    MapMode().MarkerContactEnd(other);
}

// Remembers the balance on arrival; StepOutOfMatCashOutput measures the gain against it.
void PlayerHumanController::OnOutputMatCash() {
    isOnOutputCashMat = true;
    cashAmountWhenSteppedInMatCashOutput = Wallet().cashAmount;
}

// Reports what the stay brought in: arriving with 120 and leaving with 150 reports 30. The mark
// then moves to 150, so a second call doesn't count the same 30 again. A balance that fell or
// stayed level reports nothing.
void PlayerHumanController::StepOutOfMatCashOutput(bool shouldTriggerCheckMatActivate) {
    const int cash = Wallet().cashAmount;
    if (cash > cashAmountWhenSteppedInMatCashOutput) {
        const long long gain = static_cast<long long>(cash) - cashAmountWhenSteppedInMatCashOutput;
        GameSingleton::SubmitDesignEvent("Earn", "CashierDesk", std::to_string(gain));
        cashAmountWhenSteppedInMatCashOutput = cash;
    }
    if (shouldTriggerCheckMatActivate) EventManager::TriggerScoreEvent("PlayerCash", cash);
}

void PlayerHumanController::SteppedOnMatFillUp(MasterController& matFillUp) {
    matFillUp.StartCountingUp();
    matFillUp.SteppedOnMatFillUp();
}

void PlayerHumanController::SteppedOutFromMatFillUp(MasterController& matFillUp) {
    matFillUp.ResetCounter();
    matFillUp.SteppedAwayFromMatFillUp();
}

// Only arms the menu when the pointer is down. Update opens it on release, so arriving with no
// finger on the stick must not set the flag, or the menu would open at once.
void PlayerHumanController::SteppedOnMatRV(Collider& other) {
    JoystickInput* js = Stick();
    if (!js || !js->IsPointerDown()) return;
    matRVCollider = Handle<Collider>(&other);
    isOnMatRV = true;
}

void PlayerHumanController::SteppedOutMatRV(Collider& other) {
    isOnMatRV = false;
    matRVCollider.Reset();
}

// ================================================================ Loose coins and coupons

void PlayerHumanController::VanPickUpCoupon(MyObjectController& couponObj) {
    // A coupon already marked as picked up is ignored, so a second contact during its flight isn't
    // counted again.
    if (couponObj.pickedUp) return;
    VibrateLight();
    PlayRandom(cashPickUpSFX, cashPickUpVolume);
    couponObj.gameObject().SetActive(true);
    GameObject* slot = cashSlotTransform.Get();
    couponObj.MoveInitialCashTo(slot ? slot->transform.Position() : transform().Position());
    Wallet().TakeLooseCoupon();
}

void PlayerHumanController::HumanPickUpInitialCash(MyObjectController& cashObj) {
    if (cashObj.pickedUp) return;
    VibrateLight();
    PlayRandom(cashPickUpSFX, cashPickUpVolume);
    cashObj.gameObject().SetActive(true);
    GameObject* slot = cashSlotTransform.Get();
    cashObj.MoveInitialCashTo(slot ? slot->transform.Position() : transform().Position());
    // In map mode a coin is worth a share of the cheapest mat still to be activated: a ratio of
    // 0.25 and a cost of 400 give 100. Without a progress manager the cost counts as 0. Elsewhere
    // a loose coin is worth 1.
    if (IsInMapMode()) {
        GameManager* gm = GameManager::instance.Get();
        ProgressManager* pm = Progress();
        const int cost = pm ? pm->GetCurrentMinimumMatActivateCost() : 0;
        mapCashAmount = CashMath::CeilTimesRatio(gm ? gm->mapEarningPercentage : 0.0f, cost);
        Wallet().EarnLoose(mapCashAmount);
    } else {
        Wallet().EarnLoose(1);
    }
    // Map coins are worth far more than a note; they are kept the same way, since nothing saves on quit.
    CancelInvoke("SaveGameForInitialCash");
    // Each coin restarts the wait, so a run of coins ends in one save: coins at 0, 0.4 and 0.9
    // seconds are saved together at 1.9.
    Invoke("SaveGameForInitialCash", kSaveInitialCashDelay);
    Wallet().ShowCash();
}

void PlayerHumanController::SaveGameForInitialCash() {
    SavePlayerFileNow();
    EventManager::TriggerScoreEvent("PlayerCash", Wallet().cashAmount);
}

// ================================================================ First steps and the trash-bin hint

void PlayerHumanController::CheckForFirstDropOff() {
    PlayerRecord& record = Record();
    if (record.firstDropOff) return;
    // Set before the event goes out, so a listener that leads back here finds the step already
    // done.
    record.firstDropOff = true;
    EventManager::TriggerEvent("FirstDropOff");
}

// Marks the first pickup, then decides on the trash-bin hint. The hint needs a full stack of a
// single type, other than Tomato, whose shelf is full as well, which leaves the player with
// nowhere to put the goods.
void PlayerHumanController::CheckForHumanPickUp() {
    if (PlayerRecord& record = Record(); !record.firstPickUp) {
        record.firstPickUp = true;
        EventManager::TriggerEvent("FirstPickUp");
    }
    if (carryingCount != carryingLimit || haveTaughtTrashBin || carryingObjectList.empty()) return;
    MyObjectController* top = carryingObjectList.front().Get();
    if (!top) return;
    const MyObjectType type = top->myObjectType;
    const bool allTheSame = std::all_of(carryingObjectList.begin(), carryingObjectList.end(),
                                        [&](const Handle<MyObjectController>& h) { return h && h->myObjectType == type; });
    ProgressManager* pm = Progress();
    if (!allTheSame || type == MyObjectType::Tomato || !pm || !pm->IsShelfFull(type)) return;
    // Marked and stored when the hint is scheduled, not when it is shown, so further pickups
    // during the delay can't schedule it again.
    haveTaughtTrashBin = true;
    Prefs::Instance().SetInt(kTrashBinPref, 1);
    Invoke("ShowHint", kShowHintDelay);
}

// The stick is reset before the screen opens, as the player is probably still steering when the
// delay runs out.
void PlayerHumanController::ShowHint() {
    ResetControlForMenu();
    if (CanvasManager* hud = MartHud()) hud->ShowHintMenuScreen();
}

// ================================================================ Sounds and the MAX label

void PlayerHumanController::PlayRandom(const std::vector<AssetAddress>& clips, float volume) {
    if (clips.empty()) return;
    // Relies on Range leaving out its upper bound: an index equal to the size would be past the
    // end of the list.
    const int i = Random::Range(0, static_cast<int>(clips.size()));
    SoundManager::PlaySfxInArray(clips[static_cast<size_t>(i)], transform().Position(), volume);
}

void PlayerHumanController::PlayPickUpSFX() { PlayRandom(pickingUpSFXList, objectPickUpVolume); }

void PlayerHumanController::PlayDropOffSFX() { PlayRandom(droppingOffSFXList, objectDropOffVolume); }

// The label's height follows the carrying limit, not the current load, so it clears a full stack:
// a limit of 10 gives 10 * 1.3 + 3.1 = 16.1. It has to run again whenever the limit changes.
void PlayerHumanController::UpdateMaxTransform() {
    if (GameObject* slot = maxSlotTransform.Get()) {
        Vec3 p = slot->transform.LocalPosition();
        p.y = static_cast<float>(carryingLimit) * 1.3f + 3.1f;
        slot->transform.SetLocalPosition(p);
    }
}

// Runs after the base check and overrides it while the body is hidden, so no label floats over an
// unseen character. Running tweens are killed first, or they would fight the shrink over the same
// scale.
void PlayerHumanController::CheckOnMax() {
    Super::CheckOnMax();
    GameObject* body = stickmanObj.Get();
    if (body && !body->ActiveSelf()) {
        if (GameObject* label = maxTransform.Get()) {
            Tween::KillTweensOf(label->transform);
            Tween::Scale(label->transform, Vec3::Zero(), kMaxHideDuration);
        }
        shouldUpdateMaxLocation = false;
    }
}

// Moves the stack out of sight by its height alone and leaves it active. Showing it again restores
// the position stored in OnExtraAwake, so calling this twice with the same value does no harm.
void PlayerHumanController::SetStackSlotHidden(bool hidden) {
    GameObject* slot = carryingSlotTransform.Get();
    if (!slot) return;
    Vec3 p = originalLocalPosForCarryingSlot;
    if (hidden) p.y = kHiddenStackY;
    slot->transform.SetLocalPosition(p);
}

// ================================================================ Wallet

void PlayerHumanController::AddCash(int amount) {
    Wallet().AddCash(amount);
    VibrateLight();
    PlayRandom(cashPickUpSFX, cashPickUpVolume);
    Wallet().ShowCash();
}

// Each note is worth 1 and is credited at once, before its flight ends, so the balance doesn't
// depend on the animation finishing.
void PlayerHumanController::HumanPickUpCash(MyObjectController& itemToPickUpObj, bool shouldDestroyAfterAnim) {
    if (itemToPickUpObj.pickedUp) return;
    Wallet().EarnLoose(1);
    VibrateLight();
    PlayRandom(cashPickUpSFX, cashPickUpVolume);
    GameObject* slot = cashSlotTransform.Get();
    itemToPickUpObj.MoveCashTo(slot ? slot->transform.Position() : transform().Position(), shouldDestroyAfterAnim);
    Wallet().ShowCash();
}

void PlayerHumanController::HumanPickUpCashFromThief(MyObjectController& cash) { HumanPickUpCash(cash, true); }

// ================================================================ Levels

int PlayerHumanController::PlayerCarryLimitFor(int level) {
    const int base = BaseCarryLimitFor(level);
    return base < 0 ? -1 : base + 30;
}

// The limit comes first because the label's height and the MAX check both depend on it, and the
// animation is matched only after the speed has been updated.
void PlayerHumanController::CheckPlayerUpgrade() {
    if (const int limit = PlayerCarryLimitFor(currentStackLevel); limit >= 0) carryingLimit = limit;
    UpdateWorkerSpeed();
    UpdateMaxTransform();
    CheckOnMax();
    SynchroniseSpeedAnimation();
}

// Prices exist for levels 0 to 3 at most, and fewer if the table is shorter. Any other level gives
// kNoUpgradeLeft, so callers must compare with it before treating the result as a price.
int PlayerHumanController::CalculateStackUpgradePrice() {
    if (currentStackLevel < 0 || currentStackLevel > 3 || static_cast<size_t>(currentStackLevel) >= stackUpgradePrice.size())
        return kNoUpgradeLeft;
    return stackUpgradePrice[static_cast<size_t>(currentStackLevel)];
}

// A level outside the table asks for rank 0, so rank then doesn't hold the upgrade back.
int PlayerHumanController::GetWorkerRankRequirement(UpgradeType upgradeType) {
    if (currentStackLevel < 0 || static_cast<size_t>(currentStackLevel) >= rankRequirementForUpgrade.size()) return 0;
    return rankRequirementForUpgrade[static_cast<size_t>(currentStackLevel)];
}

bool PlayerHumanController::AbleToUpgradeBasedOnRank(UpgradeType upgradeType) {
    // The stored rank counts from 0 and the requirement from 1, so a stored 2 meets a requirement
    // of 3. The sum is made in long long so the + 1 can't overflow.
    return static_cast<long long>(playerLevelXP) + 1 >= GetWorkerRankRequirement(upgradeType);
}

void PlayerHumanController::UpgradeCarryingLimit() {
    Super::UpgradeCarryingLimit();
    if (enableTriggerEvent) {
        EventManager::TriggerEvent(triggerEventName);
        if (CanvasManager* hud = MartHud()) hud->StopAnimatingUpgradeButton();
    }
    // Saved last, so the file also holds whatever the event's listeners changed in the record.
    SavePlayerFileNow();
}

// ================================================================ Control

void PlayerHumanController::TakeAwayControlFor(float seconds) {
    isControlTakenAway = true;
    direction = Vec3::Zero();
    if (controlHeldForGood_) return;
    const double now = Time::TimeSinceStart();
    // A shorter freeze asked during a longer one leaves the longer one's end.
    const double end = std::max(now + std::max(seconds, 0.0f), IsInvoking("TurnOnControl") ? controlReturnAt_ : 0.0);
    controlReturnAt_ = end;
    CancelInvoke("TurnOnControl");
    Invoke("TurnOnControl", static_cast<float>(end - now));
}

void PlayerHumanController::TurnOnControl() {
    // Blocks any return of control during the exit, whoever asks for it.
    // ReappearAfterCancelledTrip has to clear the flag first.
    if (controlHeldForGood_) return;
    isControlTakenAway = false;
    controlReturnAt_ = 0;
}

// Stops the character for the moment only. Control isn't taken, so the next Update reads the stick
// again.
void PlayerHumanController::FreezePlayer() { direction = Vec3::Zero(); }

void PlayerHumanController::ResetControlForAds() {
    direction = Vec3::Zero();
    if (JoystickInput* js = Stick()) js->ResetControl();
}

void PlayerHumanController::ResetControlForMenu() {
    if (JoystickInput* js = Stick()) js->ResetControlForMenu();
}

// Gives the squared length, with no root taken: a direction of (0.5, 0, 0) gives 0.25. Compare it
// with squared limits.
float PlayerHumanController::GetDirectionMagnitude() const { return Vec3::Dot(direction, direction); }

// ================================================================ Joystick

void PlayerHumanController::UpdateJoystickPreference() {
    if (JoystickInput* js = Stick()) js->SetShown(false);
    fixedJoystick = !fixedJoystick;
    if (CanvasManager* hud = MartHud()) TakeJoystick(fixedJoystick ? hud->GetFixedJoystick() : hud->GetDynamicJoystick());
    Prefs::Instance().SetInt(kFixedJoystickPref, fixedJoystick ? 1 : 0);
    if (JoystickInput* js = Stick()) js->SetShown(true);
}

// ================================================================ Tutorial hooks

namespace {
bool TutorialGroup() {
    const ABTutorial ab = MyVantor::ABTutorialType;
    return ab == ABTutorial::TutorialWithArrow || ab == ABTutorial::TutorialWithNoArrow || ab == ABTutorial::TutorialTBA;
}
}  // namespace

// Arms an event that UpgradeCarryingLimit fires. Firing doesn't disarm it, so it goes out on each
// upgrade until DeactivateTrigger is called. The name is copied because the view may not outlive
// the call.
void PlayerHumanController::SetTriggerWhenCompleted(std::string_view inputListener) {
    enableTriggerEvent = true;
    triggerEventName = std::string(inputListener);
    if (MyVantor::ABTutorialType != ABTutorial::TutorialWithNoArrow)
        if (CanvasManager* hud = MartHud()) hud->ShowUpgradeButtonAndArrow(true);
}

void PlayerHumanController::DeactivateTrigger() { enableTriggerEvent = false; }

void PlayerHumanController::SetFocusArrow(Transform& focusTransform) {
    if (!TutorialGroup()) return;
    // The target is set before the radar is shown, so it doesn't appear pointing at the previous
    // one.
    if (ObjectiveRadarController* radar = objectiveRadarInstance.Get()) radar->SetLookAtTransform(focusTransform);
    ShowObjectOf(objectiveRadarInstance, true);
}

void PlayerHumanController::DeactivateRadar() {
    if (!TutorialGroup()) return;
    ShowObjectOf(objectiveRadarInstance, false);
}

// ================================================================ Hats and skins

void PlayerHumanController::UpdateHatPreference(bool shouldUpdateCash) {
    GameObject* holder = hatMesh.Get();
    MeshRenderer* mesh = holder ? holder->GetComponent<MeshRenderer>() : nullptr;
    if (HatManager* hats = HatManager::instance.Get(); hats && mesh) hats->AssignHatPreference(*mesh);
    if (shouldUpdateCash) Wallet().ShowCash();
}

void PlayerHumanController::UpdateSkinPreference(bool shouldUpdateCash) {
    GameObject* holder = skinnedMesh.Get();
    MeshRenderer* mesh = holder ? holder->GetComponent<MeshRenderer>() : nullptr;
    if (SkinManager* skins = SkinManager::instance.Get(); skins && mesh) skins->AssignSkinPreference(*mesh);
    if (shouldUpdateCash) Wallet().ShowCash();
}

// ================================================================ Leaving the mart

void PlayerHumanController::DisappearForNextMart() {
    // Recorded and saved before the exit animation, so the unlocked van is kept even if the game
    // closes during it.
    Record().hasUnlockedVan = true;
    SavePlayerFileNow();
    if (GameObject* label = maxTransform.Get()) label->SetActive(false);
    // Taken away with no end: a freeze pending from before must not hand control back during the exit.
    controlHeldForGood_ = true;
    CancelInvoke("TurnOnControl");
    isControlTakenAway = true;
    controlReturnAt_ = std::numeric_limits<double>::infinity();
    direction = Vec3::Zero();
    // The tween outlives this call, and the character may be gone when it completes. The handle
    // then gives null, where a captured this would dangle.
    Handle<PlayerHumanController> self(this);
    Tween::Scale(transform(), Vec3::Zero(), kDisappearDuration)->SetEase(Ease::OutBack)->OnComplete([self] {
        if (PlayerHumanController* p = self.Get()) p->PlaySmokePuff();
    });
}

// Undoes the exit. The shrinking tween is killed first so it can't pull against the growing one,
// and the hold is cleared before TurnOnControl, which returns without effect while it is set.
void PlayerHumanController::ReappearAfterCancelledTrip() {
    Tween::KillTweensOf(transform());
    Tween::Scale(transform(), Vec3{1, 1, 1}, kDisappearDuration)->SetEase(Ease::OutBack);
    controlHeldForGood_ = false;
    TurnOnControl();
}

void PlayerHumanController::PlaySmokePuff() {
    GameManager* gm = GameManager::instance.Get();
    ParticleSystem* puff = gm ? gm->GetPooledParticleSystem(Particletype::Big) : nullptr;
    if (!puff) return;
    puff->transform().SetPosition(transform().Position());
    // The system comes from a pool and may still hold an earlier puff, so it is stopped and
    // cleared to play from the start at the new place.
    puff->Stop();
    puff->Clear();
    puff->Play();
}

void PlayerHumanController::EnableAudioListener() {
    if (auto* ears = GetComponent<AudioListener>()) ears->SetEnabled(true);
}

// ================================================================ Speed boosts

void PlayerHumanController::BoostSpeedBy(float extraSpeed, float duration) {
    Super::BoostSpeedBy(extraSpeed, duration);
    if (GameObject* left = speedBoostLeft.Get()) left->SetActive(true);
    if (GameObject* right = speedBoostRight.Get()) right->SetActive(true);
}

void PlayerHumanController::ResumeSpeed() {
    Super::ResumeSpeed();
    if (GameObject* left = speedBoostLeft.Get()) left->SetActive(false);
    if (GameObject* right = speedBoostRight.Get()) right->SetActive(false);
}
