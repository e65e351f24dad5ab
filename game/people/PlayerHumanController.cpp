#include "game/people/PlayerHumanController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "game/people/CameraController.h"
#include "game/mart/CashMath.h"
#include "game/people/JoystickInput.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/Collider.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "game/stations/MatController.h"
#include "game/stations/MatOutputController.h"
#include "game/goods/MyObjectController.h"

PLUMBURY_REGISTER_COMPONENT(PlayerHumanController)

namespace {
constexpr float kSaveInitialCashDelay = 1;  // after the last loose coin
constexpr float kShowHintDelay = 5;
constexpr double kNetDuration = 0.25;
constexpr double kCatchMoveDuration = 0.75;
constexpr double kVanShrinkDuration = 0.1;
constexpr double kVanGrowDuration = 0.2;
constexpr double kDisappearDuration = 0.5;
constexpr double kMaxHideDuration = 0.08;
constexpr float kHiddenStackY = -100;  // the stack slot's local height while out of sight

using PHC = PlayerHumanController;

// The scenes with a completion record, each with its completion and total fields.
struct MartRecordSlot {
    MySceneType scene;
    int PHC::*completion;
    int PHC::*total;
};
constexpr MartRecordSlot kMartRecords[PHC::kRecordScenes] = {
    {MySceneType::Store1, &PHC::mart1Completion, &PHC::mart1TotalMat},
    {MySceneType::Store2, &PHC::mart2Completion, &PHC::mart2TotalMat},
    {MySceneType::Store3, &PHC::mart3Completion, &PHC::mart3TotalMat},
    {MySceneType::ValScene, &PHC::martValCompletion, &PHC::martValTotalMat},
    {MySceneType::EasScene, &PHC::martEasCompletion, &PHC::martEasTotalMat},
    {MySceneType::Store4, &PHC::mart4Completion, &PHC::mart4TotalMat},
    {MySceneType::Store5, &PHC::mart5Completion, &PHC::mart5TotalMat},
    {MySceneType::Store6, &PHC::mart6Completion, &PHC::mart6TotalMat},
    {MySceneType::Store7, &PHC::mart7Completion, &PHC::mart7TotalMat},
    {MySceneType::Store8, &PHC::mart8Completion, &PHC::mart8TotalMat},
    {MySceneType::Store9, &PHC::mart9Completion, &PHC::mart9TotalMat},
    {MySceneType::Store10, &PHC::mart10Completion, &PHC::mart10TotalMat},
    {MySceneType::Store11, &PHC::mart11Completion, &PHC::mart11TotalMat},
    {MySceneType::ChristmasScene, &PHC::martChristCompletion, &PHC::martChristTotalMat},
    {MySceneType::Store12, &PHC::mart12Completion, &PHC::mart12TotalMat},
    {MySceneType::CNYScene, &PHC::martCNYCompletion, &PHC::martCNYTotalMat},
    {MySceneType::Store13, &PHC::mart13Completion, &PHC::mart13TotalMat},
    {MySceneType::AnnivScene, &PHC::martAnnivCompletion, &PHC::martAnnivTotalMat},
    {MySceneType::Store14, &PHC::mart14Completion, &PHC::mart14TotalMat},
};

// The van flag of mart n at index n - 1.
constexpr bool PHC::*kVanFlags[13] = {
    &PHC::hasUnlockedVan,       &PHC::hasUnlockedVanMart2,  &PHC::hasUnlockedVanMart3,  &PHC::hasUnlockedVanMart4,
    &PHC::hasUnlockedVanMart5,  &PHC::hasUnlockedVanMart6,  &PHC::hasUnlockedVanMart7,  &PHC::hasUnlockedVanMart8,
    &PHC::hasUnlockedVanMart9,  &PHC::hasUnlockedVanMart10, &PHC::hasUnlockedVanMart11, &PHC::hasUnlockedVanMart12,
    &PHC::hasUnlockedVanMart13,
};

// The regular marts in order: mart number 1 for Store1 .. 14 for Store14; 0 for any other scene.
int MartNumber(MySceneType scene) {
    constexpr MySceneType kOrder[PHC::kRegularMarts] = {
        MySceneType::Store1,  MySceneType::Store2,  MySceneType::Store3,  MySceneType::Store4,  MySceneType::Store5,
        MySceneType::Store6,  MySceneType::Store7,  MySceneType::Store8,  MySceneType::Store9,  MySceneType::Store10,
        MySceneType::Store11, MySceneType::Store12, MySceneType::Store13, MySceneType::Store14,
    };
    for (int i = 0; i < PHC::kRegularMarts; ++i)
        if (kOrder[i] == scene) return i + 1;
    return 0;
}

bool IsSeasonal(MySceneType scene) { return GameManager::IsSeasonalMart(static_cast<int>(scene)); }

// The other side of a radar link's object shown or hidden.
void ShowObjectOf(const Handle<Component>& h, bool shown) {
    if (Component* c = h.Get()) c->gameObject().SetActive(shown);
}

// The trigger and bools a net chase plays, by name (looked up rarely).
constexpr const char* kRunningNetTrigger = "Running_Net";
constexpr const char* kCatchThiefTrigger = "CatchThief";
}  // namespace

// ================================================================ Fields

void PlayerHumanController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("stickmanObj", stickmanObj);
    v("vanCarObj", vanCarObj);
    v("vanSmokePS", vanSmokePS);
    v("speedBoostLeft", speedBoostLeft);
    v("speedBoostRight", speedBoostRight);
    v("navMeshAgent", navMeshAgent);
    v("thiefRadarInstance", thiefRadarInstance);
    v("objectiveRadarInstance", objectiveRadarInstance);
    v("hatMesh", hatMesh);
    v("skinnedMesh", skinnedMesh);
    v("netTransform", netTransform);
    v("dottedIndicatorObj", dottedIndicatorObj);
    v("cashSlotTransform", cashSlotTransform);
    v("joystick", joystick);
    v("rotateControlBy", rotateControlBy);
    v("increaseDropAmountRate", increaseDropAmountRate);
    v("freezeThiefCaughtDuration", freezeThiefCaughtDuration);
    v("distanceToThief", distanceToThief);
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
    v("martMaxIdleIncomeList", martMaxIdleIncomeList);
    v("mart1TotalMat", mart1TotalMat);
    v("mart2TotalMat", mart2TotalMat);
    v("mart3TotalMat", mart3TotalMat);
    v("mart4TotalMat", mart4TotalMat);
    v("mart5TotalMat", mart5TotalMat);
    v("mart6TotalMat", mart6TotalMat);
    v("mart7TotalMat", mart7TotalMat);
    v("mart8TotalMat", mart8TotalMat);
    v("mart9TotalMat", mart9TotalMat);
    v("mart10TotalMat", mart10TotalMat);
    v("mart11TotalMat", mart11TotalMat);
    v("mart12TotalMat", mart12TotalMat);
    v("mart13TotalMat", mart13TotalMat);
    v("mart14TotalMat", mart14TotalMat);
    v("martChristTotalMat", martChristTotalMat);
    v("martCNYTotalMat", martCNYTotalMat);
    v("martValTotalMat", martValTotalMat);
    v("martEasTotalMat", martEasTotalMat);
    v("martAnnivTotalMat", martAnnivTotalMat);
}

