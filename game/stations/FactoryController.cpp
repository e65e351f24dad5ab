/*
 * Loads a station's record, checks its set-up, then opens, restocks, boosts and upgrades it for
 * the kinds built on this base. Awake must load and clamp the levels before the cycle length is
 * worked out, and Start must set the mat's limit before goods are put back. Speed level and
 * booster meet in SetCycleLength, which divides the kept original length by both, so callers
 * change their own state first and call it afterwards. Later steps such as ActivateMat and
 * RestoreSpeed go through Invoke by name, and managers are looked up on use and skipped when
 * absent.
 */
#include "game/stations/FactoryController.h"

#include "game/hud/CanvasManager.h"

#include <algorithm>
#include <climits>

#include "game/goods/MyObjectController.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/CameraController.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/GoodField.h"
#include "game/stations/MatOutputController.h"
#include "game/stations/SlotController.h"
#include "platform/core/Log.h"
#include "platform/motion/Animation.h"
#include "platform/motion/Tween.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(FactoryController)

namespace {
constexpr float kPadPulse = 1.15f;
constexpr float kPadPulseDuration = 0.1f;
constexpr float kUpgradeEffectDelay = 1.0f;
constexpr float kBoosterFromHud = 2.0f;
constexpr float kPopInDuration = 0.25f;

// Needs both the station's own flag and one of the three listed variants; in any other variant the
// flag has no effect.
bool ArrowSuppressedByTutorial(bool dontShowArrowInAB) {
    const ABTutorial t = MyVantor::ABTutorialType;
    return dontShowArrowInAB && (t == ABTutorial::TutorialWithArrow || t == ABTutorial::TutorialWithNoArrow ||
                                 t == ABTutorial::TutorialTBA);
}

// ceil(b x tenths / 10) in whole units, saturated: the price of a level is exact for every base price.
int CeilTenths(int basePrice, int tenths) {
    // Widened before multiplying so a large price cannot overflow int; a negative price counts as
    // 0.
    const long long product = static_cast<long long>(std::max(basePrice, 0)) * tenths;
    // Adding 9 before the whole division rounds up: 7 x 16 = 112, 112 + 9 = 121, giving 12 for
    // 11.2, while an exact 160 stays 16.
    const long long price = (product + 9) / 10;
    return static_cast<int>(std::min<long long>(price, INT_MAX));
}
}  // namespace

void FactoryController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("currentInputAndOutputLimit", currentInputAndOutputLimit);
    v("factoryType", factoryType);
    v("modelTransformList", modelTransformList);
    v("particleTypeList", particleTypeList);
    v("desiredProductionLength", desiredProductionLength);
    v("factoryOutputSlot", factoryOutputSlot);
    v("factoryMatTransform", factoryMatTransform);
    GoodField(v, "outputObjectTypeToProduce", outputObjectTypeToProduce);
    v("boostedPS", boostedPS);
    v("workerSlot", workerSlot);
    v("inputWorkerSlot", inputWorkerSlot);
    v("showArrowOnce", showArrowOnce);
    v("dontShowArrowInAB", dontShowArrowInAB);
    v("arrowSlot", arrowSlot);
    v("speedAnim", speedAnim);
}

void FactoryController::RegisterMethods(MethodTable& t) {
    // The names must match the strings given to Invoke further down. ActivateMat is virtual, so
    // the pointer bound here still reaches a subclass's override.
    t.Bind("ActivateMat", &FactoryController::ActivateMat);
    t.Bind("RestoreSpeed", &FactoryController::RestoreSpeed);
    t.Bind("PlayConfetti", &FactoryController::PlayConfetti);
    t.Bind("PlayUpgradeSFX", &FactoryController::PlayUpgradeSFX);
}

// ---------------------------------------------------------------- Creation and start

void FactoryController::GoodField(FieldVisitor& v, const char* name, MyObjectType& good) {
    // The text store is keyed by the field's name, and GoodProblem looks it up under the same key,
    // so both calls must spell the field alike.
    VisitGoodByName(v, name, good, unknownGoodNames_[name]);
}

std::string FactoryController::GoodProblem(const char* name) const {
    auto it = unknownGoodNames_.find(name);
    if (it == unknownGoodNames_.end() || it->second.empty()) return "names no good";
    return "names the unknown good \"" + it->second + "\"";
}

