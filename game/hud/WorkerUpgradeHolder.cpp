/*
 * Shows and sells the next level of one carrier's stack or speed. Bind must tie the holder to a
 * carrier first; until then refreshes do nothing and presses stop early. UpdateHolder gathers
 * carrier and wallet values into an UpgradeOffer, which sets the widgets. Both ways of paying,
 * cash directly and video or coupon through the inherited rewarded request, meet in Upgrade and
 * then AfterUpgrade. A press reads the price from the carrier again, so the stored price is never
 * what gets charged.
 */
#include "game/hud/WorkerUpgradeHolder.h"

#include "game/hud/CanvasManager.h"
#include "game/hud/UpgradeMenuController.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/MyVantor.h"
#include "game/mart/SoundManager.h"
#include "game/people/CameraController.h"
#include "game/people/PlayerController.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/CounterController.h"
#include "platform/ui/Button.h"

PLUMBURY_REGISTER_COMPONENT(WorkerUpgradeHolder)
PLUMBURY_REGISTER_COMPONENT(PlayerUpgradeHolder)

namespace {
// Null while there is no game manager or no player; CurrentOffer then keeps the default cash and
// coupon counts, and a cash press stops.
PlayerHumanController* Wallet() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}
}  // namespace

void WorkerUpgradeHolder::Fields(FieldVisitor& v) {
    v("workerUpgradeType", workerUpgradeType);
    v("descriptionTMP", descriptionTMP);
    v("priceTMP", priceTMP);
    v("upgradeButton", upgradeButton);
    v("adsButton", adsButton);
    v("couponButtonObj", couponButtonObj);
    v("fullyUpgradedObj", fullyUpgradedObj);
    v("placementID", placementID);
}

void WorkerUpgradeHolder::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressUpgradeButton", &WorkerUpgradeHolder::OnPressUpgradeButton);
    t.Bind("OnPressWatchAdsButton", &WorkerUpgradeHolder::OnPressWatchAdsButton);
}

void WorkerUpgradeHolder::Bind(PlayerController& worker, UpgradeMenuController* menu) {
    workerInstance = Handle<PlayerController>(&worker);
    upgradeMenuInstance = Handle<UpgradeMenuController>(menu);
}

// Every type other than Speed reads the stack level, so a further upgrade type would need its own
// case here and wherever a price is chosen.
int WorkerUpgradeHolder::Level() const {
    const PlayerController* w = workerInstance.Get();
    if (!w) return 0;
    return workerUpgradeType == WorkerUpgradeType::Speed ? w->currentSpeedLevel : w->currentStackLevel;
}

// Takes a fresh snapshot on each call and, as a side effect, stores the price in the holder.
// Without a carrier the offer comes from an untouched input and the stored price keeps its last
// value.
UpgradeOffer WorkerUpgradeHolder::CurrentOffer() {
    UpgradeOffer::Input in;
    PlayerController* w = workerInstance.Get();
    if (!w) return UpgradeOffer::For(in);
    in.speed = workerUpgradeType == WorkerUpgradeType::Speed;
    in.unlocked = w->IsUnlocked();
    in.level = Level();
    in.price = in.speed ? w->GetWorkerSpeedUpgradePrice() : w->GetWorkerStackUpgradePrice();
    in.hasCouponButton = static_cast<bool>(couponButtonObj);
    if (PlayerHumanController* p = Wallet()) {
        in.coupons = p->GetCouponAmount();
        in.cash = p->GetCashAmount();
    }
    in.moreAds = MyVantor::ABNoTouchType == ABNoTouch::UpgradeMenuMoreAds;
    price = in.price;
    return UpgradeOffer::For(in);
}

void WorkerUpgradeHolder::UpdateHolder() {
    if (!workerInstance) return;
    const UpgradeOffer offer = CurrentOffer();
    offer.Apply({descriptionTMP, priceTMP, upgradeButton, adsButton, couponButtonObj, fullyUpgradedObj});
    // Once an offer has asked for coupons, the holder keeps listening until OnDestroy, even if a
    // later offer does not ask. A refresh started by CouponAmountChanged therefore never removes
    // the listener while its own event is being delivered.
    FollowCoupons(offer.followsCoupons || followingCoupons_);
}

void WorkerUpgradeHolder::UpdateButtons() { UpdateHolder(); }

void WorkerUpgradeHolder::FollowCoupons(bool follow) {
    // Listens once at most, however often the holder is refreshed.
    if (follow == followingCoupons_) return;
    followingCoupons_ = follow;
    if (follow) EventManager::StartListeningEventForScore("PlayerCoupon", this, &WorkerUpgradeHolder::CouponAmountChanged);
    else EventManager::StopListeningEventForScore("PlayerCoupon", this, &WorkerUpgradeHolder::CouponAmountChanged);
}

