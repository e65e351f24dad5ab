/*
 * Shows one step of a rolling offer and pays its rewards when the step is claimed. Start works out
 * the cash figure and puts it on the label, and GiveReward later pays that stored figure. The
 * button handlers pass the press to the RollingOfferManager found above this object, which decides
 * whether the step may be claimed. After paying, GiveReward asks for the next step to be unlocked,
 * and IsLocked reads a step's state from its overlay. Rewards and amounts are two parallel lists,
 * so both must be edited together.
 */
#include "game/offers/RollingOfferHolder.h"

#include <algorithm>

#include "game/hud/CanvasManager.h"
#include "game/mart/CashMath.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/offers/BoosterAdsController.h"
#include "game/offers/RollingOfferManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(RollingOfferHolder)

namespace {

constexpr float kSecondsPerMinute = 60;

PlayerHumanController* Player() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}

BoosterAdsController* Boosters() {
    GameManager* gm = GameManager::instance.Get();
    CanvasManager* hub = gm ? gm->canvasManagerInstance.Get() : nullptr;
    GameObject* offers = hub ? hub->boosterAdsIntance.Get() : nullptr;
    return offers ? offers->GetComponent<BoosterAdsController>() : nullptr;
}

// Start uses this to show the info object, and GiveReward to name what was missing in its error.
bool IsBooster(RORewardType type) {
    return type == RORewardType::Booster_Player || type == RORewardType::Booster_Worker ||
           type == RORewardType::Booster_Machine || type == RORewardType::Booster_Revenue ||
           type == RORewardType::Booster_Customer;
}

bool IsCash(RORewardType type) { return type == RORewardType::ExtraCashFormula || type == RORewardType::FixedCash; }

}  // namespace

void RollingOfferHolder::Fields(FieldVisitor& v) {
    v("infoObj", infoObj);
    v("buttonObjList", buttonObjList);
    v("adObj", adObj);
    v("couponObj", couponObj);
    v("alphaImage", alphaImage);
    v("lockTransform", lockTransform);
    v("rollingOfferType", rollingOfferType);
    v("rollingOfferRewardList", rollingOfferRewardList);
    v("rewardAmount", rewardAmount);
    v("cashRewardTMP", cashRewardTMP);
    v("cashImage", cashImage);
    v("rewardDelay", rewardDelay);
}

void RollingOfferHolder::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressClaimFreeButton", &RollingOfferHolder::OnPressClaimFreeButton);
    t.Bind("OnPressWatchAdsButton", &RollingOfferHolder::OnPressWatchAdsButton);
}

void RollingOfferHolder::Awake() {
    // The enum's numeric value is the index of the button to show, so buttonObjList must follow
    // the order of ROType. The other buttons are switched off.
    for (size_t i = 0; i < buttonObjList.size(); ++i)
        if (GameObject* b = buttonObjList[i].Get()) b->SetActive(static_cast<int>(i) == static_cast<int>(rollingOfferType));
    if (rollingOfferRewardList.size() != rewardAmount.size())
        Log::Error(Name() + ": rollingOfferRewardList and rewardAmount differ in length; the extra entries grant nothing");
}

void RollingOfferHolder::Start() {
    GameManager* gm = GameManager::instance.Get();
    ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    // Entries beyond the shorter list have no partner and are skipped here, as they are in
    // GiveReward.
    const size_t n = std::min(rollingOfferRewardList.size(), rewardAmount.size());
    for (size_t i = 0; i < n; ++i) {
        const RORewardType type = rollingOfferRewardList[i];
        if (IsBooster(type)) {
            if (GameObject* info = infoObj.Get()) info->SetActive(true);
            continue;
        }
        if (!IsCash(type)) continue;
        // The extra-cash amount is the player's (it never falls for them); a mart without one pays nobody.
        const int base = type == RORewardType::ExtraCashFormula && pm && Player() ? pm->GetCurrentMinimumMatActivateCost() : 0;
        // Kept in a field so that the claim pays the figure the label showed, even if the mart's
        // base cost has moved in between. Without a player or a ProgressManager the base is 0 and
        // a formula reward comes to 0; FixedCash does not use the base.
        cashRewardAmount = CashFor(type, rewardAmount[i], base);
        // Marts without cash icons keep the template's icon.
        if (Image* icon = cashImage.Get(); icon && gm && !gm->cashIconList.empty())
            icon->SetSprite(gm->GetCashIcon(cashRewardAmount).address);
        if (Label* l = cashRewardTMP.Get()) l->SetText(std::to_string(cashRewardAmount));
    }
}

