// The rolling offer: what each kind of reward grants, claims strictly in order, the progress kept across
// panels and marts, and the end of the chain.

#include <gtest/gtest.h>

#include "game/offers/RollingOfferHolder.h"
#include "game/offers/RollingOfferManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "tests/offers/OffersMart.h"

namespace {

class RollingOfferTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        AdsSdk::Instance().SetVideoSeconds(0.5);
        mart = std::make_unique<OffersMart>(engine, false);
        mart->SetExtraCashBase(1001);
    }
    void TearDown() override {
        mart.reset();
        Log::SetQuiet(false);
    }

    // Opens the panel; `before` runs on it before its steps start.
    RollingOfferManager& Open(const std::function<void(RollingOfferManager&)>& before = {}) {
        mart->hub->OnPressROButton();
        GameObject* panel = mart->hub->rollingOfferInstance.instance.Get();
        if (!panel) throw std::runtime_error("the rolling offer did not open");
        auto* chain = panel->GetComponent<RollingOfferManager>();
        if (before) before(*chain);
        engine.Step();
        return *chain;
    }
    RollingOfferHolder& Step(RollingOfferManager& chain, int i) { return *chain.rollingOfferList.at(static_cast<size_t>(i)).Get(); }
    // Claims the current step the way its button does, and lets the claim animation end.
    void ClaimCurrent(RollingOfferManager& chain) {
        RollingOfferHolder& step = Step(chain, chain.currentIndex);
        if (step.rollingOfferType == ROType::Free) step.OnPressClaimFreeButton();
        else step.OnPressWatchAdsButton();
        mart->StepSeconds(1.6);
    }
    static int StoredIndex() { return Prefs::Instance().GetInt(RollingOfferManager::kIndexPref, 0); }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<OffersMart> mart;
};

TEST_F(RollingOfferTest, TheChainHasThirteenStepsAndOpensOnTheFirst) {
    // Guards against a chain whose length differs from where the HUD stops showing it, or that opens with
    // more than one step unlocked.
    RollingOfferManager& chain = Open();
    ASSERT_EQ(chain.countRollingOffer, CanvasManager::kRollingOfferSteps);
    EXPECT_FALSE(Step(chain, 0).IsLocked());
    for (int i = 1; i < chain.countRollingOffer; ++i) EXPECT_TRUE(Step(chain, i).IsLocked()) << i;
    for (int i = 0; i < chain.countRollingOffer; ++i) {
        const RollingOfferHolder& s = Step(chain, i);
        EXPECT_EQ(s.index, i);
        for (RORewardType t : s.rollingOfferRewardList) EXPECT_NE(t, RORewardType::GoldBar) << i;
        EXPECT_EQ(s.rollingOfferRewardList.size(), s.rewardAmount.size()) << i;
    }
    EXPECT_FLOAT_EQ(chain.scrollRect->VerticalNormalizedPosition(), 1);
}

struct GrantCase {
    const char* name;
    RORewardType type;
    int amount;
    int cash;
    int coupons;
    MatRVType booster;  // WelcomeBack: none
    bool reported;
};

void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.name; }

