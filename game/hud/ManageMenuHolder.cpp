/*
 * Turns a mart's progress and last collection time into a row, and pays its income. UpdateMart
 * sets the row's identity, cap and lock state, then for an unlocked mart UpdateCollectButton
 * derives the remaining wait, which decides whether the row can be collected. Update counts that
 * wait down between refreshes. Both ways of being paid, the plain button and the coupon or video,
 * end in UpdateTimeStamp, which restarts the wait. moneyCollected blocks a second payment while
 * one is under way.
 */
#include "game/hud/ManageMenuHolder.h"

#include <cmath>

#include "game/hud/CanvasManager.h"
#include "game/hud/IdleIncome.h"
#include "game/hud/ManageMenuController.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/SoundManager.h"
#include "game/offers/MyAdsManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Text.h"
#include "platform/motion/Tween.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(ManageMenuHolder)

namespace {
PlayerHumanController* Player() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}

void SetShown(const Handle<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}

template <class W>
void SetWidgetShown(const Handle<W>& w, bool shown) {
    if (W* x = w.Get()) x->gameObject().SetActive(shown);
}

// Numbers start at 1, so Store3 at index 2 gives 3. A scene outside the table gives 0, which the
// callers treat as a row with no title, no income and no stamp.
int MartNumberOf(MySceneType scene) {
    for (int i = 0; i < 14; ++i)
        if (ManageMenuController::kMarts[i].scene == scene) return i + 1;
    return 0;
}
}  // namespace

void ManageMenuHolder::Fields(FieldVisitor& v) {
    v("martTitleTMP", martTitleTMP);
    v("lockInstructionTMP", lockInstructionTMP);
    v("idleIncomeHolder", idleIncomeHolder);
    v("collectButtonHolder", collectButtonHolder);
    v("completionImage", completionImage);
    v("martButton", martButton);
    v("martNotif", martNotif);
    v("watchAdsMultiplier", watchAdsMultiplier);
    v("martHereObj", martHereObj);
    v("martLockedObj", martLockedObj);
    v("earningTMP", earningTMP);
    v("collectButton", collectButton);
    v("collectButtonTimerTMP", collectButtonTimerTMP);
    v("adsHolderObj", adsHolderObj);
    v("adsButton", adsButton);
    v("adObj", adObj);
    v("couponObj", couponObj);
    v("adsLoadingHolderObj", adsLoadingHolderObj);
    v("placementID", placementID);
    v("requiredTimeForCollection", requiredTimeForCollection);
}

void ManageMenuHolder::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressCollectButton", &ManageMenuHolder::OnPressCollectButton);
    t.Bind("OnPressWatchAdsButton", &ManageMenuHolder::OnPressWatchAdsButton);
    t.Bind("OnPressWatchAds", &ManageMenuHolder::OnPressWatchAds);
    t.Bind("OnPressTravelButton", &ManageMenuHolder::OnPressTravelButton);
}

