/*
 * Runs two offer clocks in Update: one lights a random booster button on the HUD, the other raises
 * extra cash as a HUD button plus a floor mat. Awake collects the HUD controller, the spawn
 * points, the stored first-play flag and a first availability reading; Start then sets the
 * timings, which depend on the A/B flag read in Awake. A listener added in OnEnable keeps
 * isRVAvailable current, and neither clock fires while it is false. isExtraCashOn stops the
 * extra-cash clock until a turn-off method or ExtraCashIsOff clears it, so whoever ends that offer
 * must report back here.
 */
#include "game/offers/MatRVSpawnerController.h"

#include <limits>

#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/offers/BoosterAdsController.h"
#include "game/offers/MatAdvertisingExtraCash.h"
#include "game/offers/MatRVController.h"
#include "game/offers/MatRVSpawnPoint.h"
#include "game/offers/MyAdsManager.h"
#include "game/people/CustomerManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"

PLUMBURY_REGISTER_COMPONENT(MatRVSpawnerController)

namespace {
// The member pointer picks which CanvasManager handle to follow, since Awake and Start look in
// different fields. A missing link anywhere along the chain gives null.
BoosterAdsController* HudBoosters(Handle<GameObject> CanvasManager::*field) {
    GameManager* gm = GameManager::instance.Get();
    CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr;
    GameObject* holder = hud ? (hud->*field).Get() : nullptr;
    return holder ? holder->GetComponent<BoosterAdsController>() : nullptr;
}
}  // namespace

void MatRVSpawnerController::Fields(FieldVisitor& v) {
    v("matExtraCash", matExtraCash);
    v("firstTimeTimer", firstTimeTimer);
    v("matRVExtraCashPrefab", matRVExtraCashPrefab);
    v("matRVExtraCashSafePrefab", matRVExtraCashSafePrefab);
    v("matRVWorkerPrefab", matRVWorkerPrefab);
    v("matRVPlayerPrefab", matRVPlayerPrefab);
    v("matRVCustomerPrefab", matRVCustomerPrefab);
    v("matRVRevenuePrefab", matRVRevenuePrefab);
    v("matRVMachinePrefab", matRVMachinePrefab);
}

void MatRVSpawnerController::Awake() {
    instance = Handle<MatRVSpawnerController>(this);
    // The stored flag turns true once the first-play wait has been served, so a returning player
    // starts with both fields true and skips that branch of Update.
    isFirstTimeUser = shouldStartShowingRV = Prefs::Instance().GetFlag(kFirstTimeKey, false);
    boosterAdsButtonManager = Handle<BoosterAdsController>(HudBoosters(&CanvasManager::boosterAdsButtonManager));
    if (MatAdvertisingExtraCash* mat = matExtraCash.Get()) mat->gameObject().SetActive(false);
    matRVSpawnPointList.clear();
    for (MatRVSpawnPoint* point : GetComponentsInChildren<MatRVSpawnPoint>(true))
        matRVSpawnPointList.emplace_back(point);
    // A starting value only: from here on OnAvailabilityChanged overwrites it when the SDK reports
    // a change.
    isRVAvailable = MyAdsManager::IsRewardedVideoAvailable();
    shouldShowRV3D = MyVantor::ABMiscType == ABMisc::RV3D_150Pctg_ExtraCash;
}

void MatRVSpawnerController::Start() {
    // These assignments replace the header defaults, so changing a timing means changing it here.
    // firstTimeTimer is left alone because it comes in through Fields.
    activeTimer = 20;
    extraCashActiveTimer = 15;
    cooldownTimer = 10;
    extraCashCooldownTimer = 8;
    // In the variant extra cash comes rarely but stays longer: 120 s between offers instead of 8,
    // and 30 s on show instead of 15.
    if (shouldShowRV3D) {
        extraCashCooldownTimer = 120;
        extraCashActiveTimer = 30;
    }
    // Second lookup, through the other HUD field, when Awake found no controller.
    if (!boosterAdsButtonManager)
        boosterAdsButtonManager = Handle<BoosterAdsController>(HudBoosters(&CanvasManager::boosterAdsIntance));
    if (!boosterAdsButtonManager)
        Log::Error(Name() + ": the HUD has no booster controller (boosterAdsButtonManager); no offers will show");
}