class RollingOfferGrantTest : public RollingOfferTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(RollingOfferGrantTest, EachKindOfRewardGrantsWhatTheStepShows) {
    // Guards against a percentage worked in floats (150% of 1001 paying 1501), a booster granted in seconds
    // instead of minutes, or a reward reported as claimed that nobody received.
    const GrantCase& c = GetParam();
    RollingOfferManager& chain = Open([&](RollingOfferManager& ch) {
        RollingOfferHolder& s = Step(ch, 0);
        s.rollingOfferType = ROType::Free;
        s.rollingOfferRewardList = {c.type};
        s.rewardAmount = {c.amount};
    });
    ClaimCurrent(chain);
    EXPECT_EQ(mart->player->GetCashAmount(), c.cash);
    EXPECT_EQ(mart->player->GetCouponAmount(), c.coupons);
    BoosterAdsController& boosters = *mart->boosters;
    const float expectedBadge = c.amount * 60.0f - 1.6f;
    const std::pair<MatRVType, float> badges[] = {
        {MatRVType::PlayerBooster, boosters.GetPlayerBoosterTimer()},
        {MatRVType::WorkerBooster, boosters.GetWorkerBosterTimer()},
        {MatRVType::MachineBooster, boosters.GetMachineBoosterTimer()},
        {MatRVType::RevenueBooster, boosters.GetCashBoosterTimer()},
        {MatRVType::CustomerBooster, boosters.GetCustomerBoosterTimer()}};
    for (const auto& [kind, left] : badges) {
        if (kind == c.booster) EXPECT_NEAR(left, expectedBadge, 0.05f) << EnumName(kind);
        else EXPECT_LE(left, 0) << EnumName(kind);
    }
    const auto claims = OffersMart::DesignEvents("Claim");
    if (c.reported) {
        ASSERT_EQ(claims.size(), 1u);
        ASSERT_GE(claims[0].size(), 4u);
        EXPECT_EQ(std::vector<std::string>(claims[0].begin(), claims[0].begin() + 4),
                  (std::vector<std::string>{"RollingOffer", "0", std::to_string(c.amount), EnumName(c.type)}));
    } else {
        EXPECT_TRUE(claims.empty());
    }
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(chain.currentIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RollingOfferGrantTest,
    ::testing::Values(
        GrantCase{"ExtraCashFormula", RORewardType::ExtraCashFormula, 150, 1502, 0, MatRVType::WelcomeBack, true},
        GrantCase{"FixedCash", RORewardType::FixedCash, 250, 250, 0, MatRVType::WelcomeBack, true},
        GrantCase{"Coupon", RORewardType::Coupon, 3, 0, 3, MatRVType::WelcomeBack, true},
        GrantCase{"PlayerBooster", RORewardType::Booster_Player, 5, 0, 0, MatRVType::PlayerBooster, true},
        GrantCase{"WorkerBooster", RORewardType::Booster_Worker, 5, 0, 0, MatRVType::WorkerBooster, true},
        GrantCase{"MachineBooster", RORewardType::Booster_Machine, 5, 0, 0, MatRVType::MachineBooster, true},
        GrantCase{"RevenueBooster", RORewardType::Booster_Revenue, 10, 0, 0, MatRVType::RevenueBooster, true},
        GrantCase{"CustomerBooster", RORewardType::Booster_Customer, 5, 0, 0, MatRVType::CustomerBooster, true},
        GrantCase{"GoldBar", RORewardType::GoldBar, 10, 0, 0, MatRVType::WelcomeBack, false}),
    [](const ::testing::TestParamInfo<GrantCase>& info) { return info.param.name; });

TEST_F(RollingOfferTest, AStepOfCashAndCouponsGrantsBothInListOrder) {
    // Guards against a step paying only its first reward, or reporting its rewards out of order.
    RollingOfferManager& chain = Open([&](RollingOfferManager& ch) {
        RollingOfferHolder& s = Step(ch, 0);
        s.rollingOfferType = ROType::Free;
        s.rollingOfferRewardList = {RORewardType::FixedCash, RORewardType::Coupon};
        s.rewardAmount = {400, 2};
    });
    ClaimCurrent(chain);
    EXPECT_EQ(mart->player->GetCashAmount(), 400);
    EXPECT_EQ(mart->player->GetCouponAmount(), 2);
    EXPECT_EQ(Step(chain, 0).rewardDelay, 2);
    const auto claims = OffersMart::DesignEvents("Claim");
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[0][3], "FixedCash");
    EXPECT_EQ(claims[1][3], "Coupon");
}

TEST_F(RollingOfferTest, StepsAreClaimedStrictlyInOrderAndOnceEach) {
    // Guards against a locked step's button paying out of order, and a second press during the claim
    // animation paying the same step again.
    RollingOfferManager& chain = Open();
    Step(chain, 2).OnPressClaimFreeButton();
    engine.Step();
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_EQ(mart->player->GetCashAmount(), 0);

    Step(chain, 0).OnPressClaimFreeButton();
    Step(chain, 0).OnPressClaimFreeButton();
    EXPECT_EQ(mart->player->GetCashAmount(), 1001);  // 100% of the extra cash
    EXPECT_EQ(StoredIndex(), 1);
    Step(chain, 1).OnPressWatchAdsButton();  // the next step is still locked while the first shrinks
    EXPECT_TRUE(AdsSdk::Instance().Shows().empty());
    mart->StepSeconds(1.2);
    EXPECT_EQ(chain.currentIndex, 1);
    EXPECT_NEAR(Step(chain, 0).transform().LocalScale().x, 0, 1e-4);
    mart->StepSeconds(1.2);
    EXPECT_FALSE(Step(chain, 1).IsLocked());
    EXPECT_NEAR(chain.scrollRect->VerticalNormalizedPosition(), 12.0f / 13.0f, 1e-3);

    // The second step is paid with a video; a reward for another placement does not pay it.
    AdsSdk::Instance().RaiseRewarded("ShopMenuExtraCash");
    EXPECT_EQ(chain.currentIndex, 1);
    ClaimCurrent(chain);
    EXPECT_EQ(AdsSdk::Instance().Shows(), std::vector<std::string>{"RollingOffer"});
    EXPECT_EQ(chain.currentIndex, 2);
    EXPECT_GT(mart->boosters->GetPlayerBoosterTimer(), 0);
}

