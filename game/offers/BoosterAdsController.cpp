/*
 * Turns a press on an offer button into a rewarded request, and a granted reward into a timed
 * booster or extra cash. StartWatchingAdsFor builds the request; RewardPlayerAfterWatchingAds
 * later takes it and picks the effect by kind. Each timed kind has a button, which offers it, and
 * a badge, which counts its running time. The badge is the record of how long a booster still
 * runs, so the effects take their length from it and the queries read it. ButtonOf and BadgeOf tie
 * a kind to its two objects.
 */
#include "game/offers/BoosterAdsController.h"

#include <algorithm>

#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/offers/AdsButtonController.h"
#include "game/offers/BoosterTimerController.h"
#include "game/offers/ExtraCashAdsButton.h"
#include "game/offers/MatRVSpawnerController.h"
#include "game/offers/MyAdsManager.h"
#include "game/people/CustomerManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(BoosterAdsController)

void BoosterAdsController::Fields(FieldVisitor& v) {
    v("boosterHolderObjList", boosterHolderObjList);
    v("machineBoosterButton", machineBoosterButton);
    v("playerSpeedBoosterbutton", playerSpeedBoosterbutton);
    v("workerBoosterButton", workerBoosterButton);
    v("extraCustomerButton", extraCustomerButton);
    v("cashBoosterButton", cashBoosterButton);
    v("extraCashButton", extraCashButton);
    v("boosterMachineInstance", boosterMachineInstance);
    v("boosterPlayerInstance", boosterPlayerInstance);
    v("boosterWorkerInstance", boosterWorkerInstance);
    v("boosterCustomerInstance", boosterCustomerInstance);
    v("boosterCashInstance", boosterCashInstance);
    v("machineSpeedUpMultiplier", machineSpeedUpMultiplier);
    v("playerExtraSpeed", playerExtraSpeed);
    v("workerExtraSpeed", workerExtraSpeed);
    v("extraCustomer", extraCustomer);
    v("duration", duration);
}

void BoosterAdsController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressPlayerSpeedBooster", &BoosterAdsController::OnPressPlayerSpeedBooster);
    t.Bind("OnPressWorkerBooster", &BoosterAdsController::OnPressWorkerBooster);
    t.Bind("OnPressWatchMachineBooster", &BoosterAdsController::OnPressWatchMachineBooster);
    t.Bind("OnPressWatchCustomerBooster", &BoosterAdsController::OnPressWatchCustomerBooster);
    t.Bind("OnPressCashBoosterButton", &BoosterAdsController::OnPressCashBoosterButton);
    t.Bind("OnPressExtraCashButton", &BoosterAdsController::OnPressExtraCashButton);
}

// Switches the holders on first, then hides each badge and button by itself, so that later a
// single one can be shown without touching its holder.
void BoosterAdsController::Awake() {
    for (const auto& h : boosterHolderObjList)
        if (GameObject* holder = h.Get()) holder->SetActive(true);
    for (auto* badge : {&boosterMachineInstance, &boosterPlayerInstance, &boosterWorkerInstance,
                        &boosterCustomerInstance, &boosterCashInstance})
        if (BoosterTimerController* b = badge->Get()) b->HideTimerInfo();
    for (MatRVType kind : {MatRVType::MachineBooster, MatRVType::PlayerBooster, MatRVType::WorkerBooster,
                           MatRVType::CustomerBooster, MatRVType::RevenueBooster, MatRVType::ExtraCash})
        if (AdsButtonController* button = ButtonOf(kind)) button->HideButton();
    // Keeps the icons in step while an offer is already up; ActivateWithTimer sets them only at
    // the moment a button is shown.
    EventManager::StartListeningEventForScore("PlayerCoupon", this, &BoosterAdsController::OnPlayerCoupon);
}

// Fills the cached handle early; the result is not needed here.
void BoosterAdsController::Start() { Player(); }

// Returns the cached player while its handle still resolves, and otherwise asks the GameManager
// again. A player that was not there at Start is therefore found on a later call. Null when there
// is no manager or no player, so callers must check.
PlayerHumanController* BoosterAdsController::Player() {
    if (PlayerHumanController* p = playerInstance.Get()) return p;
    GameManager* gm = GameManager::instance.Get();
    playerInstance = gm ? gm->playerHumanInstance : Handle<PlayerHumanController>();
    return playerInstance.Get();
}