void MatRVSpawnerController::OnEnable() {
    // A nonzero id means the listener is already in place; adding another would handle every
    // change twice and lose the first id.
    if (availabilityListener_ != 0) return;
    // The callback holds a handle instead of a raw pointer, so a call that comes after this
    // component is gone does nothing.
    Handle<MatRVSpawnerController> self(this);
    availabilityListener_ = AdsSdk::Instance().AddAvailabilityListener([self](bool available) {
        if (MatRVSpawnerController* s = self.Get()) s->OnAvailabilityChanged(available);
    });
}

void MatRVSpawnerController::OnDisable() {
    if (availabilityListener_ == 0) return;
    AdsSdk::Instance().RemoveListener(availabilityListener_);
    // Zero marks the slot as free, which lets the next OnEnable register again.
    availabilityListener_ = 0;
}

void MatRVSpawnerController::OnAvailabilityChanged(bool available) {
    isRVAvailable = available;
    // With a booster running, the clock is set to 10 - 1 = 9, so the next attempt comes about one
    // second after a video becomes available, wherever the clock stood before. Without one the
    // clock is left as it is, and if it has already passed 10 the next Update makes an attempt.
    if (available && IsAnyBoosterActive()) currentTimer = cooldownTimer - cooldownTimerWhenBoosterActive;
}

void MatRVSpawnerController::Update() {
    // Offers are for a player to take: a mart without one (a scene still being laid out) shows none.
    GameManager* gm = GameManager::instance.Get();
    if (!gm || !gm->playerHumanInstance.Get()) return;
    const float dt = Time::DeltaTime();
    // Until the wait is over neither offer clock moves, so both start from zero afterwards. Only
    // the finished wait is written to Prefs, not the seconds already counted.
    if (!shouldStartShowingRV) {
        currentFirstTimeTimer += dt;
        if (currentFirstTimeTimer >= firstTimeTimer) {
            shouldStartShowingRV = true;
            isFirstTimeUser = true;
            Prefs::Instance().SetFlag(kFirstTimeKey, true);
        }
        return;
    }
    currentTimer += dt;
    // The clock keeps growing while no video is available, so an overdue attempt runs as soon as
    // one is. It is reset even when ShowRandomMatAds shows nothing: an offer raised at 10 s that
    // is still up at 20 s uses up that attempt, and the next one comes at 30 s.
    if (currentTimer >= cooldownTimer && isRVAvailable) {
        ShowRandomMatAds();
        currentTimer = 0;
    }
    // The cooldown counts from the end of the previous extra-cash offer, not from its start,
    // because time spent with the offer up is not added.
    if (isExtraCashOn) return;
    currentExtraCashTimer += dt;
    if (currentExtraCashTimer >= extraCashCooldownTimer && isRVAvailable) {
        currentExtraCashTimer = 0;
        ShowExtraCash();
    }
}

// ---------------------------------------------------------------- Booster offers

void MatRVSpawnerController::ShowRandomMatAds() {
    BoosterAdsController* boosters = boosterAdsButtonManager.Get();
    // The HUD buttons decide whether an offer is up; a second one would compete with it.
    if (!boosters || CheckIfAnyMatIsActive()) return;
    UpdateAvailableMatRV();
    if (availableMatRVTypeList.empty()) return;
    // The empty check above guarantees at least one index to draw from, and every kind in the list
    // has the same chance.
    const int pick = Random::Range(0, static_cast<int>(availableMatRVTypeList.size()));
    boosters->TurnOnButton(availableMatRVTypeList[static_cast<size_t>(pick)], activeTimer);
    // The equality makes the coupon check run once, on the third booster offer, since the counter
    // only goes up.
    if (++numberOfRVButtonShown == 3) {
        GameManager* gm = GameManager::instance.Get();
        if (CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr) hud->CheckShouldGiveCoupon();
    }
}

