// The extra-cash fill-up mat: standing time, what it pays and how, and when it goes away.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "tests/offers/OffersMart.h"

namespace {

using Kind = AdsSdk::Step::Kind;

class FillUpMatTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Prefs::Instance().SetFlag(MatRVSpawnerController::kFirstTimeKey, true);
        mart = std::make_unique<OffersMart>(engine);
        ASSERT_NE(mart->fillUp, nullptr);
        mart->SetExtraCashBase(1001);
    }
    void TearDown() override {
        mart.reset();
        Log::SetQuiet(false);
    }
    // The player steps on (true) or off (false), as the player's trigger contact does.
    void Stand(bool on) {
        if (on) {
            mart->fillUp->StartCountingUp();
            mart->fillUp->SteppedOnMatFillUp();
        } else {
            mart->fillUp->ResetCounter();
            mart->fillUp->SteppedAwayFromMatFillUp();
        }
    }
    bool HudOffer() const { return mart->boosters->extraCashButton->IsShown(); }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<OffersMart> mart;
};

TEST_F(FillUpMatTest, ItShowsWithTheHudOfferAndHidesWithItsCountdown) {
    // Guards against a mart that never shows its fill-up mat, or leaves it up after its time.
    EXPECT_FALSE(mart->fillUp->gameObject().ActiveSelf()) << "hidden at the start";
    mart->spawner->ShowExtraCash();
    EXPECT_TRUE(mart->fillUp->IsShown());
    EXPECT_TRUE(HudOffer());
    EXPECT_EQ(mart->fillUp->extraCash, 1001);
    mart->StepSeconds(14.9);
    EXPECT_TRUE(mart->fillUp->IsShown());
    mart->StepSeconds(0.35);
    EXPECT_FALSE(mart->fillUp->gameObject().ActiveSelf());
}

TEST_F(FillUpMatTest, StandingTwoAndAHalfSecondsPaysWithACouponAndSteppingOffStartsAgain) {
    // Guards against a mat that pays before 2.5 s of standing, keeps the time of an interrupted stand, or
    // leaves its HUD twin up after paying.
    mart->spawner->ShowExtraCash();
    mart->player->GiveExtraCoupon(1, 0);
    const int cash = mart->player->GetCashAmount();
    Stand(true);
    mart->StepSeconds(2.4);
    Stand(false);
    Stand(true);
    mart->StepSeconds(2.4);
    EXPECT_EQ(mart->player->GetCashAmount(), cash);
    EXPECT_FLOAT_EQ(mart->fillUp->hideTimer, 15);
    mart->StepSeconds(0.15);
    EXPECT_EQ(mart->player->GetCashAmount(), cash + 1001);
    EXPECT_EQ(mart->player->GetCouponAmount(), 0);
    EXPECT_FALSE(HudOffer());
    EXPECT_FALSE(mart->spawner->isExtraCashOn);
    EXPECT_TRUE(AdsSdk::Instance().Shows().empty());
    const auto earns = OffersMart::DesignEvents("Earn");
    ASSERT_FALSE(earns.empty());
    EXPECT_EQ(earns.back().at(0), "ExtraCashAdsFromMat");
    EXPECT_EQ(earns.back().at(1), "1001");
    mart->StepSeconds(0.2);
    EXPECT_FALSE(mart->fillUp->gameObject().ActiveSelf());
}

TEST_F(FillUpMatTest, TheHideCountdownStandsStillWhileThePlayerCounts) {
    // Guards against the mat vanishing under a player who is half-way through standing on it.
    mart->spawner->ShowExtraCash();
    mart->StepSeconds(14);
    Stand(true);
    mart->StepSeconds(2);
    EXPECT_TRUE(mart->fillUp->IsShown());
    Stand(false);
    mart->StepSeconds(0.9);
    EXPECT_TRUE(mart->fillUp->IsShown());
    mart->StepSeconds(0.2);
    EXPECT_FALSE(mart->fillUp->IsShown());
}

TEST_F(FillUpMatTest, WithAVideoItPaysOnceTheAmountItShowed) {
    // Guards against a video reward paying twice, paying the amount of the moment instead of the one shown,
    // and the HUD twin staying up during the video.
    mart->spawner->ShowExtraCash();
    mart->SetExtraCashBase(3000);
    AdsSdk::Instance().QueueScript({{Kind::Closed, ""}, {Kind::Rewarded, ""}, {Kind::Rewarded, ""}});
    const int cash = mart->player->GetCashAmount();
    Stand(true);
    mart->StepSeconds(2.55);
    EXPECT_EQ(AdsSdk::Instance().Shows(), std::vector<std::string>{"ExtraCash"});
    EXPECT_FALSE(HudOffer());
    mart->StepSeconds(0.2);
    EXPECT_EQ(mart->player->GetCashAmount(), cash + 1001);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(mart->fillUp->gameObject().ActiveSelf());
}

TEST_F(FillUpMatTest, OneRewardNeverPaysBothTheMatAndALaterRequest) {
    // Guards against a fill-up request left unpaid and a booster request asked after it being paid together by
    // the next reward.
    mart->spawner->ShowExtraCash();
    AdsSdk::Instance().QueueScript({{Kind::Closed, ""}});
    const int cash = mart->player->GetCashAmount();
    Stand(true);
    mart->StepSeconds(2.6);
    Stand(false);
    AdsSdk::Instance().QueueScript({{Kind::Rewarded, "ExtraCash"}, {Kind::Closed, ""}});
    mart->boosters->TurnOnButton(MatRVType::ExtraCash, 15);
    ASSERT_TRUE(mart->boosters->StartWatchingAdsFor(MatRVType::ExtraCash, 700));
    mart->StepSeconds(0.1);
    EXPECT_EQ(mart->player->GetCashAmount(), cash + 700);
}

TEST_F(FillUpMatTest, LosingVideosOrTakingTheHudTwinRemovesIt) {
    // Guards against a fill-up mat left on the floor when no video can pay it or its offer was taken.
    mart->spawner->ShowExtraCash();
    AdsSdk::Instance().SetAvailable(false);
    EXPECT_FALSE(mart->fillUp->IsShown());
    AdsSdk::Instance().SetAvailable(true);
    mart->StepSeconds(0.3);
    mart->boosters->TurnOffExtraCashButton();
    mart->spawner->ExtraCashIsOff();
    mart->spawner->ShowExtraCash();
    ASSERT_TRUE(mart->fillUp->IsShown());
    mart->player->GiveExtraCoupon(1, 0);
    mart->Tap(mart->Hud("Offers/ExtraCashButton"));
    EXPECT_FALSE(mart->fillUp->IsShown());
    EXPECT_FALSE(mart->spawner->isExtraCashOn);
}

}  // namespace