void ManageMenuHolder::UpdateMart(MySceneType sceneType, bool isHere, bool isUnlocked,
                                  const std::string& notifCheckMessage, int, const std::string& inputIdleTimeName,
                                  bool hasUnlockedPreviousMart) {
    SceneType = sceneType;
    martNumber = MartNumberOf(sceneType);
    martTitle = martNumber > 0 ? ManageMenuController::kMarts[martNumber - 1].title : "";
    std::string lock = ManageMenuController::LockInstruction(martNumber);
    idleTimeStampString = inputIdleTimeName;
    // Locked rows keep this zero, as only unlocked ones go on to UpdateCollectButton, which writes
    // the real amount.
    if (Label* l = earningTMP.Get()) l->SetText("0");

    PlayerHumanController* player = Player();
    _sceneCompletionRate = player ? player->GetCompletionRate(sceneType) : 0;
    maxIdleIncome = IdleIncome::Cap(_sceneCompletionRate, player ? player->GetMaxIdleIncome(sceneType) : 0);
    // Hides the name of a mart the player has not reached yet, replacing the instruction that
    // would reveal it.
    if (!hasUnlockedPreviousMart) lock = "Unlock ??? Mart Van";
    if (Label* l = lockInstructionTMP.Get()) l->SetText(lock);
    if (Image* bar = completionImage.Get()) bar->SetFillAmount(_sceneCompletionRate);
    const int percent = IdleIncome::Percent(_sceneCompletionRate);

    std::string title;
    // The order matters: any progress wins, even over the lock state. Cafe Mart at 40 shows its
    // name with 40%; at 0 it says "Visit to update" when unlocked and the player is elsewhere, or
    // shows 0% when the player is there. All other cases hide the name.
    if (percent > 0) title = martTitle + Format(" - {0}% 完成", percent);
    else if (isUnlocked && !isHere) title = Format("{0} - Visit to update", martTitle);
    else if (isHere && isUnlocked) title = martTitle + Format(" - {0}% 完成", 0);
    else title = "??? Mart";
    if (Label* l = martTitleTMP.Get()) l->SetText(title);

    // The mart the player stands in counts as unlocked whatever the flag says. The collect and ad
    // buttons test this value later.
    unlocked_ = isHere || isUnlocked;
    if (unlocked_) {
        SetShown(collectButtonHolder, true);
        const bool visited = Prefs::Instance().GetFlag(notifCheckMessage, false);
        // The badge marks an unlocked mart whose visit flag is not set; mart 1 never gets one. A
        // badge already showing is left alone, so repeated refreshes do not replay its pop.
        if (martNumber != 1 && !visited) {
            GameObject* badge = martNotif.Get();
            if (badge && !badge->ActiveSelf()) {
                Tween::KillTweensOf(badge->transform);
                badge->transform.SetLocalScale(Vec3::Zero());
                badge->SetActive(true);
                Tween::Scale(badge->transform, 1.0f, 0.25)->SetEase(Ease::OutBack);
            }
        }
        SetWidgetShown(martButton, !isHere);
        SetShown(martLockedObj, false);
    } else {
        SetShown(collectButtonHolder, false);
        SetWidgetShown(martButton, false);
        SetShown(martLockedObj, true);
    }
    SetShown(martHereObj, isHere);
    if (isUnlocked) UpdateCollectButton();
}

void ManageMenuHolder::UpdateCollectButton() {
    timeRemainingForCollectingIdleIncome = -1;
    if (martNumber <= 0) return;
    // Shifts the shared wait by the difference between kRequiredSeconds and this row's own
    // setting. A row set 600 seconds shorter turns 1000 seconds left into 400; with equal settings
    // nothing changes.
    const double remaining = IdleIncome::SecondsRemaining(martNumber, TimeManager::Now()) -
                             (IdleIncome::kRequiredSeconds - static_cast<double>(requiredTimeForCollection));
    timeRemainingForCollectingIdleIncome = static_cast<float>(remaining);
    incomeAmount = maxIdleIncome;
    if (Label* l = earningTMP.Get()) l->SetText(std::to_string(incomeAmount));
    const bool collectable = remaining <= 0;
    // Puts the offer back on any collectable row, so ShowAdButton's choice holds only until the
    // next refresh.
    SetShown(adsHolderObj, collectable);
    if (Button* b = collectButton.Get()) b->interactable = collectable;
    if (Label* t = collectButtonTimerTMP.Get()) t->gameObject().SetActive(!collectable);
    // No countdown second is negative, so -1 makes the next Update write the label afresh.
    previousSeconds = -1;
    if (!collectable) WriteCountdown();
}

void ManageMenuHolder::WriteCountdown() {
    if (Label* t = collectButtonTimerTMP.Get())
        t->SetText(IdleIncome::CountdownText(timeRemainingForCollectingIdleIncome));
}

void ManageMenuHolder::Update() {
    if (timeRemainingForCollectingIdleIncome > 0) {
        timeRemainingForCollectingIdleIncome -= static_cast<float>(Time::DeltaTime());
        // Frame time only estimates the wait. When it runs out, the stamp and the clock are read
        // again, and if they still leave some time the countdown carries on from there.
        if (timeRemainingForCollectingIdleIncome <= 0) {
            UpdateCollectButton();
        } else {
            // Seconds within the minute, rounded up: 125.3 left gives 5.3, then 6. Comparing it
            // with the last value rewrites the text about once a second instead of each frame.
            const int s = static_cast<int>(std::ceil(std::fmod(timeRemainingForCollectingIdleIncome, 60.0f)));
            if (s != previousSeconds) {
                previousSeconds = s;
                WriteCountdown();
            }
        }
    }
    UpdateAdPictures();
}