void MatRVSpawnerController::UpdateAvailableMatRV() {
    // Rebuilt for each attempt, because boosters, customers and workers may have changed since the
    // last one.
    availableMatRVTypeList.clear();
    const BoosterAdsController* boosters = boosterAdsButtonManager.Get();
    if (!boosters) return;
    GameManager* gm = GameManager::instance.Get();
    const ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    // The player and revenue boosters need nothing but that the same kind is not running. The
    // other three also need something to act on, so a mart without customers, machines or workers
    // can still get an offer from these two.
    if (!boosters->CheckIfPlayerBoosterActive()) availableMatRVTypeList.push_back(MatRVType::PlayerBooster);
    // Four customers are the least that qualify; a missing customer manager counts as zero.
    if (CustomerCount() > 3 && !boosters->CheckIfCustomerBoosterActive())
        availableMatRVTypeList.push_back(MatRVType::CustomerBooster);
    if (pm && pm->IsAnyMachineOrAnimalUnlocked() && !boosters->CheckIfMachineBoosterActive())
        availableMatRVTypeList.push_back(MatRVType::MachineBooster);
    // Cashiers and shelf workers are added together, so one cashier and no shelf worker is enough.
    // Without a ProgressManager neither this kind nor the machine booster is listed.
    if (pm && pm->currentNumberOfWorkerCashier + pm->currentNumberOfWorkerShelf >= 1 &&
        !boosters->CheckIfWorkerBoosterActive())
        availableMatRVTypeList.push_back(MatRVType::WorkerBooster);
    if (!boosters->CheckIfCashBoosterActive()) availableMatRVTypeList.push_back(MatRVType::RevenueBooster);
}

int MatRVSpawnerController::CustomerCount() const {
    GameManager* gm = GameManager::instance.Get();
    const CustomerManager* customers = gm ? gm->customerManagerInstance.Get() : nullptr;
    return customers ? customers->currentNumberOfCustomers : 0;
}

bool MatRVSpawnerController::CheckIfAnyMatIsActive() const {
    const BoosterAdsController* boosters = boosterAdsButtonManager.Get();
    return boosters && boosters->CheckIfAnyButtonActive();
}

bool MatRVSpawnerController::IsAnyBoosterActive() const {
    const BoosterAdsController* boosters = boosterAdsButtonManager.Get();
    return boosters && boosters->AnyBoosterActive();
}

// ---------------------------------------------------------------- Extra cash

void MatRVSpawnerController::ShowExtraCash() {
    // Raised before anything is shown, and it stays up even if no mat could be placed, so the
    // offer's end has to clear it.
    isExtraCashOn = true;
    if (BoosterAdsController* boosters = boosterAdsButtonManager.Get())
        boosters->TurnOnButton(MatRVType::ExtraCash, extraCashActiveTimer);
    if (!shouldShowRV3D) {
        ShowFillUpMat();
        return;
    }
    // Even counts try the 3D mat and odd counts the fill-up mat, so the first offer in the variant
    // is a 3D one. The count advances whether or not a mat appeared: with no free spawn point that
    // turn passes with just the HUD button.
    if (atmVSMatIndex % 2 == 0) ShowMat3DRV(MatRVType::ExtraCash);
    else ShowFillUpMat();
    ++atmVSMatIndex;
}

void MatRVSpawnerController::ShowFillUpMat() {
    MatAdvertisingExtraCash* mat = matExtraCash.Get();
    // A mat that is already up keeps its running timer instead of being started again.
    if (!mat || mat->IsShown()) return;
    mat->ActivateWithTimer(extraCashActiveTimer);
    mat->UpdateCashText();
    mat->UpdateLocation();
}

void MatRVSpawnerController::ShowMat3DRV(MatRVType kind) {
    if (!shouldShowRV3D || kind != MatRVType::ExtraCash) return;
    MatRVSpawnPoint* point = GetSpawnPointClosestToMainPlayer();
    if (!point) return;
    // Counted after a point is found, so a turn without a free point does not disturb the
    // alternation. The first mat gets index 1 and uses matRVExtraCashPrefab, the second gets 2 and
    // uses matRVExtraCashSafePrefab.
    ++extraCashIndex;
    MatRVExtraCash* mat = extraCashIndex % 2 == 1
                              ? MakeMat(matRVExtraCashInstance, matRVExtraCashPrefab, "matRVExtraCashPrefab")
                              : MakeMat(matRVExtraCashSafeInstance, matRVExtraCashSafePrefab, "matRVExtraCashSafePrefab");
    if (!mat) return;
    mat->gameObject().SetActive(true);
    mat->UpdateLocation(*point);
    // The 3D mat runs on activeTimer, 20 s, while the HUD button for the same offer runs on
    // extraCashActiveTimer, 30 s in this variant.
    mat->ActivateWithTimer(activeTimer);
}

