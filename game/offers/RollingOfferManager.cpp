/*
 * Moves a chain of steps forward one claim at a time. A claim sets claiming_ and lets the step pay
 * itself; UnlockNextOffer then stores the next index and starts the shrink, and AfterShrink
 * advances currentIndex, clears claiming_ and opens the next step. An index equal to the number of
 * steps means the chain is finished: StepAt answers null for it, and the callers stop there.
 */
#include "game/offers/RollingOfferManager.h"

#include <algorithm>

#include "game/mart/GameSingleton.h"
#include "game/mart/SoundManager.h"
#include "game/offers/RollingOfferHolder.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/ScrollView.h"

PLUMBURY_REGISTER_COMPONENT(RollingOfferManager)

void RollingOfferManager::Fields(FieldVisitor& v) { v("scrollRect", scrollRect); }

void RollingOfferManager::RegisterMethods(MethodTable& t) {
    t.Bind("ScrollToTheActiveRollingOffer", &RollingOfferManager::ScrollToTheActiveRollingOffer);
    t.Bind("OnPressCloseButton", &RollingOfferManager::OnPressCloseButton);
    t.Bind("StartWatchingAds", &RollingOfferManager::StartWatchingAds);
}

void RollingOfferManager::Awake() {
    placementID = kPlacement;
    // A negative stored index counts as 0. One past the last step is kept, so a finished chain
    // opens nothing.
    currentIndex = std::max(0, Prefs::Instance().GetInt(kIndexPref, 0));
    rollingOfferList.clear();
    // The stored index counts into the order found here, so reordering the steps in the panel
    // changes which step a saved index means.
    for (RollingOfferHolder* step : gameObject().GetComponentsInChildren<RollingOfferHolder>(true))
        rollingOfferList.emplace_back(step);
    // Must be set before the loop below, since StepAt checks its range against it.
    countRollingOffer = static_cast<int>(rollingOfferList.size());
    Invoke("ScrollToTheActiveRollingOffer", kFirstScrollDelay);
    for (int i = 0; i < countRollingOffer; ++i) {
        RollingOfferHolder* step = StepAt(i);
        if (!step) continue;
        step->index = i;
        if (i == currentIndex) step->UnlockNoAnim();
    }
}

void RollingOfferManager::OnEnable() {
    // A claim whose animation was cut short (the panel closed or the mart left) is finished at once, so
    // the chain shows the stored progress.
    if (claiming_ && !shrink_.IsActive()) {
        // The shrink did not reach its end, so the claimed step is hidden by hand.
        if (RollingOfferHolder* claimed = StepAt(currentIndex)) claimed->transform().SetLocalScale(Vec3::Zero());
        // currentIndex still names the claimed step, because AfterShrink is what advances it.
        AfterShrink(currentIndex);
        // Follows the animated Unlock started by AfterShrink, so the step stands open at once.
        if (RollingOfferHolder* next = StepAt(currentIndex)) next->UnlockNoAnim();
    }
}

RollingOfferHolder* RollingOfferManager::StepAt(int i) const {
    if (i < 0 || i >= countRollingOffer) return nullptr;
    return rollingOfferList[static_cast<size_t>(i)].Get();
}

// Steps 0, 3 and 12 of 12 give 1, 0.75 and 0. An empty list gives 1 and avoids dividing by zero.
float RollingOfferManager::ScrollValueFor(int index, int count) {
    if (count <= 0) return 1;
    const int i = std::clamp(index, 0, count);
    return static_cast<float>(count - i) / static_cast<float>(count);
}

void RollingOfferManager::ScrollToTheActiveRollingOffer() {
    if (ScrollView* view = scrollRect.Get()) view->SetVerticalNormalizedPosition(ScrollValueFor(currentIndex, countRollingOffer));
}

// ================================================================ Claims

bool RollingOfferManager::CanClaim(const RollingOfferHolder& step) const {
    return !claiming_ && StepAt(currentIndex) == &step;
}

void RollingOfferManager::ClaimFree(RollingOfferHolder& step) {
    if (!CanClaim(step) || step.rollingOfferType != ROType::Free) return;
    Claim(step);
}

void RollingOfferManager::StartWatchingAds() {
    RollingOfferHolder* step = StepAt(currentIndex);
    // After the last step StepAt is null, so neither a coupon nor a video is asked for.
    if (!step || claiming_ || step->rollingOfferType != ROType::Ads) return;
    // The step's index travels with the request, so a late reward never pays a later step.
    StartRewardedRequest(RVAdRequest{kPlacement, MatRVType::WelcomeBack, currentIndex, 0}, kCouponUsage);
}

void RollingOfferManager::RewardPlayerAfterWatchingAds(const RVAdRequest& request) {
    if (!TakeReward(request)) return;
    RollingOfferHolder* step = StepAt(currentIndex);
    // The amount field carries the step index: a request made at step 3 that arrives when step 4
    // is current is dropped.
    if (!step || claiming_ || request.amount != currentIndex) {
        Log::Warning(Name() + ": a reward came for a step that is no longer current; nothing is paid");
        return;
    }
    Claim(*step);
}

void RollingOfferManager::Claim(RollingOfferHolder& step) {
    // Set before paying, so CanClaim refuses a second press until AfterShrink clears it.
    claiming_ = true;
    step.GiveReward();
}

// ================================================================ Progress

void RollingOfferManager::UnlockNextOffer() {
    RollingOfferHolder* step = StepAt(currentIndex);
    if (!step) return;
    claiming_ = true;
    const int claimed = currentIndex;
    GameSingleton::SubmitRollingOfferCompleted(std::to_string(claimed));
    // Just the preference moves on here; currentIndex keeps naming the claimed step until the
    // shrink is over.
    Prefs::Instance().SetInt(kIndexPref, claimed + 1);
    // The tween may outlive the panel, so its callback goes through a handle and does nothing once
    // the manager is gone.
    Handle<RollingOfferManager> self(this);
    shrink_ = Tween::Scale(step->transform(), 0.0f, kShrinkSeconds)
        ->SetDelay(kClaimedWait)
        ->SetEase(Ease::InBack)
        ->OnComplete([self, claimed] {
            if (RollingOfferManager* m = self.Get()) m->AfterShrink(claimed);
        });
}

void RollingOfferManager::AfterShrink(int claimedIndex) {
    // Advanced first, because the scroll target and the step to open are both worked out from it.
    currentIndex = claimedIndex + 1;
    claiming_ = false;
    if (ScrollView* view = scrollRect.Get()) {
        Handle<ScrollView> target(view);
        Tween::Float(view->VerticalNormalizedPosition(), ScrollValueFor(currentIndex, countRollingOffer), kScrollSeconds,
                     [target](float y) {
                         if (ScrollView* v = target.Get()) v->SetVerticalNormalizedPosition(y);
                     })
            ->SetTarget(gameObject());
    }
    if (RollingOfferHolder* next = StepAt(currentIndex)) next->Unlock();
}

void RollingOfferManager::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    gameObject().SetActive(false);
}