// Goes through all the checks before returning, so one start logs every problem of the station. It
// reads matOutputInstance and therefore has to run after Awake has looked the mat up.
bool FactoryController::ValidateSetUp() {
    const std::string who = std::string(TypeName()) + " \"" + gameObject().Name() + "\": ";
    bool ok = true;
    if (outputObjectTypeToProduce == MyObjectType::NumberOfTypes) {
        Log::Error(who + "outputObjectTypeToProduce " + GoodProblem("outputObjectTypeToProduce"));
        ok = false;
    }
    // Written as a negated comparison so that NaN fails too; a plain "<= 0" would let it through.
    if (!(desiredProductionLength > 0)) {
        Log::Error(who + "desiredProductionLength must be above 0 s, not " + std::to_string(desiredProductionLength));
        ok = false;
    }
    if (!matOutputInstance) {
        Log::Error(who + "no MatOutputController among its children");
        ok = false;
    } else if (matOutputInstance->GetComponentsInChildren<SlotOutputController>().empty()) {
        // The mat numbers its places only when it is created, after this check.
        Log::Error(who + "its output mat has no output places");
        ok = false;
    }
    return ok;
}

void FactoryController::Awake() {
    saveKeyName = GameManager::GetSaveKeyName(gameObject().Name());
    saveFileName = GameManager::GetFileSaveName();
    // The save key and file name are set first, so an override of LoadData can rely on them.
    LoadData();
    // A record from an older or damaged file may hold levels the game never reaches.
    currentFactoryLevel = std::clamp(currentFactoryLevel, 0, kMaxStackLevel);
    currentFactorySpeedLevel = std::clamp(currentFactorySpeedLevel, 0, kMaxSpeedLevel);

    MyAnimator = Handle<Animator>(GetComponent<Animator>());
    matOutputInstance = Handle<MatOutputController>(GetComponentInChildren<MatOutputController>(true));
    OnExtraAwake();

    // Kept before the first SetCycleLength, which overwrites desiredProductionLength. Coming after
    // OnExtraAwake, it also takes in a length that a subclass changes there.
    OriginalDesiredProductionLength = desiredProductionLength;
    OriginalProductionSpeed = speedAnim > 0 ? speedAnim : 1.0f;
    UpdateAnimatorAndProductionSpeed();

    // The length tested is already divided by the speed multiplier, which is at least 1, so a zero
    // or negative editor value still fails here.
    if (!ValidateSetUp()) {
        // The mart goes on without this station.
        leftOut_ = true;
        Log::Error(std::string(TypeName()) + " \"" + gameObject().Name() + "\" is left out of the mart");
        Destroy(&gameObject());
        return;
    }

    if (showArrowOnce && !ArrowSuppressedByTutorial(dontShowArrowInAB))
        EventManager::StartListening("FirstPickUp", this, &FactoryController::TurnOffArrow);
}

void FactoryController::Start() {
    // Start can still come for a station that Awake has already given up, and such a station may
    // lack the mat or good the steps below count on.
    if (leftOut_) return;
    UpdateInputAndOutputUI(false);
    ExtraActionOnStart();
    if (isUnlocked) CheckOnProductionOutputWhenStart();
    else DeactivateEverything();
    // The skip flags come last, so an override sees the amount of goods really restored.
    UpdateDropOffWorkerShouldSkip();
    UpdatePickUpWorkerShouldSkip();
}

void FactoryController::DeactivateEverything() {
    DeactivateMat();
    for (const Handle<GameObject>& model : modelTransformList)
        if (GameObject* m = model.Get()) m->SetActive(false);
}

// ---------------------------------------------------------------- Unlock

void FactoryController::UnlockAndPopModels() {
    // Both flags are set before any model shows, so the registration and save that follow in
    // ActivateObject see an unlocked station.
    isUnlocked = true;
    masterIsUnlocked = true;
    PlayUnlockSFX();
    const size_t n = modelTransformList.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* model = modelTransformList[i].Get();
        if (!model) continue;
        model->SetActive(true);
        // A particle list shorter than the model list is allowed: the models past its end pop in
        // without a burst.
        const Particletype kind = i < particleTypeList.size() ? particleTypeList[i] : Particletype::None;
        PopIn(*model, kind, static_cast<float>(i) * kModelPopInterval);
    }
    if (particleTypeList.empty() && n > 0) PlaySmokePuff();
    // The mat waits for the whole row. With 3 models the pops start at 0, 0.3 and 0.6 s, the last
    // ends at 0.85 s, and the mat follows at 0.9 s.
    if (n > 0) Invoke("ActivateMat", static_cast<float>(n) * kModelPopInterval);
    else ActivateMat();
}