void PlayerHumanController::RecordFields(FieldVisitor& v) {
    v("numberOfProgressedLevel", numberOfProgressedLevel);
    v("mart1Completion", mart1Completion);
    v("mart2Completion", mart2Completion);
    v("mart3Completion", mart3Completion);
    v("mart4Completion", mart4Completion);
    v("mart5Completion", mart5Completion);
    v("mart6Completion", mart6Completion);
    v("mart7Completion", mart7Completion);
    v("mart8Completion", mart8Completion);
    v("mart9Completion", mart9Completion);
    v("mart10Completion", mart10Completion);
    v("mart11Completion", mart11Completion);
    v("mart12Completion", mart12Completion);
    v("mart13Completion", mart13Completion);
    v("mart14Completion", mart14Completion);
    v("martAnnivCompletion", martAnnivCompletion);
    v("martChristCompletion", martChristCompletion);
    v("martCNYCompletion", martCNYCompletion);
    v("martValCompletion", martValCompletion);
    v("martEasCompletion", martEasCompletion);
    v("firstDropOff", firstDropOff);
    v("firstPickUp", firstPickUp);
    v("cashAmount", cashAmount);
    v(kLifetimeCashKey, lifeTimeCashAmount);
    v("gemAmount", gemAmount);
    v("couponAmount", couponAmount);
    v("highestExtraCash", highestExtraCash);
    v("hasUnlockedVan", hasUnlockedVan);
    v("hasUnlockedVanMart2", hasUnlockedVanMart2);
    v("hasUnlockedVanMart3", hasUnlockedVanMart3);
    v("hasUnlockedVanMart4", hasUnlockedVanMart4);
    v("hasUnlockedVanMart5", hasUnlockedVanMart5);
    v("hasUnlockedVanMart6", hasUnlockedVanMart6);
    v("hasUnlockedVanMart7", hasUnlockedVanMart7);
    v("hasUnlockedVanMart8", hasUnlockedVanMart8);
    v("hasUnlockedVanMart9", hasUnlockedVanMart9);
    v("hasUnlockedVanMart10", hasUnlockedVanMart10);
    v("hasUnlockedVanMart11", hasUnlockedVanMart11);
    v("hasUnlockedVanMart12", hasUnlockedVanMart12);
    v("hasUnlockedVanMart13", hasUnlockedVanMart13);
    v("hasCoffeeBeenRefunded", hasCoffeeBeenRefunded);
    v("currentStackLevel", currentStackLevel);
    v("currentSpeedLevel", currentSpeedLevel);
}

namespace {
// The record as the save store sees it.
struct PlayerRecordView {
    PlayerHumanController& owner;
    void Fields(FieldVisitor& v) { owner.RecordFields(v); }
};
}  // namespace

void PlayerHumanController::RegisterMethods(MethodTable& t) {
    t.Bind("TurnOnControl", &PlayerHumanController::TurnOnControl);
    t.Bind("ShowHint", &PlayerHumanController::ShowHint);
    t.Bind("SaveGameForInitialCash", &PlayerHumanController::SaveGameForInitialCash);
    t.Bind("TurnOffChasingThiefMode", &PlayerHumanController::TurnOffChasingThiefMode);
    t.Bind("PulsatingCouponWithDelay", &PlayerHumanController::PulsatingCouponWithDelay);
    t.Bind("EnableAudioListener", &PlayerHumanController::EnableAudioListener);
}

// ================================================================ Links

CharacterHudLink* PlayerHumanController::Hud() const {
    GameManager* gm = GameManager::instance.Get();
    return gm ? LinkOf<CharacterHudLink>(gm->canvasManagerInstance) : nullptr;
}

JoystickInput* PlayerHumanController::Stick() const { return dynamic_cast<JoystickInput*>(joystick.Get()); }

void PlayerHumanController::TakeJoystick(JoystickInput* input) {
    joystick = Handle<Component>(dynamic_cast<Component*>(input));
}

ProgressManager* PlayerHumanController::Progress() const {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->progressManagerInstance.Get() : nullptr;
}

int PlayerHumanController::SceneIndex() const {
    if (GameManager* gm = GameManager::instance.Get()) return gm->sceneIndex;
    const Scene* scene = gameObject().GetScene();
    return scene ? scene->BuildIndex() : 0;
}

int* PlayerHumanController::CompletionOf(MySceneType scene) {
    for (const MartRecordSlot& slot : kMartRecords)
        if (slot.scene == scene) return &(this->*slot.completion);
    return nullptr;
}

const int* PlayerHumanController::CompletionOf(MySceneType scene) const {
    return const_cast<PlayerHumanController*>(this)->CompletionOf(scene);
}

int* PlayerHumanController::TotalOf(MySceneType scene) {
    for (const MartRecordSlot& slot : kMartRecords)
        if (slot.scene == scene) return &(this->*slot.total);
    return nullptr;
}

const int* PlayerHumanController::TotalOf(MySceneType scene) const {
    return const_cast<PlayerHumanController*>(this)->TotalOf(scene);
}

bool* PlayerHumanController::VanFlag(int martNumber) {
    return martNumber >= 1 && martNumber <= 13 ? &(this->*kVanFlags[martNumber - 1]) : nullptr;
}

const bool* PlayerHumanController::VanFlag(int martNumber) const {
    return const_cast<PlayerHumanController*>(this)->VanFlag(martNumber);
}

// ================================================================ Creation and start

void PlayerHumanController::Awake() {
    if (GameManager* gm = GameManager::instance.Get()) gm->playerHumanInstance = Handle<PlayerHumanController>(this);
    Super::Awake();
}

