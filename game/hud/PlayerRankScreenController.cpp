/*
 * Runs the rank-up screen from the new rank to its reward. UpdatePlayerLevelTo stores the rank and
 * animates it, then MakeCard builds the card for that rank's reward type and hands it a handle to
 * this screen. The reward itself is given in CloseScreen, which opens the matching menu or pays
 * the cash. Both steps look the reward up again from playerLevel, so the rank must not change
 * while the screen is open.
 */
#include "game/hud/PlayerRankScreenController.h"

#include <algorithm>

#include "game/hud/CanvasManager.h"
#include "game/hud/RankReward.h"
#include "game/mart/GameManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/motion/Tween.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(PlayerRankScreenController)

namespace {
CanvasManager* Hub() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->canvasManagerInstance.Get() : nullptr;
}
}  // namespace

void PlayerRankScreenController::Fields(FieldVisitor& v) {
    v("levelText", levelText);
    v("ringTransform", ringTransform);
    v("rewardTypeList", rewardTypeList);
    v("cashRewardList", cashRewardList);
    v("cashRewardPrefab", cashRewardPrefab);
    v("upgradeMenuRewardPrefab", upgradeMenuRewardPrefab);
    v("marketplaceMenuRewardPrefab", marketplaceMenuRewardPrefab);
    v("hatMenuRewardPrefab", hatMenuRewardPrefab);
    v("contentTransform", contentTransform);
}

// The list starts at rank 2, the first one that can be reached by ranking up: rank 2 reads index 0
// and rank 5 index 3. Ranks below 2 or past the end return false and leave out untouched.
bool PlayerRankScreenController::RewardFor(const std::vector<RewardType>& types, int level, RewardType& out) {
    const long index = static_cast<long>(level) - 2;
    if (index < 0 || index >= static_cast<long>(types.size())) return false;
    out = types[static_cast<size_t>(index)];
    return true;
}

// Uses the same offset as RewardFor, so both lists run in parallel by rank. A rank without an
// entry pays 0, and a negative entry is raised to 0.
int PlayerRankScreenController::CashFor(const std::vector<int>& amounts, int level) {
    const long index = static_cast<long>(level) - 2;
    if (index < 0 || index >= static_cast<long>(amounts.size())) return 0;
    return std::max(amounts[static_cast<size_t>(index)], 0);
}

void PlayerRankScreenController::UpdatePlayerLevelTo(int level, float) {
    playerLevel = level;
    if (GameObject* ring = ringTransform.Get()) {
        ring->transform.SetLocalScale(Vec3::Zero());
        Tween::Scale(ring->transform, 1.0f, 0.25);
    }
    // The card is made from a tween callback some frames later; the handle lets it do nothing if
    // the screen has gone by then.
    Handle<PlayerRankScreenController> self(this);
    Label* number = levelText.Get();
    // Without a label there is no tween to finish, so the card is made at once.
    if (!number) {
        MakeCard();
        return;
    }
    number->transform().SetLocalScale(Vec3::Zero());
    number->SetText(std::to_string(level));
    // The number waits 0.35 seconds, past the ring's 0.25, then grows for 0.25, so the card comes
    // about 0.6 seconds after the call.
    Tween::Scale(number->transform(), 1.0f, 0.25)->SetEase(Ease::OutBack)->SetDelay(0.35)->OnComplete([self] {
        if (PlayerRankScreenController* s = self.Get()) s->MakeCard();
    });
}

RankReward* PlayerRankScreenController::CurrentCard() const { return card_.Get(); }

void PlayerRankScreenController::MakeCard() {
    RewardType type{};
    // Closing here keeps the player from being left on a screen with no card. No reward is given,
    // as CloseScreen's own lookup fails in the same way.
    if (!RewardFor(rewardTypeList, playerLevel, type)) {
        Log::Warning(Format("PlayerRankScreenController: no reward for rank {0}", playerLevel));
        CloseScreen();
        return;
    }
    const RankReward* tpl = nullptr;
    switch (type) {
        case RewardType::UpgradeMenu: tpl = upgradeMenuRewardPrefab.Get(); break;
        case RewardType::HatMenu: tpl = hatMenuRewardPrefab.Get(); break;
        case RewardType::MarketplaceMenu: tpl = marketplaceMenuRewardPrefab.Get(); break;
        case RewardType::CashReward: tpl = cashRewardPrefab.Get(); break;
    }
    // Unlike an unknown rank, a missing template still grants the reward, because CloseScreen
    // needs only the type.
    if (!tpl) {
        Log::Error(Format("PlayerRankScreenController: no card template for {0}", EnumName(type)));
        CloseScreen();
        return;
    }
    GameObject* made = Instantiate(tpl->gameObject(), contentTransform ? &contentTransform->transform : &transform());
    auto* card = made ? made->GetComponent<RankReward>() : nullptr;
    if (!card) return;
    // The link and the cash amount are set before Appear, so the card is complete when it starts
    // to show.
    card->playerRankInstance = Handle<PlayerRankScreenController>(this);
    if (auto* cash = dynamic_cast<RankRewardCash*>(card)) cash->UpdateCashAmountTo(CashFor(cashRewardList, playerLevel));
    card_ = Handle<RankReward>(card);
    card->Appear();
}

void PlayerRankScreenController::CloseScreen() {
    RewardType type{};
    if (RewardFor(rewardTypeList, playerLevel, type)) {
        CanvasManager* hub = Hub();
        switch (type) {
            case RewardType::UpgradeMenu:
                if (hub) hub->OnPressUpgradeButton();
                break;
            case RewardType::HatMenu:
                if (hub) hub->OnPressHatButton();
                break;
            case RewardType::MarketplaceMenu:
                if (hub) hub->OnPressShopMenuButton();
                break;
            case RewardType::CashReward: {
                GameManager* gm = GameManager::instance.Get();
                // The same lookup filled the card, so the sum paid matches the sum shown. Without
                // a player nothing is paid, but the screen still closes.
                if (PlayerHumanController* p = gm ? gm->playerHumanInstance.Get() : nullptr)
                    p->GiveExtraCashImmediateSaveGame(CashFor(cashRewardList, playerLevel), 0);
                break;
            }
        }
    }
    SoundManager::PlayCancelSfx();
    SoundManager::GameIsInGameplayMode();
    gameObject().SetActive(false);
}
