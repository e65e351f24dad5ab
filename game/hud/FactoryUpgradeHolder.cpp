/*
 * Prices, shows and carries out one upgrade of the bound station, with factoryUpgradeType choosing
 * between its speed and stack level throughout. Bind must come before UpdateHolder, which packs
 * the station's state and the player's wallet into an UpgradeOffer and lets that offer set the
 * labels and buttons. A cash press and a rewarded request both end in the same Upgrade(), then
 * redraw the row and tell the menu. Once an offer has asked for it, coupon changes redraw the row
 * too, until the component is destroyed.
 */
#include "game/hud/FactoryUpgradeHolder.h"

#include "game/hud/CanvasManager.h"
#include "game/hud/UpgradeMenuController.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/MyVantor.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/CounterController.h"
#include "game/stations/FactoryController.h"
#include "platform/ui/Button.h"

PLUMBURY_REGISTER_COMPONENT(FactoryUpgradeHolder)

namespace {
// Null while there is no GameManager or it has no player, so callers test the result before
// reading cash or coupons.
PlayerHumanController* Wallet() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}
}  // namespace

void FactoryUpgradeHolder::Fields(FieldVisitor& v) {
    v("descriptionTMP", descriptionTMP);
    v("priceTMP", priceTMP);
    v("upgradeButton", upgradeButton);
    v("fullyUpgradedObj", fullyUpgradedObj);
    v("adsButton", adsButton);
    v("couponButtonObj", couponButtonObj);
    v("placementID", placementID);
    v("factoryUpgradeType", factoryUpgradeType);
}

void FactoryUpgradeHolder::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressUpgradeButton", &FactoryUpgradeHolder::OnPressUpgradeButton);
    t.Bind("OnPressWatchAdsButton", &FactoryUpgradeHolder::OnPressWatchAdsButton);
}

// Only stores the two handles; nothing is drawn until UpdateHolder runs.
void FactoryUpgradeHolder::Bind(FactoryController& factory, UpgradeMenuController* menu) {
    factoryInstance = Handle<FactoryController>(&factory);
    UpgradeMenuInstance = Handle<UpgradeMenuController>(menu);
}

int FactoryUpgradeHolder::Level() const {
    const FactoryController* f = factoryInstance.Get();
    if (!f) return 0;
    return factoryUpgradeType == FactoryUpgradeType::Speed ? f->currentFactorySpeedLevel : f->currentFactoryLevel;
}

int FactoryUpgradeHolder::Price() const {
    FactoryController* f = factoryInstance.Get();
    if (!f) return UpgradeOffer::kNoUpgradeLeft;
    return factoryUpgradeType == FactoryUpgradeType::Speed ? f->GetFactorySpeedUpgradePrice()
                                                           : f->GetFactoryStackUpgradePrice();
}

UpgradeOffer FactoryUpgradeHolder::CurrentOffer() {
    UpgradeOffer::Input in;
    in.factory = true;
    FactoryController* f = factoryInstance.Get();
    // Without a station only the factory flag is set, so the offer is made from the input's
    // defaults and _price keeps its last value.
    if (!f) return UpgradeOffer::For(in);
    in.speed = factoryUpgradeType == FactoryUpgradeType::Speed;
    in.unlocked = f->isUnlocked;
    in.level = Level();
    in.price = Price();
    in.hasCouponButton = static_cast<bool>(couponButtonObj);
    if (PlayerHumanController* p = Wallet()) {
        in.coupons = p->GetCouponAmount();
        in.cash = p->GetCashAmount();
    }
    in.moreAds = MyVantor::ABNoTouchType == ABNoTouch::UpgradeMenuMoreAds;
    _price = in.price;
    return UpgradeOffer::For(in);
}

void FactoryUpgradeHolder::UpdateHolder() {
    if (!factoryInstance) return;
    const UpgradeOffer offer = CurrentOffer();
    offer.Apply({descriptionTMP, priceTMP, upgradeButton, adsButton, couponButtonObj, fullyUpgradedObj});
    // The current state is or-ed in, so a later offer that no longer follows coupons does not end
    // the listening; OnDestroy does.
    FollowCoupons(offer.followsCoupons || followingCoupons_);
}

