/*
 * Runs an offer mat from its placing to its hiding. UpdateLocation takes a spawn point and
 * ActivateWithTimer starts the countdown; ShowMenu stops that countdown, and the menu then calls
 * either StartWatchingAds or ResumeCountdown. Countdown, accepted request and loss of videos all
 * end in HideMatAds, which gives the point back. The subclasses change the placement, the cash and
 * whether the mat may time out.
 */
#include "game/offers/MatRVController.h"

#include <cstdint>

#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/offers/BoosterAdsController.h"
#include "game/offers/MatRVMenuController.h"
#include "game/offers/MatRVSpawnPoint.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(MatRVController)
PLUMBURY_REGISTER_COMPONENT(MatRVBooster)
PLUMBURY_REGISTER_COMPONENT(MatRVExtraCash)
PLUMBURY_REGISTER_COMPONENT(MatRVExtraCashATM)

namespace {
// Null when any link from the game manager to the HUD's booster holder is missing.
BoosterAdsController* HudBoosters() {
    GameManager* gm = GameManager::instance.Get();
    CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr;
    GameObject* holder = hud ? hud->boosterAdsIntance.Get() : nullptr;
    return holder ? holder->GetComponent<BoosterAdsController>() : nullptr;
}
}  // namespace

void MatRVController::Fields(FieldVisitor& v) {
    MasterController::Fields(v);
    v("matRVMenuPrefab", matRVMenuPrefab);
    v("placementID", placementID);
    v("hideTimer", hideTimer);
    v("matRVType", matRVType);
    v("meshTransform", meshTransform);
}

void MatRVController::Awake() { UpdatePlacementID(); }

void MatRVController::OnEnable() {
    StartIdleMotion();
    if (availabilityListener_ == 0 && FollowsAvailability()) {
        Handle<MatRVController> self(this);
        availabilityListener_ = AdsSdk::Instance().AddAvailabilityListener([self](bool available) {
            if (MatRVController* mat = self.Get()) mat->OnAvailabilityChanged(available);
        });
    }
}

void MatRVController::OnDisable() { StopListening(); }

void MatRVController::StopListening() {
    // May run twice for one listener, as when the ATM mat stops listening early and is disabled
    // later; the zeroed id makes the second call do nothing.
    if (availabilityListener_ == 0) return;
    AdsSdk::Instance().RemoveListener(availabilityListener_);
    availabilityListener_ = 0;
}

void MatRVController::StartIdleMotion() {
    GameObject* mesh = meshTransform.Get();
    if (!mesh) return;
    // On the model, not the mat, so that killing the mat's own tweens leaves them running.
    Tween::KillTweensOf(*mesh);
    Transform& t = mesh->transform;
    // The rest height is taken once: a mat hidden mid-bob must not start its next bob from up there.
    if (!meshRestKnown_) {
        meshRest_ = t.LocalPosition();
        meshRestKnown_ = true;
    }
    t.SetLocalPosition(meshRest_);
    const Vec3 rest = meshRest_;
    // Yoyo plays each second loop backwards, so a full bob takes 4 s: 2 s up and 2 s down.
    Tween::LocalMove(t, rest + Vec3{0, kBobHeight, 0}, kBobSeconds)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
    const Quat start = t.Rotation();
    Handle<GameObject> model(mesh);
    Tween::Float(0, 360, kTurnSeconds, [model, start](float deg) {
        // The turn is applied on top of the start rotation, so the model spins about the upright
        // axis and keeps its tilt. A new start may begin at any angle, since 360 degrees lead back
        // to it.
        if (GameObject* o = model.Get()) o->transform.SetRotation(Quat::Euler({0, deg, 0}) * start);
    })
        ->SetEase(Ease::Linear)
        ->SetLoops(-1, LoopType::Restart)
        ->SetTarget(t);
}

void MatRVController::ActivateWithTimer(float seconds) {
    // Stops a shrink still under way, whose completion would switch the mat off in the middle of
    // the new showing.
    Tween::KillTweensOf(gameObject());
    hiding_ = false;
    gameObject().SetActive(true);
    currentHideTimer = 0;
    hideTimer = seconds;
    // Asked only after SetActive, because the ATM mat's OnEnable changes the answer: from its
    // first showing on it is false, and no countdown starts.
    shouldStartCountingHideTimer = FollowsAvailability();
    Tween::Scale(transform(), 1.0f, kScaleSeconds);
}

void MatRVController::UpdateLocation(MatRVSpawnPoint& point) {
    // The old point is freed before the new one is taken, so a mat moved while shown leaves no
    // point marked as occupied behind it.
    if (MatRVSpawnPoint* old = currentSpawnPoint.Get(); old && old != &point) old->IsOccupied = false;
    currentSpawnPoint = Handle<MatRVSpawnPoint>(&point);
    point.IsOccupied = true;
    transform().SetPosition(point.transform().Position());
    PlaySmokePuff(Particletype::Small);
}

void MatRVController::Update() {
    // A stopped countdown keeps currentHideTimer: with a hideTimer of 30 and the menu opened at
    // 12, 18 s are left after it closes.
    if (!shouldStartCountingHideTimer || hiding_) return;
    currentHideTimer += Time::DeltaTime();
    if (currentHideTimer < hideTimer) return;
    currentHideTimer = 0;
    HideMatAds();
}