void PlayerHumanController::OnExtraAwake() {
    if (!navMeshAgent) navMeshAgent = Handle<NavMeshAgent>(GetComponent<NavMeshAgent>());
    // The character turns itself to where it goes each frame; the agent only moves it.
    if (NavMeshAgent* agent = navMeshAgent.Get()) agent->updateRotation = false;
    if (!joystick) {
        fixedJoystick = Prefs::Instance().GetInt(kFixedJoystickPref, 0) == 1;
        if (CharacterHudLink* hud = Hud()) TakeJoystick(fixedJoystick ? hud->GetFixedJoystick() : hud->GetDynamicJoystick());
    }
    if (!xpLevel.empty()) {
        const size_t rank = static_cast<size_t>(std::max(playerLevelXP, 0));
        currentXPRequirement = xpLevel[std::min(rank, xpLevel.size() - 1)];
    }
    if (CharacterHudLink* hud = Hud()) {
        const float progress = currentXPRequirement > 0 ? static_cast<float>(playerXP) / currentXPRequirement : 0.0f;
        hud->UpdateXpBarNoAnim(playerXP, currentXPRequirement, progress, playerLevelXP + 1);
    }

    if (JoystickInput* js = Stick()) js->SetShown(true);
    if (GameObject* net = netTransform.Get()) net->transform.SetLocalScale(Vec3::Zero());
    if (GameObject* ring = dottedIndicatorObj.Get()) ring->SetActive(false);
    if (GameObject* slot = carryingSlotTransform.Get()) originalLocalPosForCarryingSlot = slot->transform.LocalPosition();

    EventManager::StartListening("Thief", this, &PlayerHumanController::RunningWithNetToCatchThief);
    EventManager::StartListening("ThiefEscaped", this, &PlayerHumanController::TurnOffChasingThiefMode);

    defaultCarryingLimit = carryingLimit;
    Prefs& prefs = Prefs::Instance();
    if (prefs.GetInt(kCouponTransferPref, 0) != 1) {
        prefs.SetInt(kCouponTransferPref, 1);
        prefs.SetInt(kCouponPref, couponAmount);
    }
    couponAmount = std::max(prefs.GetInt(kCouponPref, 0), 0);
    couponAmountZero = couponAmount <= 0;
}

void PlayerHumanController::OnExtraStart() {
    if (NavMeshAgent* agent = navMeshAgent.Get()) agent->SetEnabled(true);
    navMeshEnabled = true;
    if (!joystick) {
        // The HUD may be made after the character; take its joystick now.
        if (CharacterHudLink* hud = Hud()) TakeJoystick(fixedJoystick ? hud->GetFixedJoystick() : hud->GetDynamicJoystick());
    }
    ShowCash();
    ShowCoupons();
    UpdateHatPreference(false);
    UpdateSkinPreference(false);
    if (ProgressManager* pm = Progress()) pm->PlayerCheckCopiedLevelProgress();

    currentSceneType = static_cast<MySceneType>(SceneIndex());
    if (currentSceneType == MySceneType::Store13 && !hasUnlockedVanMart12) {
        hasUnlockedVanMart12 = true;
        SaveData();
    }
    if (!GameSingleton::ShouldSendNotification() && hasUnlockedVan) GameSingleton::ShouldStartSendingNotification();

    haveTaughtTrashBin = true;
    const ABTutorial ab = MyVantor::ABTutorialType;
    if (currentSceneType == MySceneType::Store1 &&
        (ab == ABTutorial::TutorialWithArrow || ab == ABTutorial::TutorialWithNoArrow || ab == ABTutorial::TutorialTBA))
        haveTaughtTrashBin = Prefs::Instance().GetInt(kTrashBinPref, 0) == 1;

    UpdateHighestExtraCashCap();
}

// ================================================================ Every frame

void PlayerHumanController::Update() {
    const float dt = Time::DeltaTime();
    howLongPlayerHasWorkFor += dt;

    if (!(direction == Vec3::Zero()) && navMeshEnabled) {
        const Vec3 offset = direction * (speed * dt);
        NavMeshAgent* agent = navMeshAgent.Get();
        if (agent && agent->IsActiveAndEnabled()) agent->Move(offset);
        else if (!agent) transform().Translate(offset);
        if (joystickTutorialOn) {
            joystickTutorialOn = false;
            if (CharacterHudLink* hud = Hud()) hud->TurnOffJoystickTutorial();
        }
    }

    UpdateUpgradeText(dt);
    if (_isBoosterOn) {
        boosterTimer -= dt;
        if (boosterTimer <= 0) {
            boosterTimer = 0;
            _isBoosterOn = false;
            ResumeSpeed();
        }
    }

    if (!isControlTakenAway) {
        JoystickInput* js = Stick();
        const float v = js ? js->Vertical() : 0.0f;
        const float h = js ? js->Horizontal() : 0.0f;
        const Vec3 input = vectorForward * v + vectorRight * h;
        const float theta = rotateControlBy * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(theta), s = std::sin(theta);
        direction = {input.x * c + input.z * s, 0, -input.x * s + input.z * c};
        // Standing still keeps the way the character faces.
        if (!(direction == Vec3::Zero())) transform().LookAt(transform().Position() + direction);
        if (isOnMatRV && !(js && js->IsPointerDown())) {
            isOnMatRV = false;
            if (Collider* mat = matRVCollider.Get())
                if (auto* station = mat->gameObject().GetComponent<MasterController>()) station->ShowMenu();
            matRVCollider.Reset();
        }
    }

    CheckAnimation(false);
    if (shouldUpdateMaxLocation) UpdateMaxLocation();

    if (isChasingThiefMode || isControlTakenAway) return;

    WorkInputMat(dt);
    if (isOnInputCashMat) PayCashMat(dt);
    if (isOnOutputCashMat) CollectCashMats();
    if (isOnOutputMat) WorkOutputMats(dt);
}

void PlayerHumanController::WorkInputMat(float dt) {
    if (!isOnInputMat) return;
    currentDropOffRateForInputMat += dt;
    if (currentMatInputInstance && currentDropOffRateForInputMat >= dropOffRate) {
        if (carryingCount > 0) DropOff();
        currentDropOffRateForInputMat = 0;
    }
}

MatController* PlayerHumanController::CashMatToPay() const {
    for (size_t i = matInputControllerList.size(); i-- > 0;)
        if (MatController* mat = matInputControllerList[i].Get(); mat && mat->IsRequestingCash) return mat;
    return nullptr;
}

void PlayerHumanController::PayCashMat(float dt) {
    currentCashDelayDropOff += dt;
    if (currentCashDelayDropOff >= cashDelayDropOff) {
        currentIncreaseDropAmountRate += dt;
        if (currentIncreaseDropAmountRate >= increaseDropAmountRate) {
            currentIncreaseDropAmountRate = 0;
            if (!shouldStopIncreaseDropAmount)
                currentDropCashAmount = CashMath::Saturate(static_cast<long long>(currentDropCashAmount) + theDropIncreaseAmount);
        }
        currentDropOffRateForCash += dt * cashDropOfffMultiplier;
        cashDropOfffMultiplier += dt * cashDropOffMultiplyOneSecondBy;
    }
    MatController* mat = CashMatToPay();
    if (mat && currentDropOffRateForCash >= cashDropOffRate && !mat->IsInputSlotFull && mat->IsRequestingCash) {
        HumanDroppingCash();
        currentDropOffRateForCash = 0;
    }
}

