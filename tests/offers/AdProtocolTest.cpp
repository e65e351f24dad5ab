// The rewarded-video protocol: which SDK event sequences pay a request, how often, to whom, and what they
// leave of the pause.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "tests/offers/OffersMart.h"

namespace {

using Step = AdsSdk::Step;
using Kind = AdsSdk::Step::Kind;

constexpr int kAmount = 500;  // cash an extra-cash request pays

struct ScriptCase {
    const char* name;
    std::vector<Step> steps;  // what the SDK does after the show
    bool pausedBefore;        // the game was paused when the request came
    bool destroyTarget;       // the requester is gone before the events arrive
    int grants;
    bool latePays;            // unpaid and still waiting: the SDK may yet send its reward
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class AdScriptTest : public ::testing::TestWithParam<ScriptCase> {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
    AppTestEnv env;
    Engine engine;
};

TEST_P(AdScriptTest, EachRequestIsPaidAtMostOnceAndThePauseIsRestored) {
    // Guards against a reward paying twice, paying a foreign placement or a destroyed requester, and a
    // video's end lifting a pause that was on before the video.
    const ScriptCase& c = GetParam();
    OffersMart mart(engine, false);
    AdsSdk::Instance().QueueScript(c.steps);
    if (c.pausedBefore) GameManager::PauseGame();
    const int cashBefore = mart.player->GetCashAmount();

    ASSERT_TRUE(mart.boosters->StartWatchingAdsFor(MatRVType::ExtraCash, kAmount));
    EXPECT_EQ(Time::TimeScale(), 0) << "the game runs during the video";
    EXPECT_EQ(AdsSdk::Instance().Shows(), std::vector<std::string>{"ExtraCash"});
    if (c.destroyTarget) {
        Destroy(&mart.boosters->gameObject());
        engine.Step();
    }
    for (size_t i = 0; i < c.steps.size() + 2; ++i) engine.Step();

    EXPECT_EQ(mart.player->GetCashAmount() - cashBefore, c.grants * kAmount);
    EXPECT_EQ(Time::TimeScale(), c.pausedBefore ? 0 : 1);
    // Late rewards for the same placement: a request still waiting takes the first, and never more than one.
    AdsSdk::Instance().RaiseRewarded("ExtraCash");
    AdsSdk::Instance().RaiseRewarded("ExtraCash");
    EXPECT_EQ(mart.player->GetCashAmount() - cashBefore, (c.grants + (c.latePays ? 1 : 0)) * kAmount);
}

const Step kReward{Kind::Rewarded, ""};
const Step kClose{Kind::Closed, ""};

INSTANTIATE_TEST_SUITE_P(
    Scripts, AdScriptTest,
    ::testing::Values(
        ScriptCase{"RewardThenClose", {kReward, {Kind::Ended, ""}, kClose}, false, false, 1, false},
        ScriptCase{"RewardAfterClose", {kClose, kReward}, false, false, 1, false},
        ScriptCase{"CloseWithoutReward", {kClose}, false, false, 0, true},
        ScriptCase{"ShowFailed", {{Kind::ShowFailed, "no fill"}}, false, false, 0, false},
        ScriptCase{"ShowFailedThenAStrayReward", {{Kind::ShowFailed, "no fill"}, kReward}, false, false, 0, false},
        ScriptCase{"DuplicateReward", {kReward, kReward, kClose}, false, false, 1, false},
        ScriptCase{"ForeignPlacement", {{Kind::Rewarded, "ShopMenuExtraCash"}, kClose}, false, false, 0, true},
        ScriptCase{"ForeignThenOwn", {{Kind::Rewarded, "WelcomeBack"}, kReward, kClose}, false, false, 1, false},
        ScriptCase{"PausedBeforeStaysPaused", {kReward, kClose}, true, false, 1, false},
        ScriptCase{"PausedBeforeClosedWithoutReward", {kClose}, true, false, 0, true},
        ScriptCase{"DestroyedTarget", {kReward, kClose}, false, true, 0, false}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

class AdProtocolTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    AppTestEnv env;
    Engine engine;
};

TEST_F(AdProtocolTest, EachRewardPaysTheKindOfItsOwnRequest) {
    // Guards against a late reward paying the kind pressed last instead of the one its video was for.
    OffersMart mart(engine, false);
    AdsSdk::Instance().QueueScript({kClose});          // the first video is closed early
    AdsSdk::Instance().QueueScript({kReward, kClose});  // the second one is watched
    ASSERT_TRUE(mart.boosters->StartWatchingAdsFor(MatRVType::PlayerBooster));
    Steps(3);
    ASSERT_TRUE(mart.boosters->StartWatchingAdsFor(MatRVType::RevenueBooster));
    Steps(1);
    AdsSdk::Instance().RaiseRewarded("PlayerSpeedBooster");  // the first video's reward, too late
    Steps(3);
    EXPECT_TRUE(mart.boosters->boosterCashInstance->IsRunning());
    EXPECT_TRUE(GameManager::IsCashBoosted());
    EXPECT_FALSE(mart.boosters->boosterPlayerInstance->IsRunning());
}

TEST_F(AdProtocolTest, ACouponPaysAtOnceWithoutAVideoAndReportsItsReason) {
    // Guards against the coupon path asking for a video (or pausing) and against an unreported spend.
    OffersMart mart(engine, false);
    AdsSdk::Instance().SetAvailable(false);
    mart.player->GiveExtraCoupon(1, 0);
    ASSERT_TRUE(mart.boosters->StartWatchingAdsFor(MatRVType::WorkerBooster));
    EXPECT_EQ(mart.player->GetCouponAmount(), 0);
    EXPECT_TRUE(mart.boosters->boosterWorkerInstance->IsRunning());
    EXPECT_TRUE(AdsSdk::Instance().Shows().empty());
    EXPECT_EQ(Time::TimeScale(), 1);
    const auto spends = OffersMart::DesignEvents("CouponSpend");
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(spends[0].at(0), "WorkerBooster");
}

TEST_F(AdProtocolTest, NoCouponAndNoVideoDropsTheRequest) {
    // Guards against a request with nothing to pay it with still taking the offer away or pausing.
    OffersMart mart(engine, false);
    AdsSdk::Instance().SetAvailable(false);
    mart.boosters->TurnOnButton(MatRVType::PlayerBooster, 20);
    EXPECT_FALSE(mart.boosters->StartWatchingAdsFor(MatRVType::PlayerBooster));
    EXPECT_TRUE(mart.boosters->playerSpeedBoosterbutton->IsShown());
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(mart.ads->HasPendingRequest());
}

TEST_F(AdProtocolTest, OnlyTheFirstCloseOfARunBringsTheCouponGiftTwoSecondsLater) {
    // Guards against the coupon gift opening at once, on every close, or never.
    OffersMart mart(engine, false);
    AdsSdk::Instance().QueueScript({kClose});
    ASSERT_TRUE(mart.boosters->StartWatchingAdsFor(MatRVType::PlayerBooster));
    Steps(2);
    EXPECT_EQ(mart.ads->numberOfSuccessfulWatchAds, 1);
    // The gift's flag is set when it is claimed; that it was asked for shows on the hub.
    auto giftAsked = [&] { return mart.hub->couponGiveaway.loading || mart.hub->couponGiveaway.instance; };
    EXPECT_FALSE(giftAsked());
    mart.StepSeconds(1.9);
    EXPECT_FALSE(giftAsked());
    mart.StepSeconds(0.2);
    EXPECT_TRUE(giftAsked());
    EXPECT_FALSE(mart.ads->IsInvoking("CheckToShowCoupon"));
    AdsSdk::Instance().QueueScript({kClose});
    ASSERT_TRUE(mart.boosters->StartWatchingAdsFor(MatRVType::PlayerBooster));
    Steps(2);
    EXPECT_EQ(mart.ads->numberOfSuccessfulWatchAds, 2);
    EXPECT_FALSE(mart.ads->IsInvoking("CheckToShowCoupon"));
}

TEST_F(AdProtocolTest, TheSimulatedVideoPaysAtItsEndAndNothingWhenClosedEarly) {
    // Guards against the window's video card paying for a video the player closed, or never ending.
    OffersMart mart(engine, false);
    AdsSdk::Instance().SetVideoSeconds(2);
    const int cash = mart.player->GetCashAmount();
    ASSERT_TRUE(mart.boosters->StartWatchingAdsFor(MatRVType::ExtraCash, kAmount));
    mart.StepSeconds(1);
    EXPECT_TRUE(AdsSdk::Instance().IsVideoShowing());
    AdsSdk::Instance().CloseVideo();
    Steps(2);
    EXPECT_EQ(mart.player->GetCashAmount(), cash);
    EXPECT_EQ(Time::TimeScale(), 1);

    ASSERT_TRUE(mart.boosters->StartWatchingAdsFor(MatRVType::ExtraCash, kAmount));
    mart.StepSeconds(2.1);
    Steps(3);
    EXPECT_FALSE(AdsSdk::Instance().IsVideoShowing());
    EXPECT_EQ(mart.player->GetCashAmount(), cash + kAmount);
    EXPECT_EQ(Time::TimeScale(), 1);
}

}  // namespace