void MatRVController::ShowMenu() {
    if (!IsShown()) return;
    MatRVMenuController* menu = matRVMenuInstance.Get();
    if (!menu) {
        const GameObject* prefab = matRVMenuPrefab.Get();
        GameManager* gm = GameManager::instance.Get();
        CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr;
        GameObject* layer = hud ? hud->belowCashHUDTransform.Get() : nullptr;
        if (!prefab || !layer) {
            // Returns before the countdown is stopped, so an offer whose menu cannot open still
            // times out.
            Log::Error(Name() + ": no offer menu (matRVMenuPrefab or the HUD's below-cash layer is missing)");
            return;
        }
        GameObject* made = Engine::Current().Instantiate(*prefab, &layer->transform);
        menu = made ? made->GetComponent<MatRVMenuController>() : nullptr;
        if (!menu) {
            Log::Error(Name() + ": matRVMenuPrefab has no MatRVMenuController");
            return;
        }
        matRVMenuInstance = Handle<MatRVMenuController>(menu);
    }
    // Set on each opening, because the menu's buttons act on the mat stored here.
    menu->matRVExtraCashInstance = Handle<MatRVController>(this);
    shouldStartCountingHideTimer = false;
    // Runs before the menu is switched on below, so that the cash text is already in place.
    OnMenuShown(*menu);
    menu->gameObject().SetActive(true);
}

void MatRVController::ResumeCountdown() {
    if (IsShown()) shouldStartCountingHideTimer = FollowsAvailability();
}

void MatRVController::StartWatchingAds() {
    if (!IsShown()) return;
    BoosterAdsController* boosters = HudBoosters();
    if (!boosters) {
        Log::Error(Name() + ": the HUD has no booster controller (boosterAdsIntance)");
        return;
    }
    // For a booster mat the amount is -1; an extra-cash mat passes the cash its menu showed.
    if (boosters->StartWatchingAdsFor(matRVType, RequestAmount())) HideMatAds();
    else ResumeCountdown();  // nothing to pay with: the offer stays, and goes on counting
}

void MatRVController::HideMatAds() {
    // Comes before the check for a hidden mat, so the point is freed in any case. The handle is
    // then reset, so that a second call cannot free a point another mat has taken since.
    if (MatRVSpawnPoint* point = currentSpawnPoint.Get()) point->IsOccupied = false;
    currentSpawnPoint.Reset();
    shouldStartCountingHideTimer = false;
    if (MatRVMenuController* menu = matRVMenuInstance.Get()) menu->gameObject().SetActive(false);
    if (!gameObject().ActiveSelf() || hiding_) return;
    // Stays set until the next ActivateWithTimer. During the shrink the object is still active,
    // and this flag is what makes IsShown false, so the menu cannot open and no request can start.
    hiding_ = true;
    Tween::KillTweensOf(gameObject());
    PlaySmokePuff(Particletype::Big);
    Handle<GameObject> self(&gameObject());
    Tween::Scale(transform(), 0.0f, kScaleSeconds)->OnComplete([self] {
        if (GameObject* o = self.Get()) o->SetActive(false);
    });
}

void MatRVController::PlaySmokePuff(Particletype type) {
    GameManager* gm = GameManager::instance.Get();
    ParticleSystem* ps = gm ? gm->GetPooledParticleSystem(type) : nullptr;
    if (!ps) return;
    ps->transform().SetPosition(transform().Position());
    // The pooled system may still be playing an earlier puff, so it is emptied and started afresh
    // at this mat's place.
    ps->Stop();
    ps->Clear();
    ps->Play();
}

void MatRVController::OnAvailabilityChanged(bool available) {
    if (!available && IsShown() && FollowsAvailability()) HideMatAds();
}

// ---------------------------------------------------------------- Kinds

void MatRVBooster::UpdatePlacementID() {
    // A kind without a placement leaves placementID as it was.
    if (const char* placement = BoosterAdsController::PlacementOf(matRVType)) placementID = placement;
}

void MatRVExtraCash::Fields(FieldVisitor& v) {
    MatRVController::Fields(v);
    v("extraCash", extraCash);
}

int MatRVExtraCash::OfferFor(int extraCashAmount) {
    // Adding 1 before halving rounds up: 25 gives (75 + 1) / 2 = 38, while 10 gives 31 / 2 = 15.
    // The product is taken in 64 bits, since 3 x 2,000,000,000 does not fit an int; that offer is
    // capped at INT32_MAX. Negative amounts count as 0.
    const int64_t offer = (3 * static_cast<int64_t>(std::max(extraCashAmount, 0)) + 1) / 2;
    return offer > INT32_MAX ? INT32_MAX : static_cast<int>(offer);
}

void MatRVExtraCash::OnMenuShown(MatRVMenuController& menu) {
    GameManager* gm = GameManager::instance.Get();
    ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    // Kept in extraCash, which RequestAmount returns, so the cash paid is the cash shown even if
    // the mart's amount changes while the menu is open.
    extraCash = OfferFor(pm ? pm->GetCurrentMinimumMatActivateCost() : 0);
    menu.SetExtraCashText(std::to_string(extraCash));
}

void MatRVExtraCashATM::OnEnable() {
    // On the first showing the base class still adds its listener, because shownOnce_ is not yet
    // set; StopListening below removes it. On later showings none is added.
    MatRVExtraCash::OnEnable();
    if (shownOnce_) return;
    shownOnce_ = true;
    // From its first showing on, it neither counts down nor follows availability.
    StopListening();
}
