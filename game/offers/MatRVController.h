#pragma once
// The 3D offer mats: a floating, spinning token that the offer spawner places at a spawn point near the
// player for a number of seconds. Stopping on it opens its offer menu; the menu's watch button asks the
// HUD's booster controller for the mat's kind. A mat holds at most one spawn point, frees it exactly once
// when it hides, and its menu closes with it.
//
// MatRVBooster offers a booster kind; MatRVExtraCash offers 1.5 times the extra-cash amount, worked out
// each time its menu opens, and that is the cash its request pays; MatRVExtraCashATM stays once shown
// (no countdown, no hiding when videos run out).

#include <string>

#include "game/mart/MasterController.h"
#include "game/mart/SharedTypes.h"
#include "platform/services/AdsSdk.h"

class MatRVMenuController;
class MatRVSpawnPoint;

class MatRVController : public MasterController {
    PLUMBURY_COMPONENT(MatRVController, MasterController)
public:
    Handle<GameObject> matRVMenuPrefab;            // the offer menu template
    Handle<MatRVMenuController> matRVMenuInstance;  // made on first use
    std::string placementID;
    bool shouldStartCountingHideTimer = false;
    float hideTimer = 0;
    float currentHideTimer = 0;
    Handle<MatRVSpawnPoint> currentSpawnPoint;
    MatRVType matRVType = MatRVType::ExtraCash;  // editor-set on each template
    Handle<GameObject> meshTransform;             // the token's model

    static constexpr float kScaleSeconds = 0.15f;
    static constexpr float kBobHeight = 2;
    static constexpr float kBobSeconds = 2;
    static constexpr float kTurnSeconds = 6;

    void Fields(FieldVisitor& v) override;

    // The player stopped on the mat: the menu opens and the countdown stands still.
    void ShowMenu() override;
    virtual void UpdatePlacementID() { placementID = "ExtraCash"; }
    // Shown for `seconds` of game time.
    void ActivateWithTimer(float seconds);
    // Takes `point` (freeing the one held before) and stands on it.
    void UpdateLocation(MatRVSpawnPoint& point);
    // The menu's watch button. The mat goes away only when the request went ahead.
    void StartWatchingAds();
    // The menu closed without watching: the countdown goes on where it stopped.
    void ResumeCountdown();
    // Frees the spawn point, closes the menu, and shrinks away with the big smoke puff.
    virtual void HideMatAds();
    void PlaySmokePuff(Particletype type);
    bool IsShown() const { return gameObject().ActiveSelf() && !hiding_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Cash to pay for this mat's request (extra-cash mats), or -1.
    virtual int RequestAmount() const { return -1; }
    // Called once the menu is open.
    virtual void OnMenuShown(MatRVMenuController&) {}
    // Whether the mat still counts down and hides when videos run out.
    virtual bool FollowsAvailability() const { return true; }
    void StopListening();

private:
    void OnAvailabilityChanged(bool available);
    void StartIdleMotion();

    bool hiding_ = false;
    Vec3 meshRest_;
    bool meshRestKnown_ = false;
    AdsSdk::ListenerId availabilityListener_ = 0;
};

class MatRVBooster : public MatRVController {
    PLUMBURY_COMPONENT(MatRVBooster, MatRVController)
public:
    void UpdatePlacementID() override;
};

class MatRVExtraCash : public MatRVController {
    PLUMBURY_COMPONENT(MatRVExtraCash, MatRVController)
public:
    int extraCash = 0;  // the cash the menu offers

    void Fields(FieldVisitor& v) override;
    void UpdatePlacementID() override { placementID = "ExtraCash_3D"; }
    // ceil(1.5 x the extra-cash amount), in integers.
    static int OfferFor(int extraCashAmount);

protected:
    int RequestAmount() const override { return extraCash; }
    void OnMenuShown(MatRVMenuController& menu) override;
};

class MatRVExtraCashATM : public MatRVExtraCash {
    PLUMBURY_COMPONENT(MatRVExtraCashATM, MatRVExtraCash)

protected:
    bool FollowsAvailability() const override { return !shownOnce_; }
    void OnEnable() override;

private:
    bool shownOnce_ = false;
};
