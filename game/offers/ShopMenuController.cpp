/*
 * Pays extra cash for a video or a coupon a limited number of times a day, and a free gift once a
 * day. UpdateLimitAds is the centre: it runs the day reset and then sets the watch button, so the
 * code that depends on the day's counters calls it first. A press spends a coupon or shows a
 * video, and both ways end in RewardPlayerAfterWatchingAds, which watching_ and hasReceivedRewards
 * hold to one payout per request. Ad and coupon events are heard between Subscribe and
 * Unsubscribe.
 */
#include "game/offers/ShopMenuController.h"

#include <algorithm>
#include <cmath>

#include "game/hud/CanvasManager.h"
#include "game/mart/CashMath.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(ShopMenuController)

namespace {

// The saved part of the shop, one field list for writing and reading.
struct ShopRecord {
    // Zero means that no day has been stored yet; Start replaces it with today.
    int savedDaysOfTheYear = 0;
    int currentAdsLimit = 5;
    bool hasClaimedFreeGift = false;
    void Fields(FieldVisitor& v) {
        v("savedDaysOfTheYear", savedDaysOfTheYear);
        v("currentAdsLimit", currentAdsLimit);
        v("hasClaimedFreeGift", hasClaimedFreeGift);
    }
};

constexpr int kSecondsPerDay = 86400;

}  // namespace

void ShopMenuController::Fields(FieldVisitor& v) {
    v("timerTMP", timerTMP);
    v("timerABTMP", timerABTMP);
    v("claimDailyButtonObj", claimDailyButtonObj);
    v("claimedDailyObj", claimedDailyObj);
    v("adsButton", adsButton);
    v("adObj", adObj);
    v("couponObj", couponObj);
    v("freeGiftAmountTMP", freeGiftAmountTMP);
    v("extraCashImage", extraCashImage);
    v("extraCashRVAmountTMP", extraCashRVAmountTMP);
    v("adsLimitText", adsLimitText);
    v("adsLoadingHolderObj", adsLoadingHolderObj);
    v("adsLimit", adsLimit);
    v("currentAdsLimit", currentAdsLimit);
}

void ShopMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressWatchAdsButton", &ShopMenuController::OnPressWatchAdsButton);
    t.Bind("OnPressFreeGiftButton", &ShopMenuController::OnPressFreeGiftButton);
    t.Bind("OnPressCloseButton", &ShopMenuController::OnPressCloseButton);
}

// ================================================================ Lifecycle

void ShopMenuController::Awake() {
    LoadData();
    MenuController::Awake();
}

void ShopMenuController::Start() {
    placementID = kPlacement;
    if (savedDaysOfTheYear == 0) {
        // A first day of play takes today as its reset day, so no reset runs on it.
        savedDaysOfTheYear = TodayOfYear();
        // LoadData restores the day from the save record, not from this preference, and the record
        // is written by NewSaveGame at a payout.
        Prefs::Instance().SetInt(kSavedDayPref, savedDaysOfTheYear);
    }
}

void ShopMenuController::Update() {
    // Unscaled time keeps the countdown running when the game's time scale is zero.
    timeRemaining -= Time::UnscaledDeltaTime();
    if (timeRemaining > 0) {
        WriteTimer();
        return;
    }
    // The day has turned while the shop is open: offer the new day now.
    UpdateLimitAds();
    // Comes after UpdateLimitAds, which refills the video count that this amount depends on.
    UpdateExtraCashAmount();
    UpdateFreeGiftButton();
    // Taken from the clock again, so frame-time drift does not add up. If the countdown ended a
    // little before the clock's midnight, no reset has run yet, and the short rest is counted down
    // before the next try.
    timeRemaining = SecondsToReset(Today());
    WriteTimer();
}

// Hiding, disabling and destroying may all unsubscribe; the subscribed_ check makes the repeats
// harmless.
void ShopMenuController::OnDisable() { Unsubscribe(); }

void ShopMenuController::OnDestroy() { Unsubscribe(); }

// ================================================================ Showing

