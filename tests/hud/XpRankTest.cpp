// The XP bar and the rank screen: the bar as the player's record sets it at mart start, the animated
// update with and without a rank-up, the rank screen's reward by rank (and none past the lists), and the
// reward stacker.

#include <gtest/gtest.h>

#include <string>

#include "game/hud/PlayerRankScreenController.h"
#include "game/hud/RankReward.h"
#include "game/hud/RewardOutput.h"
#include "game/hud/XPController.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/SlotController.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/hud/HudMart.h"

namespace {

class XpRankTest : public FirstMartHudTest {
protected:
    void Open() {
        OpenFirstMart();
        GameObject* bar = mart->hub->xpInstance.Get();
        xp = bar ? bar->GetComponent<XPController>() : nullptr;
        ASSERT_NE(xp, nullptr);
    }
    PlayerRankScreenController* RankScreen() {
        GameObject* obj = mart->hub->playerRankInstance.instance.Get();
        return obj ? obj->GetComponent<PlayerRankScreenController>() : nullptr;
    }

    XPController* xp = nullptr;
};

TEST_F(XpRankTest, TheBarShowsTheRecordsStartingValuesWithoutAnimation) {
    // Guards against a bar left at its template text, and a requirement of 0 filling it with not-a-number.
    Open();
    const int requirement = player->currentXPRequirement;
    EXPECT_EQ(xp->currentXPText->text, std::to_string(player->playerXP) + "/" + std::to_string(requirement));
    EXPECT_EQ(xp->levelText->text, std::to_string(player->playerLevelXP + 1));
    mart->hub->UpdateXpBarNoAnim(30, 100, 0.3f, 1);
    EXPECT_EQ(xp->currentXPText->text, "30/100");
    EXPECT_EQ(xp->levelText->text, "1");
    EXPECT_FLOAT_EQ(xp->progressImage->FillAmount(), 0.3f);
    mart->hub->UpdateXpBarNoAnim(5, 0, 5.0f / 0.0f, 1);
    EXPECT_FLOAT_EQ(xp->progressImage->FillAmount(), 0.0f);
}

TEST_F(XpRankTest, TheAnimatedBarCountsUpAndComesBackToItsSize) {
    // Guards against a count-up that ends short of the new points or a bar left pulsing.
    Open();
    xp->UpdateFillAmountNoAnim(10, 100, 0.1f, 1);
    xp->UpdateFillAmountTo(60, 100, 0.6f, false, 1);
    mart->StepSeconds(0.3);
    EXPECT_GT(xp->transform().LocalScale().x, 1.0f) << "the bar pops";
    mart->StepSeconds(3);
    EXPECT_EQ(xp->currentXPText->text, "60/100");
    EXPECT_NEAR(xp->progressImage->FillAmount(), 0.6f, 1e-4f);
    EXPECT_NEAR(xp->transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(RankScreen()) << "no rank-up, no rank screen";
}

TEST_F(XpRankTest, ARankUpShowsTheNewRankAndOpensTheRankScreenWithItsCard) {
    // Guards against a rank-up that never opens the screen, or opens it before the number has changed.
    Open();
    xp->UpdateFillAmountNoAnim(90, 100, 0.9f, 1);
    xp->UpdateFillAmountTo(120, 200, 0.1f, true, 2);
    mart->StepSeconds(5);
    EXPECT_EQ(xp->levelText->text, "2");
    EXPECT_NEAR(xp->progressImage->FillAmount(), 0.1f, 1e-4f);
    PlayerRankScreenController* screen = RankScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->playerLevel, 2);
    ASSERT_NE(screen->CurrentCard(), nullptr);
    auto* cash = dynamic_cast<RankRewardCash*>(screen->CurrentCard());
    ASSERT_NE(cash, nullptr) << "rank 2 is the first entry of the list: cash";
    EXPECT_EQ(cash->cashAmountTMP->text, std::to_string(screen->cashRewardList[0]));
    const int before = player->GetCashAmount();
    mart->Tap(cash->buttonTransform.Get() ? *cash->buttonTransform : cash->gameObject());
    mart->StepSeconds(3);
    EXPECT_EQ(player->GetCashAmount(), before + screen->cashRewardList[0]);
    EXPECT_FALSE(screen->gameObject().ActiveSelf());
}

TEST_F(XpRankTest, TheRecordsUpdateRanksUpOnceAtTheRequirementAndKeepsTheLastRequirementPastTheTable) {
    // Guards against a rank past the end of the requirement table reading outside it.
    Open();
    player->xpLevel = {100, 200};
    player->playerLevelXP = 0;
    player->playerXP = 50;
    player->UpdateXP();
    mart->StepSeconds(3);
    EXPECT_EQ(player->playerLevelXP, 0);
    EXPECT_EQ(xp->currentXPText->text, "50/100");
    player->playerXP = 250;
    player->playerLevelXP = 1;
    player->UpdateXP();
    EXPECT_EQ(player->playerLevelXP, 2);
    EXPECT_EQ(player->currentXPRequirement, 200) << "the last entry";
    mart->StepSeconds(5);
    EXPECT_EQ(xp->levelText->text, "3");
    ASSERT_NE(RankScreen(), nullptr);
    EXPECT_EQ(RankScreen()->playerLevel, 3);
}

struct RewardCase {
    const char* name;
    int level;
    bool opensUpgradeMenu;
    int pays;
};

class RankRewardTest : public XpRankTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RankRewardTest, ClosingTheScreenAppliesTheRewardOfItsRankAndNothingPastTheLists) {
    // Guards against the lists read at the rank instead of rank - 2, and a rank past their end reading
    // outside them.
    const RewardCase& c = GetParam();
    Open();
    mart->hub->ShowPlayerRankMenu(0, true, 1);
    PlayerRankScreenController* screen = RankScreen();
    ASSERT_NE(screen, nullptr);
    screen->rewardTypeList = {RewardType::CashReward, RewardType::UpgradeMenu};
    screen->cashRewardList = {700};
    screen->gameObject().SetActive(true);
    screen->playerLevel = c.level;
    const int before = player->GetCashAmount();
    screen->CloseScreen();
    mart->StepSeconds(3);
    EXPECT_EQ(player->GetCashAmount(), before + c.pays);
    EXPECT_EQ(static_cast<bool>(mart->hub->upgradeMenuInstance.instance) || mart->hub->upgradeMenuInstance.loading,
              c.opensUpgradeMenu);
    EXPECT_FALSE(screen->gameObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Rank, RankRewardTest,
                         ::testing::Values(RewardCase{"RankTwoPaysTheFirstCash", 2, false, 700},
                                           RewardCase{"RankThreeOpensTheUpgradeMenu", 3, true, 0},
                                           RewardCase{"RankPastTheListsGivesNothing", 9, false, 0},
                                           RewardCase{"RankOneGivesNothing", 1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RewardOutputTest, StacksRoundTheSlotsOneLayerHigherEachRound) {
    // Guards against a stacker with no places dividing by zero, and objects stacked on one place only.
    AppTestEnv env;
    Engine engine;
    GameObject* root = engine.CreateObject("Rewards");
    auto* output = root->AddComponent<RewardOutput>();
    GameObject* a = engine.CreateObject("SlotA", root);
    a->AddComponent<SlotOutputController>();
    GameObject* b = engine.CreateObject("SlotB", root);
    b->AddComponent<SlotOutputController>();
    b->transform.SetLocalPosition({5, 0, 0});
    GameObject* reward = engine.CreateObject("Coin");
    reward->SetActive(false);
    output->rewardObject = Handle<GameObject>(reward);
    output->stackingHeight = 0.5f;
    engine.Step();
    ASSERT_EQ(output->slotOutputList.size(), 2u);
    const size_t before = engine.ActiveScene().Roots().size();
    output->ProduceOutput(5);
    ASSERT_EQ(engine.ActiveScene().Roots().size(), before + 5);
    std::vector<Vec3> made;
    for (size_t i = before; i < engine.ActiveScene().Roots().size(); ++i) made.push_back(engine.ActiveScene().Roots()[i]->transform.Position());
    const std::vector<Vec3> expected = {{0, 0, 0}, {5, 0, 0}, {0, 0.5f, 0}, {5, 0.5f, 0}, {0, 1.0f, 0}};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_LT((made[i] - expected[i]).Length(), 1e-4f) << i;
    output->ProduceOutput(0);
    EXPECT_EQ(engine.ActiveScene().Roots().size(), before + 5);
    output->slotOutputList.clear();
    output->ProduceOutput(3);
    EXPECT_EQ(engine.ActiveScene().Roots().size(), before + 5);
}

}  // namespace
