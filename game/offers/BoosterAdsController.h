#pragma once
// The mart HUD's boosters: the six offer buttons (five timed boosters and the extra-cash gift), the five
// countdown badges, the rewarded-video request behind each button, and the start of each booster, also
// used by the daily spin, the rolling offer and travel. The HUD hub's boosterAdsIntance and
// boosterAdsButtonManager both lead to this one controller.
//
// A booster granted while it runs goes on until the later of its two ends, and its badge shows that end.

#include <vector>

#include "game/mart/SharedTypes.h"
#include "game/offers/RVAdDelegate.h"

class AdsButtonController;
class BoosterTimerController;
class ExtraCashAdsButton;
class PlayerHumanController;

class BoosterAdsController : public RVAdDelegate {
    PLUMBURY_COMPONENT(BoosterAdsController, RVAdDelegate)
public:
    std::vector<Handle<GameObject>> boosterHolderObjList;  // switched on at creation
    Handle<AdsButtonController> machineBoosterButton;
    Handle<AdsButtonController> playerSpeedBoosterbutton;
    Handle<AdsButtonController> workerBoosterButton;
    Handle<AdsButtonController> extraCustomerButton;
    Handle<AdsButtonController> cashBoosterButton;
    Handle<ExtraCashAdsButton> extraCashButton;
    Handle<BoosterTimerController> boosterMachineInstance;
    Handle<BoosterTimerController> boosterPlayerInstance;
    Handle<BoosterTimerController> boosterWorkerInstance;
    Handle<BoosterTimerController> boosterCustomerInstance;
    Handle<BoosterTimerController> boosterCashInstance;
    // Strengths: the daily spin, the rolling offer and late-joining stations use the same literals.
    float machineSpeedUpMultiplier = 2;
    float playerExtraSpeed = 10;
    float workerExtraSpeed = 10;
    int extraCustomer = 3;
    float duration = 300;  // seconds of a booster paid with a video or a coupon
    MatRVType rvType = MatRVType::PlayerBooster;  // kind of the latest request
    Handle<PlayerHumanController> playerInstance;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Buttons
    void OnPressPlayerSpeedBooster();
    void OnPressWorkerBooster();
    void OnPressWatchMachineBooster();
    void OnPressWatchCustomerBooster();
    void OnPressCashBoosterButton();
    void OnPressExtraCashButton();
    // As pressing the button of `kind`; for ExtraCash, `extraCashAmount` is the cash to pay (the 3D mat's
    // offer), or the HUD button's amount when negative. True when the request went ahead.
    bool StartWatchingAdsFor(MatRVType kind, int extraCashAmount = -1);
    void RewardPlayerAfterWatchingAds(const RVAdRequest& request) override;

    // Boosters for `seconds`, with their badges
    void RewardPlayerBooster(float seconds);
    void RewardWorkerBooster(float seconds);
    void RewardMachineBooster(float seconds);
    void RewardCustomerBooster(float seconds);
    void RewardCashBooster(float seconds);

    // Offers (the spawner)
    void TurnOnButton(MatRVType kind, float seconds);
    void TurnOffExtraCashButton();
    bool AnyBoosterActive() const;
    // The five booster buttons; the extra-cash one does not count.
    bool CheckIfAnyButtonActive() const;
    // The kind's badge runs or its button shows.
    bool CheckIfPlayerBoosterActive() const;
    bool CheckIfWorkerBoosterActive() const;
    bool CheckIfMachineBoosterActive() const;
    bool CheckIfCustomerBoosterActive() const;
    bool CheckIfCashBoosterActive() const;
    // Seconds left on the kind's badge (0 or less once it ran out).
    float GetPlayerBoosterTimer() const;
    float GetWorkerBosterTimer() const;
    float GetMachineBoosterTimer() const;
    float GetCustomerBoosterTimer() const;
    float GetCashBoosterTimer() const;

    // The placement and the coupon-spend reason of each kind.
    static const char* PlacementOf(MatRVType kind);

protected:
    void Awake() override;
    void Start() override;

private:
    void OnPlayerCoupon(int coupons);
    PlayerHumanController* Player();
    AdsButtonController* ButtonOf(MatRVType kind) const;
    BoosterTimerController* BadgeOf(MatRVType kind) const;
    bool IsKindActive(MatRVType kind) const;
    float TimerOf(MatRVType kind) const;
    // Seconds from now to the later of the kind's running end and `seconds` from now.
    float EndOf(MatRVType kind, float seconds) const;
    // The badge restarts at `seconds`, and the kind's button hides.
    void StartBadge(MatRVType kind, float seconds);
};