void PlayerHumanController::HumanDroppingCash() {
    MatController* mat = CashMatToPay();
    if (!mat) return;
    const int remaining = mat->RemainingAmountForCash();
    matRemainingAmountToPay = remaining;
    if (remaining > kPayOneByOne) {
        shouldStopIncreaseDropAmount = false;
    } else {
        shouldStopIncreaseDropAmount = true;
        currentDropCashAmount = 1;
    }
    if (remaining <= 0) return;
    if (cashAmount <= 0) {
        if (CharacterHudLink* hud = Hud()) hud->ShakingCash();
        return;
    }
    if (cashAmount < currentDropCashAmount) {
        currentDropCashAmount = cashAmount;
        shouldStopIncreaseDropAmount = true;
    }
    if (remaining < currentDropCashAmount) {
        currentDropCashAmount = remaining;
        shouldStopIncreaseDropAmount = true;
    }
    // A grown amount never takes the mat below its last 10 in one tick, so those are always paid singly.
    if (remaining > kPayOneByOne && currentDropCashAmount > remaining - kPayOneByOne) {
        currentDropCashAmount = remaining - kPayOneByOne;
        shouldStopIncreaseDropAmount = true;
    }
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
    const int amount = currentDropCashAmount;
    // Out of the wallet before the mat hears of it: the mat may complete inside the call.
    cashAmount = CashMath::AddToWallet(cashAmount, -static_cast<long long>(amount));
    mat->ReceiveCash(*coin, amount, true);
    PlayRandom(cashDropOffSFX, cashDropOffVolume);
    ShowCash();
}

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

void PlayerHumanController::StepOutOfMatCash() {
    if (CharacterHudLink* hud = Hud()) hud->StopShakingCash();
    shouldStopIncreaseDropAmount = false;
    currentIncreaseDropAmountRate = 0;
    currentDropCashAmount = 1;
    EventManager::TriggerScoreEvent("PlayerCash", cashAmount);
}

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
            return;
        }
        if (!mat->isCashOnly || isPickingUpCash) continue;
        isPickingUpCash = true;
        mat->GetCash(target, *this);
        isPickingUpCash = false;
    }
}

void PlayerHumanController::WorkOutputMats(float dt) {
    currentPickUpRateForOutputMat += dt;
    if (currentPickUpRateForOutputMat < pickupRate || carryingCount >= carryingLimit) return;
    const Vec3 here = transform().Position();
    for (size_t i = matOutputControllerList.size(); i-- > 0;) {
        MatOutputController* mat = matOutputControllerList[i].Get();
        if (!mat || Vec3::Distance(mat->transform().Position(), here) > kOutputMatReach) ForgetOutputMat(i);
    }
    for (const Handle<MatOutputController>& h : std::vector<Handle<MatOutputController>>(matOutputControllerList)) {
        MatOutputController* mat = h.Get();
        // Cash piles are collected as cash, never carried.
        if (!mat || mat->isCashOnly) continue;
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
    if (!IsInMapMode()) return;
    if (CharacterHudLink* hud = Hud()) hud->ShowMartMenu(other.gameObject());
    GameManager* gm = GameManager::instance.Get();
    if (CameraController* rig = gm ? gm->cameraInstance.Get() : nullptr) rig->FocusOnMart(other.transform());
}

void PlayerHumanController::ContactEnd(Collider& other) {
    if (other.gameObject().Layer() != kMapMarkerLayer) {
        Super::ContactEnd(other);
        return;
    }
    if (!IsInMapMode()) return;
    if (CharacterHudLink* hud = Hud()) hud->HideMartMenu();
}

void PlayerHumanController::OnOutputMatCash() {
    isOnOutputCashMat = true;
    cashAmountWhenSteppedInMatCashOutput = cashAmount;
}

void PlayerHumanController::StepOutOfMatCashOutput(bool shouldTriggerCheckMatActivate) {
    if (cashAmount > cashAmountWhenSteppedInMatCashOutput) {
        const long long gain = static_cast<long long>(cashAmount) - cashAmountWhenSteppedInMatCashOutput;
        GameSingleton::SubmitDesignEvent("Earn", "CashierDesk", std::to_string(gain));
        cashAmountWhenSteppedInMatCashOutput = cashAmount;
    }
    if (shouldTriggerCheckMatActivate) EventManager::TriggerScoreEvent("PlayerCash", cashAmount);
}

void PlayerHumanController::SteppedOnMatFillUp(MasterController& matFillUp) {
    matFillUp.StartCountingUp();
    matFillUp.SteppedOnMatFillUp();
}

void PlayerHumanController::SteppedOutFromMatFillUp(MasterController& matFillUp) {
    matFillUp.ResetCounter();
    matFillUp.SteppedAwayFromMatFillUp();
}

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
    if (couponObj.pickedUp) return;
    VibrateLight();
    PlayRandom(cashPickUpSFX, cashPickUpVolume);
    couponObj.gameObject().SetActive(true);
    GameObject* slot = cashSlotTransform.Get();
    couponObj.MoveInitialCashTo(slot ? slot->transform.Position() : transform().Position());
    couponAmount = CashMath::AddToWallet(couponAmount, 1);
    if (couponAmountZero) {
        EventManager::TriggerScoreEvent("PlayerCoupon", couponAmount);
        couponAmountZero = false;
    }
    ShowCoupons();
    StoreCoupons();
}

void PlayerHumanController::HumanPickUpInitialCash(MyObjectController& cashObj) {
    if (cashObj.pickedUp) return;
    VibrateLight();
    PlayRandom(cashPickUpSFX, cashPickUpVolume);
    cashObj.gameObject().SetActive(true);
    GameObject* slot = cashSlotTransform.Get();
    cashObj.MoveInitialCashTo(slot ? slot->transform.Position() : transform().Position());
    if (IsInMapMode()) {
        GameManager* gm = GameManager::instance.Get();
        ProgressManager* pm = Progress();
        const int cost = pm ? pm->GetCurrentMinimumMatActivateCost() : 0;
        mapCashAmount = CashMath::CeilTimesRatio(gm ? gm->mapEarningPercentage : 0.0f, cost);
        cashAmount = CashMath::AddToWallet(cashAmount, mapCashAmount);
        lifeTimeCashAmount = CashMath::AddToWallet(lifeTimeCashAmount, mapCashAmount);
    } else {
        cashAmount = CashMath::AddToWallet(cashAmount, 1);
        lifeTimeCashAmount = CashMath::AddToWallet(lifeTimeCashAmount, 1);
    }
    // Map coins are worth far more than a note; they are kept the same way, since nothing saves on quit.
    CancelInvoke("SaveGameForInitialCash");
    Invoke("SaveGameForInitialCash", kSaveInitialCashDelay);
    ShowCash();
}

