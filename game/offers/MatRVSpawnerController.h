#pragma once
// The mart's offer spawner: a booster offer on the HUD every few seconds (never two at a time, never a
// kind that runs or is offered), and the extra-cash offer on its own clock, in the 3D-mat A/B variant
// with a 3D mat near the player every other time. A new player waits 3 minutes of play for the first
// offer. All clocks run on game time, so they stand still while the game is paused.

#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"
#include "platform/services/AdsSdk.h"

class BoosterAdsController;
class MatAdvertisingExtraCash;
class MatRVController;
class MatRVExtraCash;
class MatRVSpawnPoint;

class MatRVSpawnerController : public Component {
    PLUMBURY_COMPONENT(MatRVSpawnerController, Component)
public:
    static inline Handle<MatRVSpawnerController> instance;
    static constexpr const char* kFirstTimeKey = "RVFirstTimeUser";

    Handle<MatAdvertisingExtraCash> matExtraCash;  // the mart's fill-up mat, if it has one
    int numberOfRVButtonShown = 0;  // booster offers shown in this visit
    Handle<BoosterAdsController> boosterAdsButtonManager;
    float currentFirstTimeTimer = 0;
    bool isFirstTimeUser = false;
    float firstTimeTimer = 180;
    float cooldownTimer = 10;           // between booster-offer attempts
    float extraCashCooldownTimer = 8;   // between extra-cash offers
    float cooldownTimerWhenBoosterActive = 1;
    float currentTimer = 0;             // booster-offer clock
    bool shouldShowRV3D = false;        // the 3D-mat A/B variant
    float currentExtraCashTimer = 0;
    bool shouldStartShowingRV = false;  // the first-play wait is over
    float activeTimer = 20;             // seconds a booster offer (and a 3D mat) stays
    float extraCashActiveTimer = 15;    // seconds the extra-cash offer stays
    bool isExtraCashOn = false;
    std::vector<MatRVType> availableMatRVTypeList;
    bool isRVAvailable = false;
    std::vector<Handle<MatRVSpawnPoint>> matRVSpawnPointList;  // the spawner's children, in order
    Handle<GameObject> matRVExtraCashPrefab;
    Handle<GameObject> matRVExtraCashSafePrefab;
    Handle<GameObject> matRVWorkerPrefab, matRVPlayerPrefab, matRVCustomerPrefab, matRVRevenuePrefab,
        matRVMachinePrefab;  // booster mats: templates only, never placed
    Handle<MatRVExtraCash> matRVExtraCashInstance;
    Handle<MatRVExtraCash> matRVExtraCashSafeInstance;
    Handle<MatRVController> matRVWorkerInstance, matRVPlayerInstance, matRVCustomerInstance, matRVRevenueInstance,
        matRVMachineInstance;
    int extraCashIndex = 0;  // 3D extra-cash mats placed
    int atmVSMatIndex = 0;   // extra-cash offers in the A/B variant

    void Fields(FieldVisitor& v) override;

    void ShowRandomMatAds();
    void ShowExtraCash();
    void ShowMat3DRV(MatRVType kind);
    // The free spawn point (not extra-cash-only) nearest the player; the first in list order on a tie.
    MatRVSpawnPoint* GetSpawnPointClosestToMainPlayer() const;
    void UpdateAvailableMatRV();
    bool CheckIfAnyMatIsActive() const;
    bool IsAnyBoosterActive() const;

    // The booster controller, when an offer of `kind` is taken: its floor twin goes.
    void TurnOffMatFor(MatRVType kind);
    void TurnOffExtraCashMat();
    void TurnOffMatPlayerBooster();
    void TurnOffMatWorkerBooster();
    void TurnOffMatMachineBooster();
    void TurnOffMatCustomerBooster();
    void TurnOffMatCashBooster();
    // The floor twin's request went ahead: the HUD extra-cash offer goes.
    void TurnOffExtraCashButton();
    // The HUD extra-cash offer ran out.
    void ExtraCashIsOff() { isExtraCashOn = false; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnAvailabilityChanged(bool available);
    static void HideMat(const Handle<MatRVController>& mat);
    Vec3 PlayerPosition() const;
    // Customers in the mart now; the customer booster is offered only above 3.
    int CustomerCount() const;
    // The fill-up twin, unless it is already up.
    void ShowFillUpMat();
    MatRVExtraCash* MakeMat(Handle<MatRVExtraCash>& instance, const Handle<GameObject>& prefab, const char* what);

    AdsSdk::ListenerId availabilityListener_ = 0;
};
