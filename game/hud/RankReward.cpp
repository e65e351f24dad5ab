/*
 * Pops a card in with two chained tweens and, when its button is pressed, hides the card and hands
 * control to the rank screen. Awake has to run before Appear, because it records the scale that
 * Appear returns the reward to after shrinking it to zero.
 */
#include "game/hud/RankReward.h"

#include "game/hud/PlayerRankScreenController.h"
#include "platform/motion/Tween.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(RankReward)
PLUMBURY_REGISTER_COMPONENT(RankRewardCash)

void RankReward::Fields(FieldVisitor& v) {
    v("rewardTransform", rewardTransform);
    v("buttonTransform", buttonTransform);
}

void RankReward::RegisterMethods(MethodTable& t) { t.Bind("OnPressCloseButton", &RankReward::OnPressCloseButton); }

void RankReward::Awake() {
    if (GameObject* r = rewardTransform.Get()) originalRewardScale = r->transform.LocalScale();
}

void RankReward::Appear() {
    GameObject* reward = rewardTransform.Get();
    GameObject* button = buttonTransform.Get();
    if (reward) reward->transform.SetLocalScale(Vec3::Zero());
    if (button) button->transform.SetLocalScale(Vec3::Zero());
    // The lambda can run after this call has ended, so it holds a handle and does nothing if the
    // card is gone by then.
    Handle<RankReward> self(this);
    auto showButton = [self] {
        RankReward* card = self.Get();
        if (GameObject* b = card ? card->buttonTransform.Get() : nullptr)
            Tween::Scale(b->transform, 1.0f, 0.25)->SetEase(Ease::OutBack);
    };
    // With no reward there is no tween whose end could bring in the button, which would stay at
    // scale zero.
    if (!reward) {
        showButton();
        return;
    }
    Tween::Scale(reward->transform, originalRewardScale, 0.25)->SetEase(Ease::OutBack)->SetDelay(0.25)->OnComplete(showButton);
}

void RankReward::OnPressCloseButton() {
    gameObject().SetActive(false);
    if (PlayerRankScreenController* screen = playerRankInstance.Get()) screen->CloseScreen();
}

void RankRewardCash::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("cashAmountTMP", cashAmountTMP);
}

void RankRewardCash::UpdateCashAmountTo(int cashAmount) {
    if (Label* l = cashAmountTMP.Get()) l->SetText(std::to_string(cashAmount));
}