void FactoryController::PopIn(GameObject& model, Particletype kind, float delay) {
    Transform& t = model.transform;
    // Read before the scale is zeroed below, since it is the size the tween grows back to.
    const Vec3 restScale = t.LocalScale();
    Tween::KillTweensOf(t);
    t.SetLocalScale(Vec3::Zero());
    // The callback runs after the delay, when the model may be gone, so it holds a handle and
    // checks it instead of keeping the reference.
    Handle<GameObject> modelHandle(&model);
    Tween::Scale(t, restScale, kPopInDuration)->SetDelay(delay)->SetEase(Ease::OutBack)->OnStart([modelHandle, kind] {
        GameManager* gm = GameManager::instance.Get();
        GameObject* m = modelHandle.Get();
        if (kind == Particletype::None || !gm || !m) return;
        if (ParticleSystem* ps = gm->GetPooledParticleSystem(kind)) {
            // A pooled system may still carry particles from its last use; clearing them keeps
            // these from jumping to the new position.
            ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
            ps->transform().SetPosition(m->transform.Position());
            ps->Play();
        }
    });
}

// Neither parameter is used here. The boost check follows the unlock so that a station opened in
// the middle of a booster joins it for the remaining time.
void FactoryController::ActivateObject(GameObject* theActivator, float anyDelay) {
    UnlockAndPopModels();
    CheckIfCurrentlyBoosted();
    if (ProgressManager* pm = GameManager::instance ? GameManager::instance->progressManagerInstance.Get() : nullptr)
        pm->RegisterFactoryUnlock(*this);
    SaveData();
}

// ---------------------------------------------------------------- Saving

void FactoryController::SubmitDataToPM() {
    if (ProgressManager* pm = GameManager::instance ? GameManager::instance->progressManagerInstance.Get() : nullptr)
        pm->FactoryAmount(currentOutputAmount, factoryIndex);
}

// ---------------------------------------------------------------- Worker queries

Transform& FactoryController::GetOutputWorkerSlot() {
    if (GameObject* slot = workerSlot.Get()) return slot->transform;
    return transform();
}

// Falls back in two steps: the delivery slot, then the collecting slot, then the station's own
// transform, so a worker gets a place to go even with no slot set.
Transform& FactoryController::GetInputWorkerSlot() {
    if (GameObject* slot = inputWorkerSlot.Get()) return slot->transform;
    return GetOutputWorkerSlot();
}

Transform& FactoryController::GetWorkerSlot() { return GetOutputWorkerSlot(); }

MatOutputController* FactoryController::GetMatOutput() const { return matOutputInstance.Get(); }

// Asks the mat itself and not currentOutputAmount; without a mat the answer is 0.
int FactoryController::GetOutputAmount() const {
    const MatOutputController* mat = matOutputInstance.Get();
    return mat ? mat->GetOutputAmount() : 0;
}

// ---------------------------------------------------------------- Limits, levels and prices

void FactoryController::UpdateInputAndOutputUI(bool /*shouldAnimateForUpgrade*/) {
    if (MatOutputController* mat = matOutputInstance.Get()) mat->UpdateOutputLimit(currentInputAndOutputLimit);
}

float FactoryController::SpeedMultiplierFor(int speedLevel) {
    switch (speedLevel) {
        case 1: return 1.2f;
        case 2: return 1.4f;
        case 3: return 1.6f;
        case 4: return 1.8f;
        default: return 1.0f;
    }
}

// Starts from the original length each time, so repeated calls do not compound. With 6 s, speed
// level 2 and a booster of 2 it gives 6 / (1.4 x 2), about 2.14 s.
void FactoryController::SetCycleLength() {
    desiredProductionLength = OriginalDesiredProductionLength / (FactoryProductionSpeedUpgrade * BoostFactor());
}

void FactoryController::UpdateAnimatorAndProductionSpeed() {
    // The multiplier is refreshed first because both calls below read it.
    FactoryProductionSpeedUpgrade = SpeedMultiplierFor(currentFactorySpeedLevel);
    UpdateAnimationSpeed();
    SetCycleLength();
}

void FactoryController::UpdateAnimationSpeed() {
    if (Animator* animator = MyAnimator.Get()) animator->speed = FactoryProductionSpeedUpgrade * OriginalProductionSpeed;
}