void ShopMenuController::ShowMenu() {
    // One of the conditions HasNewsForButton checks for the HUD dot.
    Prefs::Instance().SetFlag(kSeenShopPref, true);
    // The last event may be old (the SDK tells changes only); ask once on opening.
    isAdsAvailable = AdsSdk::Instance().IsRewardedVideoAvailable();
    UpdateLimitAds();
    UpdateExtraCashAmount();
    Subscribe();
    if (!HasCoupons()) {
        const Button* button = adsButton.Get();
        // A missing button counts as not ready, so the loading holder shows as long as videos are
        // left.
        SetShown(adsLoadingHolderObj, currentAdsLimit > 0 && !(button && button->interactable));
    }
    GameSingleton::SubmitDesignEvent("ScreenView", "MarketplaceMenu", "", "", "");
}

void ShopMenuController::HideMenuWithDelay(float delay) {
    // Listening stops at once rather than after the delay, so events during the delay no longer
    // change the buttons.
    Unsubscribe();
    MenuController::HideMenuWithDelay(delay);
}

void ShopMenuController::UpdatePrice() {
    // Goes first because a day reset clears the claimed flag that UpdateFreeGiftButton shows.
    UpdateLimitAds();
    UpdateFreeGiftButton();
    timeRemaining = SecondsToReset(Today());
    WriteTimer();
}

void ShopMenuController::Subscribe() {
    // Without this check a second ShowMenu would register the listeners twice and overwrite the
    // ids needed to remove the first ones.
    if (subscribed_) return;
    subscribed_ = true;
    EventManager::StartListeningEventForScore("PlayerCoupon", this, &ShopMenuController::OnPlayerCoupon);
    AdsSdk& sdk = AdsSdk::Instance();
    // The SDK keeps the callbacks, so they hold a handle and do nothing once the shop is gone.
    Handle<ShopMenuController> self(this);
    listeners_[0] = sdk.AddAvailabilityListener([self](bool available) {
        if (ShopMenuController* s = self.Get()) s->OnAvailability(available);
    });
    listeners_[1] = sdk.AddRewardedListener([self](const std::string& placement) {
        if (ShopMenuController* s = self.Get()) s->OnRewarded(placement);
    });
    // A failed show ends the wait; the ad manager, which also hears it, owns the pause.
    listeners_[2] = sdk.AddShowFailedListener([self](const std::string&) {
        if (ShopMenuController* s = self.Get()) s->watching_ = false;
    });
}

void ShopMenuController::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    EventManager::StopListeningEventForScore("PlayerCoupon", this, &ShopMenuController::OnPlayerCoupon);
    // An id of 0 marks an empty slot; clearing each id after removal keeps it from being removed
    // twice.
    for (AdsSdk::ListenerId& id : listeners_)
        if (id != 0) {
            AdsSdk::Instance().RemoveListener(id);
            id = 0;
        }
}

// Gaining or losing coupons can switch the button between coupon and video. The count passed in is
// ignored, as HasCoupons reads it from the player.
void ShopMenuController::OnPlayerCoupon(int) { UpdateLimitAds(); }

void ShopMenuController::OnAvailability(bool available) {
    isAdsAvailable = available;
    UpdateLimitAds();
}

// A failed show and a finished payout both clear watching_, so a repeated callback for the same
// video pays nothing.
void ShopMenuController::OnRewarded(const std::string& placement) {
    // Another screen's video is not the shop's to pay.
    if (placement != kPlacement || !watching_) return;
    RewardPlayerAfterWatchingAds();
}

// ================================================================ Buttons

void ShopMenuController::OnPressWatchAdsButton() { StartWatchingAds(); }

void ShopMenuController::StartWatchingAds() {
    SoundManager::PlayTapSfx();
    // Runs before the count is checked, so a press just after midnight with 0 left finds the new
    // day's full count.
    UpdateLimitAds();
    if (currentAdsLimit <= 0) return;
    // Opens a new request; the payout sets it again to refuse a second reward.
    hasReceivedRewards = false;
    // A coupon goes before a video, even when a video is ready. HasCoupons is true only with a
    // player, so the pointer below needs no check of its own.
    if (HasCoupons()) {
        PlayerHumanController* player = Player();
        if (!player->ReduceCouponImmediateSave(1, kCouponUsage)) return;
        // No video plays here, but the shared payout refuses to run unless watching_ is set.
        watching_ = true;
        RewardPlayerAfterWatchingAds();
        return;
    }
    isAdsAvailable = AdsSdk::Instance().IsRewardedVideoAvailable();
    if (!isAdsAvailable) {
        // Shows the button as waiting, now that the fresh answer says no video is ready.
        UpdateLimitAds();
        return;
    }
    // Set before the call, so a reward reported from inside it is already accepted.
    watching_ = true;
    AdsSdk::Instance().ShowRewardedVideo(kPlacement);
}