// Updates hidden buttons too. With 1 coupon or more they switch to the coupon icon, with 0 back to
// the video icon.
void BoosterAdsController::OnPlayerCoupon(int coupons) {
    for (MatRVType kind : {MatRVType::MachineBooster, MatRVType::PlayerBooster, MatRVType::WorkerBooster,
                           MatRVType::CustomerBooster, MatRVType::RevenueBooster, MatRVType::ExtraCash})
        if (AdsButtonController* button = ButtonOf(kind)) button->SetCouponVisibility(coupons > 0);
}

// ---------------------------------------------------------------- Requests

const char* BoosterAdsController::PlacementOf(MatRVType kind) {
    // The kinds are listed without a default, so a compiler that warns about unhandled enum values
    // points here when a kind is added. WelcomeBack has no placement and gives null.
    switch (kind) {
        case MatRVType::PlayerBooster: return "PlayerSpeedBooster";
        case MatRVType::WorkerBooster: return "WorkerBooster";
        case MatRVType::MachineBooster: return "MachineBooster";
        case MatRVType::CustomerBooster: return "ExtraCustomers";
        case MatRVType::RevenueBooster: return "CashRevBooster";
        case MatRVType::ExtraCash: return "ExtraCash";
        case MatRVType::WelcomeBack: break;
    }
    return nullptr;
}

void BoosterAdsController::OnPressPlayerSpeedBooster() { StartWatchingAdsFor(MatRVType::PlayerBooster); }
void BoosterAdsController::OnPressWorkerBooster() { StartWatchingAdsFor(MatRVType::WorkerBooster); }
void BoosterAdsController::OnPressWatchMachineBooster() { StartWatchingAdsFor(MatRVType::MachineBooster); }
void BoosterAdsController::OnPressWatchCustomerBooster() { StartWatchingAdsFor(MatRVType::CustomerBooster); }
void BoosterAdsController::OnPressCashBoosterButton() { StartWatchingAdsFor(MatRVType::RevenueBooster); }
void BoosterAdsController::OnPressExtraCashButton() { StartWatchingAdsFor(MatRVType::ExtraCash); }

// Returns false for a kind without a placement, otherwise what StartRewardedRequest returns. The
// tap sound plays in either case.
bool BoosterAdsController::StartWatchingAdsFor(MatRVType kind, int extraCashAmount) {
    SoundManager::PlayTapSfx();
    const char* placement = PlacementOf(kind);
    // Tested before rvType is set, so a refused kind leaves the previous one in place.
    if (!placement) {
        Log::Error(Name() + ": no rewarded video for " + EnumName(kind));
        return false;
    }
    rvType = kind;
    RVAdRequest request{placement, kind, 0, 0};
    if (kind == MatRVType::ExtraCash) {
        const ExtraCashAdsButton* button = extraCashButton.Get();
        // An amount of 0 or more is taken as given, 0 included; a negative one means the button's
        // own extraCash, or 0 without a button. With extraCash at 500, -1 requests 500 and 200
        // requests 200. The amount is fixed in the request, so a later change on the button does
        // not alter what is paid.
        request.amount = extraCashAmount >= 0 ? extraCashAmount : button ? button->extraCash : 0;
    }
    const PlayerHumanController* player = Player();
    // A coupon or an available video is enough. With neither, the kind's mat stays on, so a press
    // that cannot lead to a reward does not use up the offer.
    const bool goesAhead = (player && player->GetCouponAmount() > 0) || MyAdsManager::IsRewardedVideoAvailable();
    if (goesAhead)
        if (MatRVSpawnerController* spawner = MatRVSpawnerController::instance.Get()) spawner->TurnOffMatFor(kind);
    return StartRewardedRequest(request, EnumName(kind));
}

// Pays the reward described by the request, not by rvType, which a later press may have changed.
// Boosters take `duration` as it stands now; the extra cash takes the amount stored in the
// request.
void BoosterAdsController::RewardPlayerAfterWatchingAds(const RVAdRequest& request) {
    // Comes before any effect: when TakeReward refuses the request, nothing is paid and no badge
    // starts.
    if (!TakeReward(request)) return;
    switch (request.kind) {
        case MatRVType::PlayerBooster: RewardPlayerBooster(duration); break;
        case MatRVType::WorkerBooster: RewardWorkerBooster(duration); break;
        case MatRVType::MachineBooster: RewardMachineBooster(duration); break;
        case MatRVType::CustomerBooster: RewardCustomerBooster(duration); break;
        case MatRVType::RevenueBooster: RewardCashBooster(duration); break;
        case MatRVType::ExtraCash:
            // Paid at once, so no badge is started. Without the button there is nothing to pay
            // through, and the loss is logged.
            if (ExtraCashAdsButton* button = extraCashButton.Get()) button->RewardPlayerWithExtraCash(request.amount);
            else Log::Error(Name() + ": extraCashButton is not set; the extra cash cannot be paid");
            break;
        case MatRVType::WelcomeBack: break;
    }
}

