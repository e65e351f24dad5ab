// The welcome-back screen: the offer for the time away (a clock moved back included), the decline, and
// the video that raises it by half.

#include <gtest/gtest.h>

#include <cmath>

#include "game/offers/WelcomeBackController.h"
#include "platform/core/Log.h"
#include "platform/scenes/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/offers/OffersMart.h"

namespace {

struct AwayCase {
    const char* name;
    float seconds;
    int offer;
    int withVideo;
};

void PrintTo(const AwayCase& c, std::ostream* os) { *os << c.name; }

class WelcomeBackAmountTest : public ::testing::TestWithParam<AwayCase> {};

TEST_P(WelcomeBackAmountTest, TheOfferGrowsByTheMinuteUpToTheCapAndNeverBelowZero) {
    // Guards against a clock moved back taking cash from the wallet, float rounding paying one more, and
    // an offer past the cap.
    const AwayCase& c = GetParam();
    const int offer = WelcomeBackController::IncomeFor(c.seconds, 1, 240);
    EXPECT_EQ(offer, c.offer);
    EXPECT_EQ(WelcomeBackController::BoostedIncome(offer, 1.5f), c.withVideo);
}

INSTANTIATE_TEST_SUITE_P(Away, WelcomeBackAmountTest,
                         ::testing::Values(AwayCase{"OneMinute", 60, 1, 2}, AwayCase{"JustOverAMinute", 61, 2, 3},
                                           AwayCase{"HalfAMinute", 30, 1, 2}, AwayCase{"NoTime", 0, 0, 0},
                                           AwayCase{"TwoHours", 7200, 120, 180}, AwayCase{"FiveHours", 18000, 240, 360},
                                           AwayCase{"ClockMovedBackAnHour", -3600, 0, 0},
                                           AwayCase{"NotANumber", std::nanf(""), 0, 0}),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return info.param.name; });

class WelcomeBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        AdsSdk::Instance().SetVideoSeconds(0.5);
        mart = std::make_unique<OffersMart>(engine, false);
        GameObject* made = nullptr;
        Assets::InstantiateAsync("menu/welcome-back", &mart->hub->belowCashHUDTransform->transform,
                                 [&](GameObject* created, AssetStatus) { made = created; });
        engine.StepUntil([&] { return made != nullptr; }, 30);
        ASSERT_NE(made, nullptr);
        screen = made->GetComponent<WelcomeBackController>();
        screen->ShowMenu();
        engine.Step();
    }
    void TearDown() override {
        mart.reset();
        Log::SetQuiet(false);
    }
    int Cash() const { return mart->player->GetCashAmount(); }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<OffersMart> mart;
    WelcomeBackController* screen = nullptr;
};

TEST_F(WelcomeBackTest, TheScreenOffersTheAmountAndTheDeclinePaysItOnce) {
    // Guards against the decline paying twice, or the buttons staying hidden once the offer is made.
    EXPECT_EQ(screen->multiplierText->text, "Claim 150% bonus");
    EXPECT_EQ(screen->cashEarnText->text, "0");
    EXPECT_EQ(screen->AdsButton->transform().LocalScale().x, 0);
    screen->ActivateWith(7200);
    EXPECT_EQ(screen->cashEarnText->text, "120");
    EXPECT_EQ(screen->noThanksObj->transform.LocalScale().x, 1);
    screen->OnPressNoThanks();
    screen->OnPressNoThanks();
    EXPECT_EQ(Cash(), 120);
    EXPECT_FALSE(screen->gameObject().ActiveSelf());
}

TEST_F(WelcomeBackTest, AClockMovedBackOffersNothingAndTakesNothing) {
    // Guards against a negative time away turning into a negative payout.
    mart->player->GiveExtraCash(500, 0);
    screen->ActivateWith(-86400);
    EXPECT_EQ(screen->cashEarnText->text, "0");
    screen->OnPressNoThanks();
    EXPECT_EQ(Cash(), 500);
}

TEST_F(WelcomeBackTest, TheVideoPaysHalfAsMuchAgainAtOnceThenCountsItUp) {
    // Guards against the raised amount being lost when the screen goes during the count-up, the decline
    // paying on top of it, a pause left on after the video, and another screen's video paying this one.
    screen->ActivateWith(18000);
    AdsSdk::Instance().RaiseRewarded("WelcomeBack");  // nobody asked yet
    EXPECT_EQ(Cash(), 0);
    screen->OnPressWatchAds();
    EXPECT_EQ(Time::TimeScale(), 0);
    AdsSdk::Instance().RaiseRewarded("ShopMenuExtraCash");
    EXPECT_EQ(Cash(), 0);
    mart->StepSeconds(0.6);
    EXPECT_EQ(Cash(), 360);
    EXPECT_EQ(Time::TimeScale(), 1);
    screen->OnPressNoThanks();
    EXPECT_EQ(Cash(), 360);
    // The count runs 1.5 x 240 / 240 x 1.35 s after a quarter second, on real time.
    mart->StepSeconds(1.0);
    EXPECT_NE(screen->cashEarnText->text, "240");
    EXPECT_TRUE(screen->gameObject().ActiveSelf());
    mart->StepSeconds(1.5);
    EXPECT_EQ(screen->cashEarnText->text, "360");
    EXPECT_FALSE(screen->gameObject().ActiveSelf());
    EXPECT_EQ(Cash(), 360);
}

TEST_F(WelcomeBackTest, AVideoClosedWithoutRewardEndsThePauseAndTheOfferStays) {
    // Guards against a game left paused for good by a video the player closed early.
    screen->ActivateWith(600);
    AdsSdk::Instance().QueueScript({{AdsSdk::Step::Kind::Closed, ""}});
    screen->OnPressWatchAds();
    mart->StepSeconds(0.2);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(Cash(), 0);
    screen->OnPressNoThanks();
    EXPECT_EQ(Cash(), 10);
}

TEST_F(WelcomeBackTest, TheWatchButtonFollowsVideoAvailability) {
    // Guards against a watch button that stays pressable with no video to show.
    AdsSdk::Instance().SetAvailable(false);
    EXPECT_FALSE(screen->AdsButton->interactable);
    EXPECT_TRUE(screen->loadingAdsObj->ActiveSelf());
    AdsSdk::Instance().SetAvailable(true);
    EXPECT_TRUE(screen->AdsButton->interactable);
    EXPECT_FALSE(screen->loadingAdsObj->ActiveSelf());
}

}  // namespace