void ShopMenuController::RewardPlayerAfterWatchingAds() {
    // Lets one request pay once, and pays nothing when the day's count is used up.
    if (hasReceivedRewards || !watching_ || currentAdsLimit <= 0) return;
    hasReceivedRewards = true;
    watching_ = false;
    PlayerHumanController* player = Player();
    if (!player) {
        Log::Error(Name() + ": no player in the mart to pay the shop's extra cash");
        return;
    }
    // The amount is the one on the button when the video was asked for.
    const int amount = extraCashAmount;
    --currentAdsLimit;
    // The lowered count is saved before the cash is given, so a stop between the two cannot leave
    // the same video to be paid again.
    NewSaveGame();
    player->GiveExtraCash(amount, 0);
    UpdateLimitAds();
    // The next video is worth more, so the amount is raised for it. After the last one the label
    // keeps the amount just paid.
    if (currentAdsLimit > 0) UpdateExtraCashAmount();
}

void ShopMenuController::OnPressFreeGiftButton() {
    SoundManager::PlayTapSfx();
    // A new day clears hasClaimedFreeGift here, so yesterday's claim does not block today's gift.
    UpdateLimitAds();
    if (hasClaimedFreeGift) return;
    PlayerHumanController* player = Player();
    // Checked before the flag is set, so the gift stays unclaimed when there is nobody to pay.
    if (!player) {
        Log::Error(Name() + ": no player in the mart to take the free gift");
        return;
    }
    // Works out the amount afresh, so the label and the payout agree even if the base cost changed
    // since the shop opened.
    UpdateFreeGiftButton();
    const int amount = freeGiftAmount;
    hasClaimedFreeGift = true;
    // HasNewsForButton reads this copy of the flag, so it must change together with the member.
    Prefs::Instance().SetFlag(kClaimedGiftPref, true);
    NewSaveGame();
    player->GiveExtraCash(amount, 0);
    UpdateFreeGiftButton();
}

void ShopMenuController::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    SoundManager::GameIsInGameplayMode();
    GameManager* gm = GameManager::instance.Get();
    // The seen flag and the gift may have changed while the shop was open, so the HUD dot is
    // brought up to date.
    if (CanvasManager* hub = gm ? gm->canvasManagerInstance.Get() : nullptr) hub->UpdateShopMenuNotifButton();
    HideMenuWithDelay(0);
}

// ================================================================ Day and amounts

void ShopMenuController::UpdateLimitAds() {
    const int today = TodayOfYear();
    // Tests for a different day, not a later one, so the step from day 365 to day 1 also resets.
    if (today != savedDaysOfTheYear) {
        savedDaysOfTheYear = today;
        Prefs::Instance().SetInt(kSavedDayPref, today);
        // The reset reaches the preferences but not the save record. Until a payout writes that, a
        // reload brings back the old day and the reset simply runs again.
        currentAdsLimit = adsLimit;
        Prefs::Instance().SetFlag(kClaimedGiftPref, false);
        hasClaimedFreeGift = false;
    }
    if (Label* l = adsLimitText.Get()) l->SetText(std::to_string(currentAdsLimit));
    Button* button = adsButton.Get();
    // A used-up count wins over everything else: even with coupons the button is off and shows the
    // video icon.
    if (currentAdsLimit <= 0) {
        if (button) button->interactable = false;
        SetShown(couponObj, false);
        SetShown(adObj, true);
        SetShown(adsLoadingHolderObj, false);
        return;
    }
    if (!HasCoupons()) {
        if (!isAdsAvailable) {
            // Nothing to pay with: the button waits for a video (a coupon just spent must not leave it on).
            if (button) button->interactable = false;
            SetShown(adObj, false);
            SetShown(couponObj, false);
            SetShown(adsLoadingHolderObj, true);
            return;
        }
        if (button) button->interactable = true;
        SetShown(adObj, true);
        SetShown(couponObj, false);
        SetShown(adsLoadingHolderObj, false);
        return;
    }
    // With a coupon in hand the button works whether or not a video is ready.
    SetShown(adObj, false);
    if (button) button->interactable = true;
    SetShown(couponObj, true);
    SetShown(adsLoadingHolderObj, false);
}