// ---------------------------------------------------------------- Boosters

// Each effect is given the same end as its badge: the later of the running end and `seconds` from now.

void BoosterAdsController::RewardPlayerBooster(float seconds) {
    // Must run before StartBadge, which restarts the badge that EndOf reads. The same order holds
    // in the other four boosters.
    seconds = EndOf(MatRVType::PlayerBooster, seconds);
    // Without a player the speed boost is skipped, yet the badge still starts and the offer is
    // hidden.
    if (PlayerHumanController* player = Player()) player->BoostSpeedBy(playerExtraSpeed, seconds);
    StartBadge(MatRVType::PlayerBooster, seconds);
}

void BoosterAdsController::RewardWorkerBooster(float seconds) {
    seconds = EndOf(MatRVType::WorkerBooster, seconds);
    GameManager* gm = GameManager::instance.Get();
    // Workers are reached through the ProgressManager. If it or the GameManager is missing, the
    // effect is skipped and the badge runs all the same.
    if (ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr)
        pm->SpeedUpAllWorkersBy(workerExtraSpeed, seconds);
    StartBadge(MatRVType::WorkerBooster, seconds);
}

void BoosterAdsController::RewardMachineBooster(float seconds) {
    seconds = EndOf(MatRVType::MachineBooster, seconds);
    GameManager* gm = GameManager::instance.Get();
    // Machines take a multiplier, whereas the player and the workers are given an extra speed; the
    // two kinds of setting are not interchangeable.
    if (ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr)
        pm->SpeedUpAllFactoryBy(machineSpeedUpMultiplier, seconds);
    StartBadge(MatRVType::MachineBooster, seconds);
}

void BoosterAdsController::RewardCustomerBooster(float seconds) {
    seconds = EndOf(MatRVType::CustomerBooster, seconds);
    GameManager* gm = GameManager::instance.Get();
    // Hands over both the customer setting and the seconds, so the spawning is given the same
    // length as the badge.
    if (CustomerManager* customers = gm ? gm->customerManagerInstance.Get() : nullptr)
        customers->SpawnBoostedCustomers(extraCustomer, seconds);
    StartBadge(MatRVType::CustomerBooster, seconds);
}

void BoosterAdsController::RewardCashBooster(float seconds) {
    seconds = EndOf(MatRVType::RevenueBooster, seconds);
    // A static call, so no manager is looked up here. Only the length is passed; this class holds
    // no strength setting for the cash booster.
    GameManager::BoostCash(seconds);
    StartBadge(MatRVType::RevenueBooster, seconds);
}

// Gives the longer of the time left and the new time; the two are not added. With 40 s left a 60 s
// reward gives 60, with 90 s left it gives 90. A kind whose badge is missing or not running gets
// `seconds` unchanged.
float BoosterAdsController::EndOf(MatRVType kind, float seconds) const {
    const BoosterTimerController* badge = BadgeOf(kind);
    return badge && badge->IsRunning() ? std::max(badge->GetRemainingTimer(), seconds) : seconds;
}

// Starts the badge at the length the effect was given and takes the kind's offer down. A missing
// badge is logged and the button is still hidden, but the running booster then goes unseen by
// EndOf and by the queries below.
void BoosterAdsController::StartBadge(MatRVType kind, float seconds) {
    if (BoosterTimerController* badge = BadgeOf(kind)) badge->StartTimer(seconds);
    else Log::Error(Name() + ": the " + EnumName(kind) + " badge is not set");
    if (AdsButtonController* button = ButtonOf(kind)) button->HideButton();
}

// ---------------------------------------------------------------- Offers

void BoosterAdsController::TurnOnButton(MatRVType kind, float seconds) {
    // Does not test whether the booster already runs; IsKindActive answers that. An unset button
    // is passed over silently.
    if (AdsButtonController* button = ButtonOf(kind)) button->ActivateWithTimer(seconds);
}

void BoosterAdsController::TurnOffExtraCashButton() {
    // Goes straight to HideButton, so this path does not run the OnHideTimerEnded that follows a
    // countdown.
    if (ExtraCashAdsButton* button = extraCashButton.Get()) button->HideButton();
}