// For a base price of 105, level 0 costs 168 and level 1 costs 231. The level passed is the
// current one, so the result is the price of the next.
int FactoryController::StackUpgradePriceFor(int basePrice, int stackLevel) {
    switch (stackLevel) {
        case 0: return CeilTenths(basePrice, 16);
        case 1: return CeilTenths(basePrice, 22);
        default: return kNoUpgradeLeft;
    }
}

// For a base price of 55 the four steps cost 99, 116, 132 and 165; 115.5 is rounded up to 116.
int FactoryController::SpeedUpgradePriceFor(int basePrice, int speedLevel) {
    switch (speedLevel) {
        case 0: return CeilTenths(basePrice, 18);
        case 1: return CeilTenths(basePrice, 21);
        case 2: return CeilTenths(basePrice, 24);
        case 3: return CeilTenths(basePrice, 30);
        default: return kNoUpgradeLeft;
    }
}

namespace {
// Shared by both upgrades. The player and the camera are looked up separately, so one being absent
// does not stop the other.
void HighlightAndProgress(FactoryController& factory) {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    if (PlayerHumanController* player = gm->playerHumanInstance.Get()) player->IncreaseNumberOfProgressLevel(1);
    if (CameraController* camera = gm->cameraInstance.Get()) camera->ImmediateHighlightAfterUpgradeFor(factory.transform());
}

void SaveStationFileNow() {
    GameManager* gm = GameManager::instance.Get();
    if (ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr) pm->SaveSceneGame();
}
}  // namespace

// The base raises only the level and leaves currentInputAndOutputLimit alone, so a kind whose
// limit follows the level has to set it in its override.
void FactoryController::UpgradeFactory() {
    ++currentFactoryLevel;
    HighlightAndProgress(*this);
    Invoke("PlayConfetti", kUpgradeEffectDelay);
    Invoke("PlayUpgradeSFX", kUpgradeEffectDelay);
    // The record is updated before the file is written; the other way round the file would miss
    // the new level.
    SaveData();
    SaveStationFileNow();
}

void FactoryController::UpgradeSpeedFactory() {
    ++currentFactorySpeedLevel;
    HighlightAndProgress(*this);
    Invoke("PlayConfetti", kUpgradeEffectDelay);
    Invoke("PlayUpgradeSFX", kUpgradeEffectDelay);
    // Has to follow the increment, since the multiplier comes from the new level. During a booster
    // of 2, a 12 s original going from level 1 to 2 drops from 5 s to about 4.29 s.
    UpdateAnimatorAndProductionSpeed();
    SaveData();
    SaveStationFileNow();
}

// ---------------------------------------------------------------- Booster

void FactoryController::SpeedUpFactoryBy(float amount, float duration) {
    // Ignoring a second call also keeps a single RestoreSpeed pending, so the first booster is
    // neither extended nor cut short.
    if (isBoosted) return;
    isBoosted = true;
    if (ParticleSystem* ps = boostedPS.Get()) ps->Play();
    boostedSpeed = amount;
    UpdateAnimationSpeed();
    SetCycleLength();
    Invoke("RestoreSpeed", duration);
}

void FactoryController::RestoreSpeed() {
    if (ParticleSystem* ps = boostedPS.Get()) ps->Stop();
    UpdateAnimationSpeed();
    boostedSpeed = 1;
    // Cleared before SetCycleLength, which would otherwise keep the boosted length.
    isBoosted = false;
    SetCycleLength();
}

void FactoryController::CheckIfCurrentlyBoosted() {
    GameManager* gm = GameManager::instance.Get();
    const CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr;
    if (!hud) return;
    const float left = hud->GetMachineBoosterTimer();
    if (left > 0) SpeedUpFactoryBy(kBoosterFromHud, left);
}

// ---------------------------------------------------------------- Goods

Transform& FactoryController::OutputSlotTransform() {
    if (GameObject* slot = factoryOutputSlot.Get()) return slot->transform;
    return transform();
}

// A round without a free place adds nothing, while an empty pool ends the loop. Asked for 5 goods
// with two rounds finding no place, it returns 3.
int FactoryController::StartProductionManually(int amount) {
    MatOutputController* mat = matOutputInstance.Get();
    GameManager* gm = GameManager::instance.Get();
    if (!mat || !gm) return 0;
    int placed = 0;
    for (int i = 0; i < amount; ++i) {
        SlotController* slot = mat->GetNextOutputSlotController();
        if (!slot) continue;
        MyObjectController* good = gm->GetPooledObject(outputObjectTypeToProduce);
        if (!good) break;
        good->transform().SetParent(&OutputSlotTransform(), false);
        good->transform().SetLocalPosition(Vec3::Zero());
        // The good keeps a link to this station and, below, to its place, and the place is marked
        // occupied before the next round asks the mat for another.
        good->producedFactoryInstance = Handle<FactoryController>(this);
        good->gameObject().SetLayer(0);
        good->transform().SetParent(&slot->transform(), true);
        good->transform().SetLocalRotation(Quat::Identity());
        good->slotControllerInstance = Handle<SlotController>(slot);
        slot->isSlotOccupied = true;
        good->transform().SetLocalPosition(Vec3::Zero());
        mat->GiveObject(good);
        ++placed;
    }
    return placed;
}