TEST_F(RollingOfferTest, ThePanelOfAnotherMartOpensOnTheNextUnclaimedStep) {
    // Guards against progress kept only in the panel: a new mart's panel must start where the last left,
    // even when that one was closed during its claim animation.
    RollingOfferManager& first = Open();
    ClaimCurrent(first);
    ClaimCurrent(first);
    Step(first, 2).OnPressClaimFreeButton();
    first.OnPressCloseButton();  // closed before the animation ends
    EXPECT_EQ(StoredIndex(), 3);

    mart.reset();
    mart = std::make_unique<OffersMart>(engine, false);
    RollingOfferManager& chain = Open();
    EXPECT_EQ(chain.currentIndex, 3);
    EXPECT_FALSE(Step(chain, 3).IsLocked());
    EXPECT_TRUE(Step(chain, 4).IsLocked());
    EXPECT_NEAR(chain.scrollRect->VerticalNormalizedPosition(), 10.0f / 13.0f, 1e-3);
}

TEST_F(RollingOfferTest, ThePanelClosedDuringAClaimReopensOnTheNextStep) {
    // Guards against a panel reopened in the same mart still waiting on the step it already paid.
    RollingOfferManager& chain = Open();
    Step(chain, 0).OnPressClaimFreeButton();
    chain.OnPressCloseButton();
    mart->StepSeconds(2);
    mart->hub->OnPressROButton();
    engine.Step();
    EXPECT_EQ(&chain.gameObject(), mart->hub->rollingOfferInstance.instance.Get());
    EXPECT_EQ(chain.currentIndex, 1);
    EXPECT_TRUE(chain.CanClaim(Step(chain, 1)));
    mart->StepSeconds(1.5);
    EXPECT_FALSE(Step(chain, 1).IsLocked());
}

TEST_F(RollingOfferTest, TheLastClaimStoresTheStepCountAndNothingPaysAfterIt) {
    // Guards against the step after the last being looked up (out of range), a stray reward paying again,
    // and the HUD entry staying once the chain is done.
    Prefs::Instance().SetInt(RollingOfferManager::kIndexPref, 12);
    mart->player->GiveExtraCoupon(1, 0);
    RollingOfferManager& chain = Open();
    ASSERT_EQ(Step(chain, 12).rollingOfferType, ROType::Ads);
    EXPECT_FALSE(Step(chain, 12).IsLocked());
    const int coupons = Step(chain, 12).rewardAmount.at(0);
    ClaimCurrent(chain);
    EXPECT_EQ(mart->player->GetCouponAmount(), coupons);
    EXPECT_EQ(StoredIndex(), 13);
    EXPECT_EQ(chain.currentIndex, 13);
    EXPECT_FLOAT_EQ(RollingOfferManager::ScrollValueFor(13, 13), 0);

    chain.StartWatchingAds();
    chain.RewardPlayerAfterWatchingAds(RVAdRequest{"RollingOffer", MatRVType::WelcomeBack, 13, 99});
    AdsSdk::Instance().RaiseRewarded("RollingOffer");
    chain.UnlockNextOffer();
    mart->StepSeconds(1.6);
    EXPECT_EQ(StoredIndex(), 13);
    EXPECT_EQ(mart->player->GetCouponAmount(), coupons);
    mart->hub->UpdateRollingOffer(true);
    EXPECT_FALSE(mart->hub->rollingOfferObj && mart->hub->rollingOfferObj->ActiveSelf());
}

TEST_F(RollingOfferTest, TheWatchButtonShowsTheCouponWhileThePlayerHasOne) {
    // Guards against a watch button that asks for a video while a coupon would pay, or keeps the coupon
    // icon after the last coupon is spent.
    RollingOfferManager& chain = Open();
    RollingOfferHolder& ads = Step(chain, 1);
    EXPECT_TRUE(ads.adObj->ActiveSelf());
    EXPECT_FALSE(ads.couponObj->ActiveSelf());
    mart->player->GiveExtraCoupon(1, 0);
    EXPECT_FALSE(ads.adObj->ActiveSelf());
    EXPECT_TRUE(ads.couponObj->ActiveSelf());
    EXPECT_EQ(RollingOfferHolder::CashFor(RORewardType::ExtraCashFormula, 150, 1001), 1502);
    EXPECT_EQ(RollingOfferManager::ScrollValueFor(0, 0), 1);
}

}  // namespace
