/*
 * Shows a reward, pays it to the player once and destroys itself. The amount is settled in Awake;
 * the claim button pays it directly, while the ad button sends a request for twice the amount,
 * answered in RewardPlayerAfterWatchingAds. Both ways end in PayAndClose, where paid_ lets a
 * single payment through. welcomeScreenType decides how the amount is found and whether it is paid
 * as cash, a coffee refund or coupons.
 */
#include "game/hud/UpdateScreenController.h"

#include <string>

#include "game/mart/CashMath.h"
#include "game/mart/GameManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/motion/Tween.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(UpdateScreenController)

namespace {
PlayerHumanController* Player() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}

bool IsWelcome(WelcomeScreenType t) {
    return t == WelcomeScreenType::WelcomeMartType || t == WelcomeScreenType::WelcomeMartEventType;
}
}  // namespace

void UpdateScreenController::Fields(FieldVisitor& v) {
    v("welcomeScreenType", welcomeScreenType);
    v("martCashAmount", martCashAmount);
    v("martTitleColorList", martTitleColorList);
    v("martNameList", martNameList);
    v("cashAmount", cashAmount);
    v("cashAmountTMP", cashAmountTMP);
    v("canvasGroup", canvasGroup);
    v("martNameTMP", martNameTMP);
    v("placementID", placementID);
    v("couponObj", couponObj);
    v("adObj", adObj);
    v("martWelcomeScreenIcon", martWelcomeScreenIcon);
}

void UpdateScreenController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressClaimButton", &UpdateScreenController::OnPressClaimButton);
    t.Bind("OnPressWatchAdsToDoubleButton", &UpdateScreenController::OnPressWatchAdsToDoubleButton);
}

void UpdateScreenController::Awake() {
    if (placementID.empty()) placementID = kDefaultPlacement;
    // Worked out at creation, so a claim in the screen's first frame already pays the right amount.
    PrepareReward();
}

void UpdateScreenController::PrepareReward() {
    GameManager* gm = GameManager::instance.Get();
    const int scene = gm ? gm->sceneIndex : 0;
    // The lists are indexed by scene and checked one by one, as their lengths may differ: a list
    // of 3 serves scenes 0 to 2, and scene 3 leaves that setting as it was. Without a game manager
    // scene 0 is used.
    const auto has = [scene](const auto& list) { return scene >= 0 && scene < static_cast<int>(list.size()); };
    if (IsWelcome(welcomeScreenType)) {
        // A mart the table has no amount for keeps the editor's amount rather than reading past the end.
        if (has(martCashAmount)) cashAmount = martCashAmount[static_cast<size_t>(scene)];
        else Log::Warning(Format("{0}: no welcome cash for scene {1}; {2} is paid", Name(), scene, cashAmount));
        if (Label* title = martNameTMP.Get()) {
            if (has(martTitleColorList)) title->color = martTitleColorList[static_cast<size_t>(scene)];
            if (has(martNameList)) title->SetText(martNameList[static_cast<size_t>(scene)]);
        }
        if (Image* icon = martWelcomeScreenIcon.Get(); icon && gm) icon->sprite = gm->GetMartIcon();
        PlayerHumanController* player = Player();
        // One of the two objects is shown: the coupon when the player holds at least one, else the
        // ad, also when there is no player.
        const bool coupons = player && player->GetCouponAmount() > 0;
        if (GameObject* o = couponObj.Get()) o->SetActive(coupons);
        if (GameObject* o = adObj.Get()) o->SetActive(!coupons);
    }
    // The coupon gift replaces the editor's amount, and cashAmount then counts coupons. The label
    // is written after this, so it shows what will be paid.
    if (welcomeScreenType == WelcomeScreenType::CouponType) cashAmount = kGiftCoupons;
    SetCashAmountTo(cashAmount);
}

void UpdateScreenController::OnEnable() {
    if (welcomeScreenType != WelcomeScreenType::CouponType) return;
    CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    group->alpha = 0;
    // A fade left from an earlier enabling is ended before a new one starts. Unscaled time lets it
    // run while the game's time is stopped.
    Tween::KillTweensOf(*group);
    Tween::To(*group, &CanvasGroup::alpha, 1.0f, kFadeSeconds)->SetUpdate(TweenUpdate::Unscaled);
}

void UpdateScreenController::SetCashAmountTo(int amount) {
    cashAmount = amount;
    if (Label* l = cashAmountTMP.Get()) l->SetText(std::to_string(cashAmount));
}

void UpdateScreenController::OnPressClaimButton() {
    SoundManager::PlayTapSfx();
    PayAndClose(cashAmount);
}

void UpdateScreenController::OnPressWatchAdsToDoubleButton() {
    SoundManager::PlayTapSfx();
    StartWatchingAds();
}

void UpdateScreenController::StartWatchingAds() {
    if (paid_) return;
    RVAdRequest request;
    request.placement = placementID;
    request.kind = MatRVType::ExtraCash;
    // The product is formed in 64 bits: twice 1,500,000,000 is 3,000,000,000, more than a 32-bit
    // int holds, so doubling as int would overflow before Saturate saw it.
    request.amount = CashMath::Saturate(2LL * cashAmount);
    // Neither a coupon nor a video: nothing happens and the plain claim stays.
    StartRewardedRequest(request, kCouponUsage);
}

void UpdateScreenController::RewardPlayerAfterWatchingAds(const RVAdRequest& request) {
    // paid_ is tested first, so an answer arriving after a plain claim does not reach TakeReward.
    if (paid_ || !TakeReward(request)) return;
    PayAndClose(request.amount);
}

void UpdateScreenController::PayAndClose(int amount) {
    if (paid_) return;
    PlayerHumanController* player = Player();
    if (!player) {
        Log::Error(Name() + ": no player to pay the reward to; the screen stays open");
        return;
    }
    // Set once a player is known, so a failed try can be repeated, and before the payout, so a
    // second call made during it pays nothing.
    paid_ = true;
    switch (welcomeScreenType) {
        // The refund stays once only, doubled or not.
        case WelcomeScreenType::RefundCoffeeType: player->RefundCoffee(amount); break;
        // The gift is coupons, and so is its double.
        case WelcomeScreenType::CouponType: player->GiveExtraCoupon(amount, 0); break;
        default: player->GiveExtraCash(amount, 0); break;
    }
    // The wallet has written the reward; only now is the screen done with for good.
    if (!oneTimeFlag.empty()) Prefs::Instance().SetFlag(oneTimeFlag, true);
    SoundManager::GameIsInGameplayMode();
    gameObject().SetActive(false);
    Destroy(&gameObject());
}