void RollingOfferHolder::OnEnable() {
    // Only steps of the Ads type have an ad and a coupon look to switch between. listening_ keeps
    // the subscription single and tells OnDisable whether there is one to remove.
    if (rollingOfferType != ROType::Ads || listening_) return;
    listening_ = true;
    EventManager::StartListeningEventForScore("PlayerCoupon", this, &RollingOfferHolder::CouponAmountChanged);
    const PlayerHumanController* player = Player();
    // The event reports changes, so the current count is applied by hand once. Without a player
    // this shows the ad look.
    CouponAmountChanged(player ? player->GetCouponAmount() : 0);
}

void RollingOfferHolder::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    EventManager::StopListeningEventForScore("PlayerCoupon", this, &RollingOfferHolder::CouponAmountChanged);
}

// Negative inputs are clamped to zero, and kinds that are not cash give 0. The product is formed
// in long long because it can pass the int range before the division: 200 percent of 20,000,000 is
// 4,000,000,000 first and 40,000,000 after.
int RollingOfferHolder::CashFor(RORewardType type, int amount, int base) {
    if (type == RORewardType::FixedCash) return std::max(amount, 0);
    if (type != RORewardType::ExtraCashFormula) return 0;
    // A percentage of the extra-cash amount, in whole numbers: 150% of 1001 is 1502.
    return CashMath::CeilDivide(static_cast<long long>(std::max(amount, 0)) * std::max(base, 0), 100);
}

void RollingOfferHolder::CouponAmountChanged(int coupons) {
    // Zero coupons show the ad object and one or more the coupon object, matching the base
    // request, which spends a coupon before it considers a video.
    if (GameObject* o = adObj.Get()) o->SetActive(coupons == 0);
    if (GameObject* o = couponObj.Get()) o->SetActive(coupons > 0);
}

// ================================================================ Buttons

RollingOfferManager* RollingOfferHolder::Chain() const {
    // The search starts at the parent, so a step without a parent has no chain and callers must
    // handle null.
    const Transform* parent = transform().Parent();
    return parent ? parent->gameObject().GetComponentInParent<RollingOfferManager>(true) : nullptr;
}

void RollingOfferHolder::OnPressClaimFreeButton() {
    SoundManager::PlayTapSfx();
    // The step passes itself along, so the chain can check that it is the one to be claimed.
    if (RollingOfferManager* chain = Chain()) chain->ClaimFree(*this);
    else Log::Error(Name() + ": the step is not under a rolling offer");
}

// A press on a step that cannot be claimed yet plays the tap sound and does nothing else.
void RollingOfferHolder::OnPressWatchAdsButton() {
    SoundManager::PlayTapSfx();
    // The request belongs to the chain, which pays its current step.
    if (RollingOfferManager* chain = Chain(); chain && chain->CanClaim(*this)) chain->StartWatchingAds();
}

// ================================================================ Rewards