void PlayerHumanController::SaveGameForInitialCash() {
    SavePlayerFileNow();
    EventManager::TriggerScoreEvent("PlayerCash", cashAmount);
}

// ================================================================ First steps and the trash-bin hint

void PlayerHumanController::CheckForFirstDropOff() {
    if (firstDropOff) return;
    firstDropOff = true;
    EventManager::TriggerEvent("FirstDropOff");
}

void PlayerHumanController::CheckForHumanPickUp() {
    if (!firstPickUp) {
        firstPickUp = true;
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
    haveTaughtTrashBin = true;
    Prefs::Instance().SetInt(kTrashBinPref, 1);
    Invoke("ShowHint", kShowHintDelay);
}

void PlayerHumanController::ShowHint() {
    ResetControlForMenu();
    if (CharacterHudLink* hud = Hud()) hud->ShowHintMenuScreen();
}

// ================================================================ Sounds and the MAX label

void PlayerHumanController::PlayRandom(const std::vector<AssetAddress>& clips, float volume) {
    if (clips.empty()) return;
    const int i = Random::Range(0, static_cast<int>(clips.size()));
    SoundManager::PlaySfxInArray(clips[static_cast<size_t>(i)], transform().Position(), volume);
}

void PlayerHumanController::PlayPickUpSFX() { PlayRandom(pickingUpSFXList, objectPickUpVolume); }

void PlayerHumanController::PlayDropOffSFX() { PlayRandom(droppingOffSFXList, objectDropOffVolume); }

void PlayerHumanController::UpdateMaxTransform() {
    if (GameObject* slot = maxSlotTransform.Get()) {
        Vec3 p = slot->transform.LocalPosition();
        p.y = static_cast<float>(carryingLimit) * 1.3f + 3.1f;
        slot->transform.SetLocalPosition(p);
    }
}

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

void PlayerHumanController::SetStackSlotHidden(bool hidden) {
    GameObject* slot = carryingSlotTransform.Get();
    if (!slot) return;
    Vec3 p = originalLocalPosForCarryingSlot;
    if (hidden) p.y = kHiddenStackY;
    slot->transform.SetLocalPosition(p);
}

// ================================================================ Wallet

void PlayerHumanController::ShowCash() {
    if (CharacterHudLink* hud = Hud()) hud->SetCashText(cashAmount);
}

void PlayerHumanController::ShowCoupons() {
    if (CharacterHudLink* hud = Hud()) hud->SetCouponText(couponAmount);
}

void PlayerHumanController::UpdateCashText() { ShowCash(); }

void PlayerHumanController::StoreCoupons() { Prefs::Instance().SetInt(kCouponPref, couponAmount); }

void PlayerHumanController::AddCash(int amount) {
    // A desk note is cash earned, so lifetime cash counts it as well.
    cashAmount = CashMath::AddToWallet(cashAmount, amount);
    if (amount > 0) lifeTimeCashAmount = CashMath::AddToWallet(lifeTimeCashAmount, amount);
    VibrateLight();
    PlayRandom(cashPickUpSFX, cashPickUpVolume);
    ShowCash();
}

void PlayerHumanController::HumanPickUpCash(MyObjectController& itemToPickUpObj, bool shouldDestroyAfterAnim) {
    if (itemToPickUpObj.pickedUp) return;
    cashAmount = CashMath::AddToWallet(cashAmount, 1);
    lifeTimeCashAmount = CashMath::AddToWallet(lifeTimeCashAmount, 1);
    VibrateLight();
    PlayRandom(cashPickUpSFX, cashPickUpVolume);
    GameObject* slot = cashSlotTransform.Get();
    itemToPickUpObj.MoveCashTo(slot ? slot->transform.Position() : transform().Position(), shouldDestroyAfterAnim);
    ShowCash();
}

void PlayerHumanController::HumanPickUpCashFromThief(MyObjectController& cash) { HumanPickUpCash(cash, true); }

void PlayerHumanController::CountUpCash(int from, int to, float delay) {
    cashCountUp_.Kill();
    CharacterHudLink* hud = Hud();
    if (!hud) return;
    Handle<Component> hub;
    if (GameManager* gm = GameManager::instance.Get()) hub = Handle<Component>::FromId(gm->canvasManagerInstance.Id());
    auto live = [hub]() -> CharacterHudLink* { return dynamic_cast<CharacterHudLink*>(hub.Get()); };
    cashCountUp_ = Tween::Count(from, to, kCountUpDuration,
                                [live](int value) {
                                    if (CharacterHudLink* h = live()) h->SetCashText(value);
                                })
                       ->SetDelay(delay)
                       ->SetTarget(*this)
                       ->OnStart([live] {
                           if (CharacterHudLink* h = live()) h->PulsatingCash();
                       })
                       ->OnComplete([live] {
                           if (CharacterHudLink* h = live()) h->StopPulsatingCash();
                       });
}

void PlayerHumanController::GiveExtraCash(int amount, float delay) {
    const int old = cashAmount;
    const long long gain = std::max(amount, 0);
    cashAmount = CashMath::AddToWallet(cashAmount, gain);
    lifeTimeCashAmount = CashMath::AddToWallet(lifeTimeCashAmount, gain);
    if (gain > 0) {
        if (CharacterHudLink* hud = Hud()) hud->ShowCashExplosion();
        CountUpCash(old, cashAmount, kBurstDelay);
    } else {
        CountUpCash(old, cashAmount, delay);
    }
    EventManager::TriggerScoreEvent("PlayerCash", cashAmount);
    SavePlayerFileNow();
}

void PlayerHumanController::GiveExtraCashImmediateSaveGame(int amount, float delay) {
    const int old = cashAmount;
    const long long gain = std::max(amount, 0);
    cashAmount = CashMath::AddToWallet(cashAmount, gain);
    if (gain > 0) {
        if (CharacterHudLink* hud = Hud()) hud->ShowCashExplosion();
        CountUpCash(old, cashAmount, kBurstDelay);
    } else {
        CountUpCash(old, cashAmount, delay);
    }
    SavePlayerFileNow();
}

void PlayerHumanController::GiveExtraCashNoAnim(int amount) {
    cashAmount = CashMath::AddToWallet(cashAmount, std::max(amount, 0));
    ShowCash();
    SavePlayerFileNow();
}

bool PlayerHumanController::ReduceCashImmediateSave(int amount) {
    if (amount < 0 || amount > cashAmount) {
        Log::Warning("PlayerHumanController: refused to spend " + std::to_string(amount) + " cash of " +
                     std::to_string(cashAmount));
        return false;
    }
    cashAmount -= amount;
    ShowCash();
    SavePlayerFileNow();
    return true;
}

void PlayerHumanController::GiveExtraCoupon(int amount, float delay) {
    const int old = couponAmount;
    couponAmount = CashMath::AddToWallet(couponAmount, std::max(amount, 0));
    CharacterHudLink* hud = Hud();
    if (hud) hud->ShowCouponCounter();
    couponCountUp_.Kill();
    if (hud) {
        Handle<Component> hub;
        if (GameManager* gm = GameManager::instance.Get()) hub = Handle<Component>::FromId(gm->canvasManagerInstance.Id());
        auto live = [hub]() -> CharacterHudLink* { return dynamic_cast<CharacterHudLink*>(hub.Get()); };
        Handle<PlayerHumanController> self(this);
        couponCountUp_ = Tween::Count(old, couponAmount, kCountUpDuration,
                                      [live](int value) {
                                          if (CharacterHudLink* h = live()) h->SetCouponText(value);
                                      })
                             ->SetDelay(delay)
                             ->SetTarget(*this)
                             ->OnStart([live, self] {
                                 if (CharacterHudLink* h = live()) h->ShowCouponExplosion();
                                 if (PlayerHumanController* p = self.Get())
                                     p->Invoke("PulsatingCouponWithDelay", kBurstDelay);
                             })
                             ->OnComplete([live] {
                                 if (CharacterHudLink* h = live()) h->StopPulsatingCoupon();
                             });
    }
    if (amount > 0 && couponAmountZero) {
        EventManager::TriggerScoreEvent("PlayerCoupon", couponAmount);
        couponAmountZero = false;
    }
    StoreCoupons();
}

void PlayerHumanController::PulsatingCouponWithDelay() {
    if (CharacterHudLink* hud = Hud()) hud->PulsatingCoupon();
}

bool PlayerHumanController::ReduceCouponImmediateSave(int amount, std::string_view usage) {
    if (amount < 0 || amount > couponAmount) {
        Log::Warning("PlayerHumanController: refused to spend " + std::to_string(amount) + " coupons of " +
                     std::to_string(couponAmount));
        return false;
    }
    couponAmount -= amount;
    ShowCoupons();
    if (couponAmount <= 0 && !couponAmountZero) {
        EventManager::TriggerScoreEvent("PlayerCoupon", couponAmount);
        couponAmountZero = true;
    }
    GameSingleton::SubmitDesignEvent("CouponSpend", usage, std::to_string(amount), std::to_string(couponAmount));
    StoreCoupons();
    return true;
}

void PlayerHumanController::RefundCoffee(int amount) {
    if (hasCoffeeBeenRefunded) return;
    hasCoffeeBeenRefunded = true;
    GiveExtraCash(amount, 0);
}

// ================================================================ Levels

int PlayerHumanController::PlayerCarryLimitFor(int level) {
    const int base = BaseCarryLimitFor(level);
    return base < 0 ? -1 : base + 30;
}

void PlayerHumanController::CheckPlayerUpgrade() {
    if (const int limit = PlayerCarryLimitFor(currentStackLevel); limit >= 0) carryingLimit = limit;
    UpdateWorkerSpeed();
    UpdateMaxTransform();
    CheckOnMax();
    SynchroniseSpeedAnimation();
}

int PlayerHumanController::CalculateStackUpgradePrice() {
    if (currentStackLevel < 0 || currentStackLevel > 3 || static_cast<size_t>(currentStackLevel) >= stackUpgradePrice.size())
        return kNoUpgradeLeft;
    return stackUpgradePrice[static_cast<size_t>(currentStackLevel)];
}

int PlayerHumanController::GetWorkerRankRequirement(UpgradeType upgradeType) {
    if (currentStackLevel < 0 || static_cast<size_t>(currentStackLevel) >= rankRequirementForUpgrade.size()) return 0;
    return rankRequirementForUpgrade[static_cast<size_t>(currentStackLevel)];
}

bool PlayerHumanController::AbleToUpgradeBasedOnRank(UpgradeType upgradeType) {
    return static_cast<long long>(playerLevelXP) + 1 >= GetWorkerRankRequirement(upgradeType);
}

void PlayerHumanController::UpgradeCarryingLimit() {
    Super::UpgradeCarryingLimit();
    if (enableTriggerEvent) {
        EventManager::TriggerEvent(triggerEventName);
        if (CharacterHudLink* hud = Hud()) hud->StopAnimatingUpgradeButton();
    }
    SavePlayerFileNow();
}

// ================================================================ Record

void PlayerHumanController::SetHighestExtraCash(int inputExtraCash) {
    highestExtraCash = std::max(highestExtraCash, inputExtraCash);
}

void PlayerHumanController::IncreaseNumberOfProgressLevel(int amount) {
    numberOfProgressedLevel = CashMath::Saturate(static_cast<long long>(numberOfProgressedLevel) + amount);
    int* completion = CompletionOf(currentSceneType);
    if (!completion) {
        SaveData();
        return;
    }
    *completion = CashMath::Saturate(static_cast<long long>(*completion) + amount);
    // floor(rate x 100) in whole numbers: a float rate of 29/100 would floor to 28.
    const int* total = TotalOf(currentSceneType);
    const long long percent =
        total && *total > 0 ? std::clamp<long long>(100LL * std::max(*completion, 0) / *total, 0, 100) : (*completion > 0 ? 100 : 0);
    GameSingleton::SubmitDesignEvent("MartCompletion", std::to_string(percent), std::to_string(couponAmount));
    SaveData();
}

void PlayerHumanController::UpdateCompletionRate(int total, int progress) {
    currentSceneType = static_cast<MySceneType>(SceneIndex());
    if (int* t = TotalOf(currentSceneType)) *t = total;
    if (int* c = CompletionOf(currentSceneType)) *c = progress;
    SaveData();
}

int PlayerHumanController::GetCompletion(MySceneType sceneType) const {
    const int* c = CompletionOf(sceneType);
    return c ? *c : 0;
}

float PlayerHumanController::GetCompletionRate(MySceneType sceneType) const {
    const int* c = CompletionOf(sceneType);
    const int* t = TotalOf(sceneType);
    if (!c || !t) return 0;
    // A mart whose table has no steps counts as done once anything was made in it.
    if (*t <= 0) return *c > 0 ? 1.0f : 0.0f;
    return std::min(static_cast<float>(static_cast<double>(*c) / *t), 1.0f);
}

int PlayerHumanController::GetMaxIdleIncome(MySceneType sceneType) const {
    const int n = MartNumber(sceneType);
    if (n == 0 || static_cast<size_t>(n) > martMaxIdleIncomeList.size()) return 0;
    return martMaxIdleIncomeList[static_cast<size_t>(n - 1)];
}

int PlayerHumanController::GetCurrentSceneMaxIdleIncome() const {
    const auto scene = static_cast<MySceneType>(SceneIndex());
    if (IsSeasonal(scene)) return 1000;
    return GetMaxIdleIncome(scene);
}

bool PlayerHumanController::HasUnlocked(MySceneType inputSceneType) const {
    const int n = MartNumber(inputSceneType);
    if (n == 1) return true;
    const bool* flag = VanFlag(n - 1);
    return flag && *flag;
}

bool PlayerHumanController::HasUnlockedPreviousMart(MySceneType inputSceneType) const {
    const int n = MartNumber(inputSceneType);
    if (n == 1 || n == 2) return true;
    const bool* flag = VanFlag(n - 2);
    return flag && *flag;
}

void PlayerHumanController::UnlockVan() {
    const auto scene = static_cast<MySceneType>(SceneIndex());
    if (bool* flag = VanFlag(MartNumber(scene))) *flag = true;
    if (scene == MySceneType::Store1) {
        if (!GameSingleton::ShouldSendNotification()) GameSingleton::ShouldStartSendingNotification();
        if (CharacterHudLink* hud = Hud()) hud->UnlockEvent();
    }
    SaveData();
}

void PlayerHumanController::UnlockAllMarts() {
    for (int n = 1; n <= 13; ++n) *VanFlag(n) = true;
    SaveData();
}

void PlayerHumanController::UpdateHighestExtraCashCap() {
    int k = 0;
    for (int n = 12; n >= 1; --n)
        if (*VanFlag(n)) {
            k = n;
            break;
        }
    highestExtraCashCap = static_cast<size_t>(k) < martMaxIdleIncomeList.size() ? martMaxIdleIncomeList[static_cast<size_t>(k)] : 0;
}

int PlayerHumanController::GetHighestExtraCashWithCap() const { return std::min(highestExtraCash, highestExtraCashCap); }

// ================================================================ Saving

void PlayerHumanController::LoadData() {
    saveKeyName = gameObject().Name();
    EventManager::StartListening("StartSavingPlayerFile", this, &PlayerHumanController::SaveData);
    SaveStore& store = SaveStore::Instance();
    if (store.KeyExists(kPlayerFile, saveKeyName)) {
        PlayerRecordView view{*this};
        (void)ProgressManager::LoadRecord(kPlayerFile, saveKeyName, view);
    }
    // Nothing in a wallet or a level count is ever below zero; a record that says so is repaired here.
    cashAmount = std::max(cashAmount, 0);
    lifeTimeCashAmount = std::max(lifeTimeCashAmount, 0);
    couponAmount = std::max(couponAmount, 0);
    currentStackLevel = std::max(currentStackLevel, 0);
    currentSpeedLevel = std::max(currentSpeedLevel, 0);
}

void PlayerHumanController::SaveData() {
    if (saveKeyName.empty()) return;
    PlayerRecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(kPlayerFile, saveKeyName, view); !saved) Log::Error(saved.message);
}