void ShopMenuController::UpdateExtraCashAmount() {
    // Uses the videos left, so a day reset has to run before this.
    extraCashAmount = ExtraCashFor(ExtraCashBase(), currentAdsLimit, adsLimit);
    GameManager* gm = GameManager::instance.Get();
    // Marts without cash icons keep the template's icon.
    if (Image* icon = extraCashImage.Get(); icon && gm && !gm->cashIconList.empty())
        icon->SetSprite(gm->GetCashIcon(extraCashAmount).address);
    if (Label* l = extraCashRVAmountTMP.Get()) l->SetText(std::to_string(extraCashAmount));
}

void ShopMenuController::UpdateFreeGiftButton() {
    freeGiftAmount = FreeGiftFor(ExtraCashBase());
    if (Label* l = freeGiftAmountTMP.Get()) l->SetText(std::to_string(freeGiftAmount));
    SetShown(claimDailyButtonObj, !hasClaimedFreeGift);
    SetShown(claimedDailyObj, hasClaimedFreeGift);
}

// Each video watched today adds 5 percent of the base: base 30 with 3 of 5 left means 2 watched,
// so 110 x 30 / 100 = 33. More videos left than the limit counts as none watched, and a negative
// base as 0.
int ShopMenuController::ExtraCashFor(int base, int videosLeft, int limit) {
    // (1 + 0.05 x watched) as hundredths, worked in whole numbers so 1.05 x 1000 is 1050.
    const long long watched = std::clamp(limit - videosLeft, 0, std::max(limit, 0));
    // The long long factor makes the product 64-bit, so a large base does not overflow before the
    // division.
    return CashMath::CeilDivide((100 + 5 * watched) * std::max(base, 0), 100);
}

// Half the base cost, so 30 gives 15; a negative base counts as 0.
int ShopMenuController::FreeGiftFor(int base) { return CashMath::CeilDivide(std::max(base, 0), 2); }

float ShopMenuController::GetSecondsLeft(int hours, int minutes, int seconds) {
    return GetSecondsLeft(Today(), hours, minutes, seconds);
}

float ShopMenuController::GetSecondsLeft(const DateTime& now, int hours, int minutes, int seconds) {
    const double frac = static_cast<double>(now.millis % 1000) / 1000.0;
    return static_cast<float>((hours - now.Hour()) * 3600 + (minutes - now.Minute()) * 60 + (seconds - now.Second()) -
                              frac);
}

// Hour 24 stands for the coming midnight, so exactly at midnight a full 86400 seconds are left.
// The result must stay above zero, or Update would run its new-day branch every frame.
float ShopMenuController::SecondsToReset(const DateTime& now) {
    const float left = GetSecondsLeft(now, 24, 0, 0);
    return left > 0 ? left : static_cast<float>(kSecondsPerDay);
}

std::string ShopMenuController::TimerText(float secondsLeft) {
    // Rounded up, so zero appears only when the time is really over: 5384.5 becomes 5385, shown as
    // 01h 29m 45s. Negative time is written as zero.
    const long long whole = std::max(0LL, static_cast<long long>(std::ceil(static_cast<double>(secondsLeft))));
    return Format("Resets in: {0:00}h {1:00}m {2:00}s", whole / 3600, (whole / 60) % 60, whole % 60);
}

// extraDay moves the shop's clock by whole days. The day number and the countdown both start from
// here, so they agree on when the day turns.
DateTime ShopMenuController::Today() {
    const GameManager* gm = GameManager::instance.Get();
    const int extra = gm ? gm->extraDay : 0;
    return TimeManager::Now().AddSeconds(static_cast<double>(extra) * kSecondsPerDay);
}