// Instantiates the mat on first use and keeps it in `made`, so later offers reuse the same object.
// If that object has since been destroyed the handle gives null and a new copy is made. `what`
// serves the log messages alone.
MatRVExtraCash* MatRVSpawnerController::MakeMat(Handle<MatRVExtraCash>& made, const Handle<GameObject>& prefab,
                                                const char* what) {
    if (MatRVExtraCash* mat = made.Get()) return mat;
    const GameObject* original = prefab.Get();
    if (!original) {
        Log::Error(Name() + ": " + what + " is not set");
        return nullptr;
    }
    GameObject* copy = Engine::Current().Instantiate(*original, nullptr);
    MatRVExtraCash* mat = copy ? copy->GetComponent<MatRVExtraCash>() : nullptr;
    if (!mat) {
        Log::Error(Name() + ": " + what + " has no MatRVExtraCash");
        return nullptr;
    }
    made = Handle<MatRVExtraCash>(mat);
    return mat;
}

MatRVSpawnPoint* MatRVSpawnerController::GetSpawnPointClosestToMainPlayer() const {
    const Vec3 player = PlayerPosition();
    MatRVSpawnPoint* best = nullptr;
    // Starting from the largest float lets the first available point win whatever its distance.
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& h : matRVSpawnPointList) {
        MatRVSpawnPoint* point = h.Get();
        if (!point || !point->IsSpawnPointAvailable()) continue;
        const float d = Vec3::Distance(point->transform().Position(), player);
        if (d < bestDistance) {
            bestDistance = d;
            best = point;
        }
    }
    return best;
}

Vec3 MatRVSpawnerController::PlayerPosition() const {
    GameManager* gm = GameManager::instance.Get();
    const PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr;
    // Without a player the distance is measured from the world origin. Update returns early in
    // that case, so this matters to other callers.
    return player ? player->transform().Position() : Vec3::Zero();
}

// ---------------------------------------------------------------- Offers taken

void MatRVSpawnerController::TurnOffMatFor(MatRVType kind) {
    // WelcomeBack has no floor mat, so it is listed with an empty case. Leaving out a default lets
    // the compiler warn when a new kind is added to the enum.
    switch (kind) {
        case MatRVType::PlayerBooster: TurnOffMatPlayerBooster(); break;
        case MatRVType::WorkerBooster: TurnOffMatWorkerBooster(); break;
        case MatRVType::MachineBooster: TurnOffMatMachineBooster(); break;
        case MatRVType::CustomerBooster: TurnOffMatCustomerBooster(); break;
        case MatRVType::RevenueBooster: TurnOffMatCashBooster(); break;
        case MatRVType::ExtraCash: TurnOffExtraCashMat(); break;
        case MatRVType::WelcomeBack: break;
    }
}

void MatRVSpawnerController::HideMat(const Handle<MatRVController>& mat) {
    // An empty handle makes this a no-op, so callers need not know whether the mat exists.
    if (MatRVController* m = mat.Get()) m->HideMatAds();
}

void MatRVSpawnerController::TurnOffExtraCashMat() {
    // Cleared even in a mart without a fill-up mat; otherwise the extra-cash clock would stay
    // stopped.
    isExtraCashOn = false;
    if (MatAdvertisingExtraCash* mat = matExtraCash.Get()) mat->HideMatAds();
}
void MatRVSpawnerController::TurnOffMatPlayerBooster() { HideMat(matRVPlayerInstance); }
void MatRVSpawnerController::TurnOffMatWorkerBooster() { HideMat(matRVWorkerInstance); }
void MatRVSpawnerController::TurnOffMatMachineBooster() { HideMat(matRVMachineInstance); }
void MatRVSpawnerController::TurnOffMatCustomerBooster() { HideMat(matRVCustomerInstance); }
void MatRVSpawnerController::TurnOffMatCashBooster() { HideMat(matRVRevenueInstance); }

void MatRVSpawnerController::TurnOffExtraCashButton() {
    // The mirror of TurnOffExtraCashMat: here the floor mat was taken and the HUD button goes, and
    // the cooldown starts again either way.
    isExtraCashOn = false;
    if (BoosterAdsController* boosters = boosterAdsButtonManager.Get()) boosters->TurnOffExtraCashButton();
}
