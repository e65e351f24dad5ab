#pragma once
// The rank screen: the new rank over a ring and one reward card; closing the card applies the reward
// (opens the upgrade menu, the hat menu or the shop, or pays cash). Both reward lists are indexed by
// rank - 2: the reward for reaching rank 2 is entry 0. A rank with no entry gets no card and no reward.

#include <vector>

#include "platform/core/Engine.h"

class Label;
class RankReward;
class RankRewardCash;

enum class RewardType { UpgradeMenu, HatMenu, MarketplaceMenu, CashReward };
PLUMBURY_ENUM_NAMES(RewardType, "UpgradeMenu", "HatMenu", "MarketplaceMenu", "CashReward");

class PlayerRankScreenController : public Component {
    PLUMBURY_COMPONENT(PlayerRankScreenController, Component)
public:
    // Editor-set
    Handle<Label> levelText;
    Handle<GameObject> ringTransform;
    std::vector<RewardType> rewardTypeList;
    std::vector<int> cashRewardList;
    Handle<RankRewardCash> cashRewardPrefab;
    Handle<RankReward> upgradeMenuRewardPrefab, marketplaceMenuRewardPrefab, hatMenuRewardPrefab;
    Handle<GameObject> contentTransform;

    int playerLevel = 0;  // the rank shown

    void Fields(FieldVisitor& v) override;

    void UpdatePlayerLevelTo(int level, float progress);
    // The card's close button: applies the reward of playerLevel and hides the screen.
    void CloseScreen();
    // The card made for the latest rank-up, if any.
    RankReward* CurrentCard() const;

    // The reward entry of a rank, or nothing when the lists have none.
    static bool RewardFor(const std::vector<RewardType>& types, int level, RewardType& out);
    static int CashFor(const std::vector<int>& amounts, int level);

private:
    void MakeCard();
    Handle<RankReward> card_;
};