void RollingOfferHolder::GiveReward() {
    // The buttons go first, so the step cannot be pressed again once its rewards are being handed
    // out.
    for (const auto& h : buttonObjList)
        if (GameObject* b = h.Get()) b->SetActive(false);
    PlayerHumanController* player = Player();
    BoosterAdsController* boosters = Boosters();
    GameManager* gm = GameManager::instance.Get();
    const size_t n = std::min(rollingOfferRewardList.size(), rewardAmount.size());
    for (size_t i = 0; i < n; ++i) {
        const RORewardType type = rollingOfferRewardList[i];
        const int amount = rewardAmount[i];
        // Booster amounts are in minutes: 5 becomes 300 seconds, and a negative amount becomes 0.
        // Coupon and cash entries ignore this value.
        const float seconds = static_cast<float>(std::max(amount, 0)) * kSecondsPerMinute;
        bool granted = true;
        switch (type) {
            case RORewardType::Coupon:
                // rewardDelay counts the coupon and cash grants so far, spacing them out. Starting
                // from 0, a coupon followed by cash gets delays of 0 and one kGrantStagger.
                // Boosters take no slot in this sequence.
                if (player) player->GiveExtraCoupon(amount, static_cast<float>(rewardDelay) * kGrantStagger);
                granted = player != nullptr;
                ++rewardDelay;
                break;
            case RORewardType::ExtraCashFormula:
            case RORewardType::FixedCash:
                // Pays the figure computed in Start, not rewardAmount, which for the formula kind
                // is a percentage. Start must therefore have run before a claim.
                if (player) player->GiveExtraCash(cashRewardAmount, static_cast<float>(rewardDelay) * kGrantStagger);
                granted = player != nullptr;
                ++rewardDelay;
                break;
            // The booster controller applies each strength (+10, +10, x2, 3 customers) with its badge, up to
            // the later end when one already runs.
            case RORewardType::Booster_Player:
                if (boosters) boosters->RewardPlayerBooster(seconds);
                granted = boosters != nullptr;
                break;
            case RORewardType::Booster_Worker:
                if (boosters) boosters->RewardWorkerBooster(seconds);
                granted = boosters != nullptr;
                break;
            case RORewardType::Booster_Machine:
                if (boosters) boosters->RewardMachineBooster(seconds);
                granted = boosters != nullptr;
                break;
            case RORewardType::Booster_Revenue:
                if (boosters) boosters->RewardCashBooster(seconds);
                granted = boosters != nullptr;
                break;
            case RORewardType::Booster_Customer:
                if (boosters) boosters->RewardCustomerBooster(seconds);
                granted = boosters != nullptr;
                break;
            case RORewardType::GoldBar:
                // Nothing in the game takes gold bars; the claim is not reported as paid.
                Log::Warning(Name() + ": a GoldBar reward grants nothing");
                granted = false;
                break;
        }
        // A reward that could not be granted is logged and left out of the claim event, but the
        // remaining entries are still paid and the next step still unlocks. GoldBar is exempt from
        // the error because it has already logged a warning.
        if (!granted) {
            if (type != RORewardType::GoldBar)
                Log::Error(Name() + ": no " + (IsBooster(type) ? "booster controller" : "player") + " to grant " +
                           EnumName(type));
            continue;
        }
        // The event carries the configured amount, so a formula reward reports its percentage,
        // such as 150, and not the cash paid.
        GameSingleton::SubmitDesignEvent("Claim", "RollingOffer", std::to_string(index), std::to_string(amount),
                                         EnumName(type));
    }
    RollingOfferManager* chain = Chain();
    CanvasManager* hub = gm ? gm->canvasManagerInstance.Get() : nullptr;
    GameObject* panel = hub ? hub->rollingOfferInstance.instance.Get() : nullptr;
    // When this chain is the panel the HUD holds, the unlock goes through the HUD; any other chain
    // is told directly. The two branches exclude each other, so one claim asks for one unlock.
    if (hub && chain && panel == &chain->gameObject()) hub->UnlockNextRollingOffer();
    else if (chain) chain->UnlockNextOffer();
}

// ================================================================ Lock

bool RollingOfferHolder::IsLocked() const {
    // The overlay object is the lock state: a step is locked while it is active, and a step
    // without an overlay counts as unlocked.
    const Image* overlay = alphaImage.Get();
    return overlay && overlay->gameObject().ActiveSelf();
}

void RollingOfferHolder::UnlockNoAnim() {
    // Switches both objects off at once, so IsLocked is false as soon as this returns.
    if (GameObject* lock = lockTransform.Get()) lock->SetActive(false);
    if (Image* overlay = alphaImage.Get()) overlay->gameObject().SetActive(false);
}

void RollingOfferHolder::Unlock() {
    GameObject* lock = lockTransform.Get();
    // The callbacks below capture handles and not this object, because the step or its images may
    // be destroyed while the tweens run.
    Handle<Image> overlay = alphaImage;
    // With no lock to animate, the overlay is removed immediately and the step opens without
    // delay.
    if (!lock) {
        if (Image* o = overlay.Get()) o->gameObject().SetActive(false);
        return;
    }
    Handle<Image> lockImage(lock->GetComponent<Image>());
    // The lock grows while it fades, and the overlay fades after its own wait. Both fades are
    // created in OnStart, so they read the alpha values current at that moment and not those at
    // the time of the call.
    Tween::Scale(lock->transform, kLockScale, kLockGrowSeconds)
        ->SetDelay(kLockWait)
        ->OnStart([lockImage, overlay] {
            // A lock object without an Image still scales; just its fade is skipped.
            if (Image* li = lockImage.Get())
                Tween::Float(li->color.a, 0, kLockFadeSeconds, [lockImage](float a) {
                    if (Image* i = lockImage.Get()) i->SetAlpha(a);
                })->SetTarget(li->gameObject());
            if (Image* o = overlay.Get())
                Tween::Float(o->color.a, 0, kOverlayFadeSeconds, [overlay](float a) {
                    if (Image* i = overlay.Get()) i->SetAlpha(a);
                })
                    ->SetDelay(kOverlayWait)
                    ->SetTarget(o->gameObject())
                    ->OnComplete([overlay] {
                        // Switching the overlay off is what makes IsLocked return false, so after
                        // Unlock the step still counts as locked until this fade has finished.
                        if (Image* i = overlay.Get()) i->gameObject().SetActive(false);
                    });
        });
}