void WorkerUpgradeHolder::CouponAmountChanged(int) { UpdateHolder(); }

// The event manager was given this holder as a listener, so the subscription has to end before the
// holder is gone.
void WorkerUpgradeHolder::OnDestroy() {
    FollowCoupons(false);
    Super::OnDestroy();
}

void WorkerUpgradeHolder::OnPressUpgradeButton() {
    SoundManager::PlayTapSfx();
    PlayerController* w = workerInstance.Get();
    PlayerHumanController* player = Wallet();
    if (!w || !player || !w->IsUnlocked()) return;
    const int cost = workerUpgradeType == WorkerUpgradeType::Speed ? w->GetWorkerSpeedUpgradePrice()
                                                                   : w->GetWorkerStackUpgradePrice();
    price = cost;
    // The price itself tells whether the carrier is maxed, so this test must come before the cost
    // is compared with the cash or paid.
    if (UpgradeOffer::IsMaxed(cost)) return;
    // Cash equal to the cost is enough: 500 against a cost of 500 goes on to the payment, 499 only
    // shakes the counter and returns.
    if (player->GetCashAmount() < cost) {
        if (CanvasManager* hub = GameManager::instance ? GameManager::instance->canvasManagerInstance.Get() : nullptr)
            if (CounterController* c = hub->counterInstance.Get()) c->ShakeCashOnce();
        return;
    }
    // Paid first: a refused payment upgrades nothing. The carrier's upgrade writes its own file, the
    // wallet's is written after it.
    if (!player->PayForUpgrade(cost)) return;
    // Sent before Upgrade, so it carries the level being left: a carrier standing at level 3 is
    // reported with 3.
    GameSingleton::SubmitDesignEvent("Workers_Upgrade", w->gameObject().Name(), EnumName(workerUpgradeType),
                                     std::to_string(cost), std::to_string(Level()));
    Upgrade();
    player->SavePlayerFileNow();
    AfterUpgrade();
}

void WorkerUpgradeHolder::OnPressWatchAdsButton() {
    SoundManager::PlayTapSfx();
    StartWatchingAds();
}

// Only opens the request; the upgrade waits for RewardPlayerAfterWatchingAds. Locked and maxed
// carriers are turned away here, before a video or coupon is asked for.
void WorkerUpgradeHolder::StartWatchingAds() {
    PlayerController* w = workerInstance.Get();
    if (!w || !w->IsUnlocked()) return;
    const int cost = workerUpgradeType == WorkerUpgradeType::Speed ? w->GetWorkerSpeedUpgradePrice()
                                                                   : w->GetWorkerStackUpgradePrice();
    if (UpgradeOffer::IsMaxed(cost)) return;
    RVAdRequest request;
    request.placement = placementID.empty() ? kPlacement : placementID;
    StartRewardedRequest(request, kCouponUsage);
}

// Nothing is upgraded unless TakeReward accepts the request. The carrier is looked up again
// because time passes between request and reward, and it may be gone by then.
void WorkerUpgradeHolder::RewardPlayerAfterWatchingAds(const RVAdRequest& request) {
    if (!TakeReward(request)) return;
    PlayerController* w = workerInstance.Get();
    if (!w) return;
    GameSingleton::SubmitDesignEvent("Workers_Upgrade", w->gameObject().Name(), EnumName(workerUpgradeType), "Ads",
                                     std::to_string(Level()));
    Upgrade();
    AfterUpgrade();
}

void WorkerUpgradeHolder::Upgrade() {
    PlayerController* w = workerInstance.Get();
    if (!w) return;
    if (workerUpgradeType == WorkerUpgradeType::Stack) w->UpgradeCarryingLimit();
    else w->UpgradeSpeed();
}

// Shared end of both payments. The holder is refreshed first, since the upgrade has changed the
// level and price it shows. The camera highlight needs a live carrier and a CameraController; the
// menu is told last, whether or not the camera took part.
void WorkerUpgradeHolder::AfterUpgrade() {
    UpdateHolder();
    GameManager* gm = GameManager::instance.Get();
    PlayerController* w = workerInstance.Get();
    if (gm && w)
        if (auto* rig = dynamic_cast<CameraController*>(Object::Find(gm->cameraInstance.Id())))
            rig->ImmediateHighlightAfterUpgradeFor(w->transform());
    if (UpgradeMenuController* menu = upgradeMenuInstance.Get()) menu->UpgradeSuccessful();
}