void PlayerHumanController::SavePlayerFileNow() {
    SaveData();
    if (ProgressManager* pm = Progress()) pm->SavePlayerGame(false);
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
    if (controlHeldForGood_) return;
    isControlTakenAway = false;
    controlReturnAt_ = 0;
}

void PlayerHumanController::FreezePlayer() { direction = Vec3::Zero(); }

void PlayerHumanController::ResetControlForAds() {
    direction = Vec3::Zero();
    if (JoystickInput* js = Stick()) js->ResetControl();
}

void PlayerHumanController::ResetControlForMenu() {
    if (JoystickInput* js = Stick()) js->ResetControlForMenu();
}

float PlayerHumanController::GetDirectionMagnitude() const { return Vec3::Dot(direction, direction); }

// ================================================================ Joystick

void PlayerHumanController::UpdateJoystickPreference() {
    if (JoystickInput* js = Stick()) js->SetShown(false);
    fixedJoystick = !fixedJoystick;
    if (CharacterHudLink* hud = Hud()) TakeJoystick(fixedJoystick ? hud->GetFixedJoystick() : hud->GetDynamicJoystick());
    Prefs::Instance().SetInt(kFixedJoystickPref, fixedJoystick ? 1 : 0);
    if (JoystickInput* js = Stick()) js->SetShown(true);
}