void FactoryController::CheckOnProductionOutputWhenStart() {
    // The count follows the goods actually placed, so workers are not sent to goods that are not there.
    if (currentOutputAmount > 0) currentOutputAmount = StartProductionManually(currentOutputAmount);
}

void FactoryController::ReturnToPool(MyObjectController& good) {
    // Stopped first, so no running tween goes on moving a good that has left play.
    Tween::KillTweensOf(good.transform());
    good.transform().SetParent(nullptr, true);
    good.gameObject().SetActive(false);
}

void FactoryController::SetAnimatorInProduction(bool on) {
    if (Animator* animator = MyAnimator.Get()) animator->SetBool("isInProduction", on);
}

// ---------------------------------------------------------------- Carriers and arrows

void FactoryController::SteppedOn() {
    GameObject* pad = factoryMatTransform.Get();
    if (!pad) return;
    // The running tween is dropped so that quick steps on and off do not pull the pad two ways.
    // Both targets are absolute, so the pad returns to scale 1 whatever size it had reached.
    Tween::KillTweensOf(pad->transform);
    Tween::Scale(pad->transform, VectorOne * kPadPulse, kPadPulseDuration);
}

void FactoryController::SteppedAway() {
    GameObject* pad = factoryMatTransform.Get();
    if (!pad) return;
    Tween::KillTweensOf(pad->transform);
    Tween::Scale(pad->transform, VectorOne, kPadPulseDuration);
}

GameObject* FactoryController::MakeArrow() {
    // One arrow is made and reused while its handle stays valid; the callers switch it on and
    // place it.
    if (GameObject* arrow = arrowTransform.Get()) return arrow;
    GameManager* gm = GameManager::instance.Get();
    const GameObject* original = gm ? gm->tutorialArrowPrefab.Get() : nullptr;
    if (!original) return nullptr;
    GameObject* holder = gm->matUICanvasHolderTransform.Get();
    GameObject* arrow = Instantiate(*original, holder ? &holder->transform : nullptr);
    arrowTransform = Handle<GameObject>(arrow);
    return arrow;
}

void FactoryController::TurnOnArrow() {
    GameObject* arrow = MakeArrow();
    if (!arrow) return;
    arrow->SetActive(true);
    GameObject* slot = arrowSlot.Get();
    if (!slot) {
        arrow->transform.SetPosition(transform().Position());
        return;
    }
    // The slot is moved first because the arrow copies its world position on the next line.
    if (GameManager* gm = GameManager::instance.Get()) slot->transform.SetLocalPosition(gm->globalPosForArrowUI);
    arrow->transform.SetPosition(slot->transform.Position());
}

void FactoryController::TurnOnArrowWithPosition(Vec3 worldPosition) {
    GameObject* arrow = MakeArrow();
    if (!arrow) return;
    arrow->SetActive(true);
    arrow->transform.SetPosition(worldPosition);
}

void FactoryController::TurnOffArrowAfterTrigger() {
    if (GameObject* arrow = arrowTransform.Get()) arrow->SetActive(false);
}

// Ends the guide for good: besides hiding the arrow it clears the flag and stops listening,
// whereas TurnOffArrowAfterTrigger only hides it.
void FactoryController::TurnOffArrow() {
    if (GameObject* arrow = arrowTransform.Get()) arrow->SetActive(false);
    showArrowOnce = false;
    EventManager::StopListening("FirstPickUp", this, &FactoryController::TurnOffArrow);
}

// ---------------------------------------------------------------- Effects

void FactoryController::PlayConfetti() { GameManager::PlayPooledParticleAt(Particletype::Confetti, transform().Position()); }

void FactoryController::PlaySmokePuff() { GameManager::PlayPooledParticleAt(Particletype::Big, transform().Position()); }

void FactoryController::PlayUpgradeSFX() { SoundManager::PlayFactoryUpgradeSfx(transform().Position()); }