int ShopMenuController::TodayOfYear() { return Today().DayOfYear(); }

void ShopMenuController::WriteTimer() {
    const std::string text = TimerText(timeRemaining);
    if (Label* l = timerTMP.Get()) l->SetText(text);
    if (Label* l = timerABTMP.Get()) l->SetText(text);
}

// ================================================================ Saving

void ShopMenuController::NewSaveGame() {
    // Filled by position, so the order must match ShopRecord's fields; swapping the two ints would
    // still compile.
    ShopRecord record{savedDaysOfTheYear, currentAdsLimit, hasClaimedFreeGift};
    const SaveResult r = SaveStore::Instance().Save(kSaveFile, kSaveKey, record, SaveLocation::Storage);
    // A failed save is logged and shown below but not returned, so the caller goes on to pay.
    if (r) return;
    const std::string body = Format(ProgressManager::kSaveFailedText, r.message);
    Log::Error(std::string(ProgressManager::kSaveFailedTitle) + ": " + body);
    GameManager* gm = GameManager::instance.Get();
    if (CanvasManager* hub = gm ? gm->canvasManagerInstance.Get() : nullptr)
        hub->ShowInfoScreen(ProgressManager::kSaveFailedTitle, body);
}

void ShopMenuController::LoadData() {
    SaveStore& store = SaveStore::Instance();
    // With no record yet, the members keep the values they already have.
    if (!store.KeyExists(kSaveFile, kSaveKey, SaveLocation::Storage)) return;
    ShopRecord record{savedDaysOfTheYear, currentAdsLimit, hasClaimedFreeGift};
    // Read into a local copy, so a failed load leaves the members untouched.
    if (const SaveResult r = store.Load(kSaveFile, kSaveKey, record, SaveLocation::Storage); !r) {
        // A damaged record is a shop seen for the first time today; the next payout writes it anew.
        Log::Warning(Name() + ": " + r.message);
        return;
    }
    savedDaysOfTheYear = record.savedDaysOfTheYear;
    // The limit may have been lowered since the save: a stored 5 with a limit of 3 becomes 3, and
    // a negative count becomes 0.
    currentAdsLimit = std::clamp(record.currentAdsLimit, 0, std::max(adsLimit, 0));
    hasClaimedFreeGift = record.hasClaimedFreeGift;
}

// Static, so the HUD can ask without a shop object; it reads the preferences and the save record
// itself.
bool ShopMenuController::HasNewsForButton() {
    Prefs& prefs = Prefs::Instance();
    // Checked first, so the record is loaded only when the shop has been seen and the gift is
    // marked as claimed.
    if (!prefs.GetFlag(kSeenShopPref, false) || !prefs.GetFlag(kClaimedGiftPref, false)) return true;
    ShopRecord record;
    SaveStore& store = SaveStore::Instance();
    // A missing or unreadable record cannot prove that the gift was taken today, so it counts as
    // news.
    if (!store.KeyExists(kSaveFile, kSaveKey, SaveLocation::Storage) ||
        !store.Load(kSaveFile, kSaveKey, record, SaveLocation::Storage))
        return true;
    // A new day brings a new gift, even before the shop runs its reset.
    return record.savedDaysOfTheYear != TodayOfYear();
}

// ================================================================ Helpers

PlayerHumanController* ShopMenuController::Player() const {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}

// The base of both the extra cash and the free gift; without a ProgressManager both amounts come
// out as 0.
int ShopMenuController::ExtraCashBase() const {
    GameManager* gm = GameManager::instance.Get();
    ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    if (!pm) {
        Log::Error(Name() + ": no ProgressManager in the mart for the extra-cash amount");
        return 0;
    }
    return pm->GetCurrentMinimumMatActivateCost();
}

// No player counts as no coupons, which sends the shop down the video path.
bool ShopMenuController::HasCoupons() const {
    const PlayerHumanController* player = Player();
    return player && player->GetCouponAmount() > 0;
}

// An unset or destroyed object is skipped, so a layout may leave out some of the icons.
void ShopMenuController::SetShown(const Handle<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}