// ================================================================ Map mode

bool PlayerHumanController::IsInMapMode() const {
    const GameObject* body = stickmanObj.Get();
    return body && !body->ActiveSelf();
}

void PlayerHumanController::ShowBody(bool body) {
    if (GameObject* b = stickmanObj.Get()) b->SetActive(body);
    if (GameObject* van = vanCarObj.Get()) van->SetActive(!body);
}

void PlayerHumanController::GoIntoMapMode(Vec3 position) {
    lastPlayPos = transform().LocalPosition();
    ShowBody(false);
    NavMeshAgent* agent = navMeshAgent.Get();
    if (agent) agent->SetEnabled(false);
    transform().SetPosition(position);
    if (agent) agent->SetEnabled(true);
    joystickTutorialOn = true;
    SetStackSlotHidden(true);
    CheckOnMax();
}

void PlayerHumanController::GoIntoPlayMode() {
    NavMeshAgent* agent = navMeshAgent.Get();
    if (agent) agent->SetEnabled(false);
    transform().SetLocalPosition(lastPlayPos);
    if (agent) agent->SetEnabled(true);
    ShowBody(true);
    CheckOnMax();
    CheckAnimation(true);
    SetStackSlotHidden(false);
}

void PlayerHumanController::GoToMart3D(Transform& inputMart) {
    GameObject* van = vanCarObj.Get();
    if (van) Tween::KillTweensOf(van->transform);
    if (ParticleSystem* smoke = vanSmokePS.Get()) {
        smoke->Clear();
        smoke->Stop();
    }
    Handle<PlayerHumanController> self(this);
    Handle<GameObject> martObject(&inputMart.gameObject());
    auto arrive = [self, martObject] {
        PlayerHumanController* p = self.Get();
        GameObject* mart = martObject.Get();
        if (!p || !mart) return;
        NavMeshAgent* agent = p->navMeshAgent.Get();
        if (agent) agent->SetEnabled(false);
        p->transform().SetPosition(mart->transform.Position());
        GameObject* v = p->vanCarObj.Get();
        auto drive = [self] {
            PlayerHumanController* q = self.Get();
            if (!q) return;
            if (NavMeshAgent* a = q->navMeshAgent.Get()) a->SetEnabled(true);
            if (ParticleSystem* smoke = q->vanSmokePS.Get()) smoke->Play();
        };
        if (v) Tween::Scale(v->transform, vectorOne, kVanGrowDuration)->SetEase(Ease::OutBack)->OnComplete(drive);
        else drive();
    };
    if (van) Tween::Scale(van->transform, Vec3::Zero(), kVanShrinkDuration)->OnComplete(arrive);
    else arrive();
}