// The new stamp has to be written before the refresh, which reads it back to find the row waiting
// again. Clearing moneyCollected here ends the payment begun by either button.
void ManageMenuHolder::UpdateTimeStamp() {
    if (martNumber > 0) IdleIncome::WriteStamp(martNumber, TimeManager::Now());
    moneyCollected = false;
    UpdateCollectButton();
}

void ManageMenuHolder::ShowAdButton(bool shouldShowAdButton) { SetShown(adsHolderObj, shouldShowAdButton); }

void ManageMenuHolder::OnPressCollectButton() {
    // Set before paying and cleared in UpdateTimeStamp, the flag turns away a press that arrives
    // during the payment.
    if (moneyCollected || !unlocked_ || !AbleToCollect()) return;
    moneyCollected = true;
    GameSingleton::SubmitDesignEvent("Earn", "ManageMenuCollectButton", std::to_string(incomeAmount), "", "");
    if (PlayerHumanController* p = Player()) p->GiveExtraCashImmediateSaveGame(incomeAmount, 0);
    UpdateTimeStamp();
}

void ManageMenuHolder::OnPressWatchAdsButton() {
    SoundManager::PlayTapSfx();
    StartWatchingAds();
}

void ManageMenuHolder::StartWatchingAds() {
    // Only a collectable row can be taken one and a half times.
    if (moneyCollected || !unlocked_ || !AbleToCollect()) return;
    RVAdRequest request;
    request.placement = placementID.empty() ? kPlacement : placementID;
    // The amount is fixed at the press, so the reward is worked out from it even if the row is
    // refreshed in the meantime.
    request.amount = incomeAmount;
    StartRewardedRequest(request, kCouponUsage);
}

void ManageMenuHolder::RewardPlayerAfterWatchingAds(const RVAdRequest& request) {
    // Nothing is paid and the wait does not restart unless TakeReward accepts the request.
    if (!TakeReward(request)) return;
    const int amount = IdleIncome::OneAndAHalf(request.amount);
    GameSingleton::SubmitDesignEvent("Earn", "ManageMenuAdsButton", std::to_string(amount), "", "");
    if (PlayerHumanController* p = Player()) p->GiveExtraCashImmediateSaveGame(amount, 0);
    moneyCollected = true;
    UpdateTimeStamp();
    // Comes last because it refreshes the whole menu, and this row must already carry its new
    // stamp by then.
    if (ManageMenuController* menu = ManageMenuInstance.Get()) menu->IncreaseWatchAds();
}

void ManageMenuHolder::OnPressTravelButton() {
    SoundManager::PlayTapSfx();
    SoundManager::GameIsInGameplayMode();
    if (CanvasManager* hud = PlayerHumanController::MartHud()) hud->LoadScene(static_cast<int>(SceneType), true);
}

void ManageMenuHolder::OnEnable() {
    // The flag pairs each start with one stop, so the row is never registered twice and stops
    // listening while hidden.
    if (!followingCoupons_) {
        followingCoupons_ = true;
        EventManager::StartListeningEventForScore("PlayerCoupon", this, &ManageMenuHolder::CouponAmountChanged);
    }
    UpdateAdPictures();
}

void ManageMenuHolder::OnDisable() {
    if (followingCoupons_) {
        followingCoupons_ = false;
        EventManager::StopListeningEventForScore("PlayerCoupon", this, &ManageMenuHolder::CouponAmountChanged);
    }
}

void ManageMenuHolder::CouponAmountChanged(int) { UpdateAdPictures(); }

// Exactly one of the two pictures shows: the coupon when the player holds at least one, otherwise
// the video, also when there is no player. Update calls this each frame, so a change in video
// availability shows without an event.
void ManageMenuHolder::UpdateAdPictures() {
    PlayerHumanController* p = Player();
    const bool coupon = p && p->GetCouponAmount() >= 1;
    SetShown(couponObj, coupon);
    SetShown(adObj, !coupon);
    const bool available = MyAdsManager::IsRewardedVideoAvailable();
    if (Button* b = adsButton.Get()) b->interactable = available;
    SetShown(adsLoadingHolderObj, !available);
}