void FactoryUpgradeHolder::FollowCoupons(bool follow) {
    // Keeps start and stop paired: a call that changes nothing returns here, so ten redraws in a
    // row still register one listener.
    if (follow == followingCoupons_) return;
    followingCoupons_ = follow;
    if (follow) EventManager::StartListeningEventForScore("PlayerCoupon", this, &FactoryUpgradeHolder::CouponAmountChanged);
    else EventManager::StopListeningEventForScore("PlayerCoupon", this, &FactoryUpgradeHolder::CouponAmountChanged);
}

void FactoryUpgradeHolder::CouponAmountChanged(int) { UpdateHolder(); }

void FactoryUpgradeHolder::OnDestroy() {
    // The event was given this component's address, so the listening ends before the base class
    // tears the component down.
    FollowCoupons(false);
    Super::OnDestroy();
}

void FactoryUpgradeHolder::OnPressUpgradeButton() {
    SoundManager::PlayTapSfx();
    FactoryController* f = factoryInstance.Get();
    PlayerHumanController* player = Wallet();
    if (!f || !player || !f->isUnlocked) return;
    // Read anew at the press rather than taken from _price, which may date from an earlier redraw.
    const int cost = Price();
    _price = cost;
    if (UpgradeOffer::IsMaxed(cost)) return;
    // At a cost of 500, cash of 499 shakes the cash counter and buys nothing, while exactly 500
    // goes on to the payment.
    if (player->GetCashAmount() < cost) {
        if (CanvasManager* hub = GameManager::instance ? GameManager::instance->canvasManagerInstance.Get() : nullptr)
            if (CounterController* c = hub->counterInstance.Get()) c->ShakeCashOnce();
        return;
    }
    // Paid first: a refused payment upgrades nothing. The station's upgrade writes its own file, the
    // wallet's is written after it.
    if (!player->PayForUpgrade(cost)) return;
    // Sent before Upgrade(), so the level reported is the one read before the station is upgraded.
    GameSingleton::SubmitDesignEvent("Factory_Upgrade", f->gameObject().Name(), EnumName(factoryUpgradeType),
                                     std::to_string(cost), std::to_string(Level()));
    Upgrade();
    player->SavePlayerFileNow();
    UpdateHolder();
    if (UpgradeMenuController* menu = UpgradeMenuInstance.Get()) menu->UpgradeSuccessful();
}

void FactoryUpgradeHolder::OnPressWatchAdsButton() {
    SoundManager::PlayTapSfx();
    StartWatchingAds();
}

void FactoryUpgradeHolder::StartWatchingAds() {
    FactoryController* f = factoryInstance.Get();
    // Tested before the request is made, so no video is asked for when the station is locked or
    // its price reads as maxed.
    if (!f || !f->isUnlocked || UpgradeOffer::IsMaxed(Price())) return;
    RVAdRequest request;
    // The constructor fills placementID, but the field can be set to empty text through Fields;
    // the constant then takes its place.
    request.placement = placementID.empty() ? kPlacement : placementID;
    StartRewardedRequest(request, kCouponUsage);
}

void FactoryUpgradeHolder::RewardPlayerAfterWatchingAds(const RVAdRequest& request) {
    // A request that TakeReward turns down ends here, before the event is sent and the station
    // upgraded.
    if (!TakeReward(request)) return;
    FactoryController* f = factoryInstance.Get();
    if (!f) return;
    GameSingleton::SubmitDesignEvent("Factory_Upgrade", f->gameObject().Name(), EnumName(factoryUpgradeType), "Ads",
                                     std::to_string(Level()));
    Upgrade();
    UpdateHolder();
    if (UpgradeMenuController* menu = UpgradeMenuInstance.Get()) menu->UpgradeSuccessful();
}

void FactoryUpgradeHolder::Upgrade() {
    FactoryController* f = factoryInstance.Get();
    if (!f) return;
    // The station's own upgrade plays its camera move and sound and writes its file.
    if (factoryUpgradeType == FactoryUpgradeType::Speed) f->UpgradeSpeedFactory();
    else f->UpgradeFactory();
}