// ================================================================ Thief chase

void PlayerHumanController::RunningWithNetToCatchThief() {
    GameManager* gm = GameManager::instance.Get();
    auto* source = gm ? LinkOf<ThiefSourceLink>(gm->customerManagerInstance) : nullptr;
    Transform* thief = source ? source->CurrentThief() : nullptr;
    if (auto* radar = dynamic_cast<RadarLink*>(thiefRadarInstance.Get()); radar && thief) radar->StartTracking(*thief);
    ShowObjectOf(thiefRadarInstance, true);
    isChasingThiefMode = true;
    Handle<PlayerHumanController> self(this);
    auto netOut = [self] {
        if (PlayerHumanController* p = self.Get()) {
            p->SetStackSlotHidden(true);
            p->CheckOnMax();
        }
    };
    if (GameObject* net = netTransform.Get()) {
        Tween::KillTweensOf(net->transform);
        Tween::Scale(net->transform, vectorOne, kNetDuration)->SetEase(Ease::OutBack)->OnComplete(netOut);
    } else {
        netOut();
    }
    if (Animator* a = animator.Get()) a->SetTrigger(kRunningNetTrigger);
    if (GameObject* ring = dottedIndicatorObj.Get()) ring->SetActive(true);
}

void PlayerHumanController::CaughtThief(Transform& thiefTransform) {
    if (Animator* a = animator.Get()) a->SetTrigger(kCatchThiefTrigger);
    TakeAwayControlFor(freezeThiefCaughtDuration);
    FreezePlayer();
    Invoke("TurnOffChasingThiefMode", freezeThiefCaughtDuration);
    const Vec3 here = transform().Position();
    const Vec3 thief = thiefTransform.Position();
    const Vec3 onFloor{thief.x, here.y, thief.z};
    const Vec3 toThief = onFloor - here;
    if (!(toThief == Vec3::Zero())) transform().LookAt(onFloor);
    const float distance = toThief.Length();
    const Vec3 stop = distance > 0 ? here + toThief * ((distance - distanceToThief) / distance) : here;
    Tween::Move(transform(), stop, kCatchMoveDuration);
}

void PlayerHumanController::TurnOffChasingThiefMode() {
    ShowObjectOf(thiefRadarInstance, false);
    Handle<PlayerHumanController> self(this);
    auto netAway = [self] {
        PlayerHumanController* p = self.Get();
        if (!p) return;
        if (GameObject* ring = p->dottedIndicatorObj.Get()) ring->SetActive(false);
        p->isChasingThiefMode = false;
        p->direction = Vec3::Zero();
        p->CheckOnMax();
        p->CheckAnimation(true);
        p->SetStackSlotHidden(false);
    };
    if (GameObject* net = netTransform.Get()) {
        Tween::KillTweensOf(net->transform);
        Tween::Scale(net->transform, Vec3::Zero(), kNetDuration)->OnComplete(netAway);
    } else {
        netAway();
    }
}

// ================================================================ Tutorial hooks

namespace {
bool TutorialGroup() {
    const ABTutorial ab = MyVantor::ABTutorialType;
    return ab == ABTutorial::TutorialWithArrow || ab == ABTutorial::TutorialWithNoArrow || ab == ABTutorial::TutorialTBA;
}
}  // namespace

void PlayerHumanController::SetTriggerWhenCompleted(std::string_view inputListener) {
    enableTriggerEvent = true;
    triggerEventName = std::string(inputListener);
    if (MyVantor::ABTutorialType != ABTutorial::TutorialWithNoArrow)
        if (CharacterHudLink* hud = Hud()) hud->ShowUpgradeButtonAndArrow(true);
}

void PlayerHumanController::DeactivateTrigger() { enableTriggerEvent = false; }

void PlayerHumanController::SetFocusArrow(Transform& focusTransform) {
    if (!TutorialGroup()) return;
    if (auto* radar = dynamic_cast<RadarLink*>(objectiveRadarInstance.Get())) radar->StartTracking(focusTransform);
    ShowObjectOf(objectiveRadarInstance, true);
}

void PlayerHumanController::DeactivateRadar() {
    if (!TutorialGroup()) return;
    ShowObjectOf(objectiveRadarInstance, false);
}

// ================================================================ Hats and skins

void PlayerHumanController::UpdateHatPreference(bool shouldUpdateCash) {
    GameObject* mesh = hatMesh.Get();
    if (auto* hats = Engine::Current().FindFirstObjectOfType<HatPreferenceLink>(true); hats && mesh)
        hats->AssignHatPreference(*mesh);
    if (shouldUpdateCash) ShowCash();
}

void PlayerHumanController::UpdateSkinPreference(bool shouldUpdateCash) {
    GameObject* mesh = skinnedMesh.Get();
    if (auto* skins = Engine::Current().FindFirstObjectOfType<SkinPreferenceLink>(true); skins && mesh)
        skins->AssignSkinPreference(*mesh);
    if (shouldUpdateCash) ShowCash();
}

// ================================================================ Leaving the mart

void PlayerHumanController::DisappearForNextMart() {
    hasUnlockedVan = true;
    SavePlayerFileNow();
    if (GameObject* label = maxTransform.Get()) label->SetActive(false);
    // Taken away with no end: a freeze pending from before must not hand control back during the exit.
    controlHeldForGood_ = true;
    CancelInvoke("TurnOnControl");
    isControlTakenAway = true;
    controlReturnAt_ = std::numeric_limits<double>::infinity();
    direction = Vec3::Zero();
    Handle<PlayerHumanController> self(this);
    Tween::Scale(transform(), Vec3::Zero(), kDisappearDuration)->SetEase(Ease::OutBack)->OnComplete([self] {
        if (PlayerHumanController* p = self.Get()) p->PlaySmokePuff();
    });
}

void PlayerHumanController::PlaySmokePuff() {
    GameManager* gm = GameManager::instance.Get();
    ParticleSystem* puff = gm ? gm->GetPooledParticleSystem(Particletype::Big) : nullptr;
    if (!puff) return;
    puff->transform().SetPosition(transform().Position());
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