// The one place that ties a kind to its button. Null for WelcomeBack and for a handle that does
// not resolve, so callers must check. The loops in Awake and OnPlayerCoupon depend on it, so a new
// kind has to be added there as well.
AdsButtonController* BoosterAdsController::ButtonOf(MatRVType kind) const {
    switch (kind) {
        case MatRVType::PlayerBooster: return playerSpeedBoosterbutton.Get();
        case MatRVType::WorkerBooster: return workerBoosterButton.Get();
        case MatRVType::MachineBooster: return machineBoosterButton.Get();
        case MatRVType::CustomerBooster: return extraCustomerButton.Get();
        case MatRVType::RevenueBooster: return cashBoosterButton.Get();
        case MatRVType::ExtraCash: return extraCashButton.Get();
        case MatRVType::WelcomeBack: break;
    }
    return nullptr;
}

// ExtraCash and WelcomeBack fall to the default and give null: neither has a running time to show.
BoosterTimerController* BoosterAdsController::BadgeOf(MatRVType kind) const {
    switch (kind) {
        case MatRVType::PlayerBooster: return boosterPlayerInstance.Get();
        case MatRVType::WorkerBooster: return boosterWorkerInstance.Get();
        case MatRVType::MachineBooster: return boosterMachineInstance.Get();
        case MatRVType::CustomerBooster: return boosterCustomerInstance.Get();
        case MatRVType::RevenueBooster: return boosterCashInstance.Get();
        default: break;
    }
    return nullptr;
}

// True while the kind is either running or on offer. ExtraCash has no badge, so for it the button
// alone decides.
bool BoosterAdsController::IsKindActive(MatRVType kind) const {
    const BoosterTimerController* badge = BadgeOf(kind);
    const AdsButtonController* button = ButtonOf(kind);
    return (badge && badge->IsRunning()) || (button && button->IsShown());
}

// Passes on the badge's remaining time without asking whether it runs; 0 when the kind has no
// badge.
float BoosterAdsController::TimerOf(MatRVType kind) const {
    const BoosterTimerController* badge = BadgeOf(kind);
    return badge ? badge->GetRemainingTimer() : 0;
}

// Looks at running badges only; a booster that is merely offered does not count. ExtraCash is left
// out because it has no badge.
bool BoosterAdsController::AnyBoosterActive() const {
    for (MatRVType kind : {MatRVType::PlayerBooster, MatRVType::WorkerBooster, MatRVType::MachineBooster,
                           MatRVType::CustomerBooster, MatRVType::RevenueBooster})
        if (const BoosterTimerController* badge = BadgeOf(kind); badge && badge->IsRunning()) return true;
    return false;
}

// The counterpart for offers: shown buttons count, running boosters do not. ExtraCash is not in
// the list, so an extra cash button on screen still gives false.
bool BoosterAdsController::CheckIfAnyButtonActive() const {
    for (MatRVType kind : {MatRVType::MachineBooster, MatRVType::PlayerBooster, MatRVType::WorkerBooster,
                           MatRVType::CustomerBooster, MatRVType::RevenueBooster})
        if (const AdsButtonController* button = ButtonOf(kind); button && button->IsShown()) return true;
    return false;
}

// This and the next four also answer true while the booster is only offered. To learn whether it
// is really running, read the badge rather than these.
bool BoosterAdsController::CheckIfPlayerBoosterActive() const { return IsKindActive(MatRVType::PlayerBooster); }
bool BoosterAdsController::CheckIfWorkerBoosterActive() const { return IsKindActive(MatRVType::WorkerBooster); }
bool BoosterAdsController::CheckIfMachineBoosterActive() const { return IsKindActive(MatRVType::MachineBooster); }
bool BoosterAdsController::CheckIfCustomerBoosterActive() const { return IsKindActive(MatRVType::CustomerBooster); }
bool BoosterAdsController::CheckIfCashBoosterActive() const { return IsKindActive(MatRVType::RevenueBooster); }
// Seconds left on the badge, not the time left on the offer button, which keeps its own hide
// timer.
float BoosterAdsController::GetPlayerBoosterTimer() const { return TimerOf(MatRVType::PlayerBooster); }
float BoosterAdsController::GetWorkerBosterTimer() const { return TimerOf(MatRVType::WorkerBooster); }
float BoosterAdsController::GetMachineBoosterTimer() const { return TimerOf(MatRVType::MachineBooster); }
float BoosterAdsController::GetCustomerBoosterTimer() const { return TimerOf(MatRVType::CustomerBooster); }
float BoosterAdsController::GetCashBoosterTimer() const { return TimerOf(MatRVType::RevenueBooster); }
