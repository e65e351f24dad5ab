// Boosters and the HUD offer buttons: the badge countdown text, a booster granted again while it runs, and
// what a press on an offer does.

#include <gtest/gtest.h>

#include "game/people/CustomerManager.h"
#include "game/offers/LoadingAdsButton.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/offers/OffersMart.h"

namespace {

struct TextCase {
    const char* name;
    float secondsLeft;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class BadgeTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(BadgeTextTest, ShowsWholeSecondsRoundedUpAndNeverSixtySeconds) {
    // Guards against a badge reading "04m 60s" or "00m 60s" once a minute, and against 0.2 s reading "00m 00s"
    // while the booster still runs.
    EXPECT_EQ(BoosterTimerController::TimerText(GetParam().secondsLeft), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, BadgeTextTest,
                         ::testing::Values(TextCase{"FiveMinutes", 300, "05m 00s"},
                                           TextCase{"JustUnderFiveMinutes", 299.98f, "05m 00s"},
                                           TextCase{"SixtyOneAndAHalf", 61.5f, "01m 02s"},
                                           TextCase{"FiftyNineAndAHalf", 59.5f, "01m 00s"},
                                           TextCase{"AFifthOfASecond", 0.2f, "00m 01s"},
                                           TextCase{"OverAnHour", 3725, "62m 05s"}),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

class BoosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        mart = std::make_unique<OffersMart>(engine, false);
    }
    void TearDown() override {
        mart.reset();
        Log::SetQuiet(false);
    }
    AppTestEnv env;
    Engine engine;
    std::unique_ptr<OffersMart> mart;
};

TEST_F(BoosterTest, ABadgeCountsDownOnGameTimeAndHidesAtTheEnd) {
    // Guards against a badge that runs on while the game is paused, keeps showing after its end, or divides
    // by zero when started at 0.
    BoosterTimerController& badge = *mart->boosters->boosterPlayerInstance.Get();
    badge.StartTimer(61.5f);
    EXPECT_EQ(badge.timerTMP->text, "01m 02s");
    mart->StepSeconds(1.6);
    EXPECT_EQ(badge.timerTMP->text, "01m 00s");
    EXPECT_NEAR(badge.fillImage->FillAmount(), 59.9f / 61.5f, 0.01f);
    GameManager::PauseGame();
    mart->StepSeconds(10);
    EXPECT_NEAR(badge.GetRemainingTimer(), 59.9, 0.02);
    GameManager::ResumeGame();
    mart->StepSeconds(60.1);
    EXPECT_FALSE(badge.IsRunning());
    EXPECT_LE(badge.GetRemainingTimer(), 0);
    EXPECT_EQ(badge.myCanvasGroup->alpha, 0);
    badge.StartTimer(0);
    EXPECT_FALSE(badge.IsRunning());
}

struct RegrantCase {
    const char* name;
    MatRVType kind;
    float first, wait, second;  // seconds: a grant, the time it ran, a second grant
    float left;                 // seconds the badge shows then
};

void PrintTo(const RegrantCase& c, std::ostream* os) { *os << c.name; }

class RegrantTest : public BoosterTest, public ::testing::WithParamInterface<RegrantCase> {
protected:
    void Grant(MatRVType kind, float seconds) {
        BoosterAdsController& b = *mart->boosters;
        switch (kind) {
            case MatRVType::PlayerBooster: b.RewardPlayerBooster(seconds); break;
            case MatRVType::WorkerBooster: b.RewardWorkerBooster(seconds); break;
            case MatRVType::MachineBooster: b.RewardMachineBooster(seconds); break;
            case MatRVType::CustomerBooster: b.RewardCustomerBooster(seconds); break;
            case MatRVType::RevenueBooster: b.RewardCashBooster(seconds); break;
            default: FAIL() << "not a booster";
        }
    }
    CustomerManager& Customers() const { return *mart->gm->customerManagerInstance.Get(); }
    float Left(MatRVType kind) const {
        const BoosterAdsController& b = *mart->boosters;
        switch (kind) {
            case MatRVType::PlayerBooster: return b.GetPlayerBoosterTimer();
            case MatRVType::WorkerBooster: return b.GetWorkerBosterTimer();
            case MatRVType::MachineBooster: return b.GetMachineBoosterTimer();
            case MatRVType::CustomerBooster: return b.GetCustomerBoosterTimer();
            case MatRVType::RevenueBooster: return b.GetCashBoosterTimer();
            default: return 0;
        }
    }
};

TEST_P(RegrantTest, ABoosterGrantedWhileItRunsEndsAtTheLaterEndWithItsBadge) {
    // Guards against a second grant doubling the effect, cutting it short, or leaving the badge and the
    // effect with different ends.
    const RegrantCase& c = GetParam();
    const float baseSpeed = mart->player->speed;
    Grant(c.kind, c.first);
    mart->StepSeconds(c.wait);
    Grant(c.kind, c.second);
    EXPECT_NEAR(Left(c.kind), c.left, 0.05);
    if (c.kind == MatRVType::PlayerBooster) {
        EXPECT_FLOAT_EQ(mart->player->speed, baseSpeed + mart->boosters->playerExtraSpeed);
    }
    mart->StepSeconds(c.left - 0.5);
    if (c.kind == MatRVType::PlayerBooster) {
        EXPECT_FLOAT_EQ(mart->player->speed, baseSpeed + mart->boosters->playerExtraSpeed);
    }
    if (c.kind == MatRVType::RevenueBooster) {
        EXPECT_TRUE(GameManager::IsCashBoosted());
    }
    if (c.kind == MatRVType::CustomerBooster) {
        EXPECT_TRUE(Customers().allowBoostedCustomer);
    }
    mart->StepSeconds(1);
    EXPECT_LE(Left(c.kind), 0);
    if (c.kind == MatRVType::PlayerBooster) {
        EXPECT_FLOAT_EQ(mart->player->speed, baseSpeed);
    }
    if (c.kind == MatRVType::RevenueBooster) {
        EXPECT_FALSE(GameManager::IsCashBoosted());
    }
    if (c.kind == MatRVType::CustomerBooster) {
        EXPECT_FALSE(Customers().allowBoostedCustomer);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RegrantTest,
    ::testing::Values(RegrantCase{"PlayerAgainWith120Left", MatRVType::PlayerBooster, 300, 180, 300, 300},
                      RegrantCase{"PlayerShorterSecond", MatRVType::PlayerBooster, 300, 100, 60, 200},
                      RegrantCase{"Worker", MatRVType::WorkerBooster, 300, 180, 300, 300},
                      RegrantCase{"Machine", MatRVType::MachineBooster, 300, 180, 300, 300},
                      RegrantCase{"Customer", MatRVType::CustomerBooster, 300, 180, 300, 300},
                      RegrantCase{"CustomerShorterSecond", MatRVType::CustomerBooster, 300, 100, 60, 200},
                      RegrantCase{"RevenueAgain", MatRVType::RevenueBooster, 300, 180, 300, 300},
                      RegrantCase{"RevenueShorterSecond", MatRVType::RevenueBooster, 300, 100, 60, 200}),
    [](const ::testing::TestParamInfo<RegrantCase>& info) { return info.param.name; });

TEST_F(BoosterTest, APressWithACouponGrantsAtOnceAndTheIconsFollowTheCoupons) {
    // Guards against a coupon press that shows a video, leaves its offer up, or keeps the coupon icon after
    // the last coupon is spent.
    mart->player->GiveExtraCoupon(1, 0);
    mart->boosters->TurnOnButton(MatRVType::PlayerBooster, 20);
    AdsButtonController& button = *mart->boosters->playerSpeedBoosterbutton.Get();
    EXPECT_TRUE(button.couponObj->ActiveSelf());
    EXPECT_FALSE(button.adObj->ActiveSelf());
    mart->Tap(mart->Hud("Offers/PlayerSpeedBoosterButton"));
    EXPECT_EQ(mart->player->GetCouponAmount(), 0);
    EXPECT_TRUE(AdsSdk::Instance().Shows().empty());
    EXPECT_FALSE(button.IsShown());
    EXPECT_EQ(button.myCanvasGroup->alpha, 0);
    BoosterTimerController& badge = *mart->boosters->boosterPlayerInstance.Get();
    EXPECT_TRUE(badge.IsRunning());
    EXPECT_EQ(badge.timerTMP->text, "05m 00s");
    EXPECT_FALSE(button.couponObj->ActiveSelf());
    EXPECT_TRUE(button.adObj->ActiveSelf());
}

TEST_F(BoosterTest, TheExtraCashPaidIsTheAmountShownWhenTheOfferAppeared) {
    // Guards against the HUD offer paying a different amount from the one on its label.
    mart->SetExtraCashBase(1001);
    mart->boosters->TurnOnButton(MatRVType::ExtraCash, 15);
    ExtraCashAdsButton& button = *mart->boosters->extraCashButton.Get();
    EXPECT_EQ(button.extraCashAmount->text, "1001");
    mart->SetExtraCashBase(2000);
    const int cash = mart->player->GetCashAmount();
    AdsSdk::Instance().QueueScript({{AdsSdk::Step::Kind::Rewarded, ""}, {AdsSdk::Step::Kind::Closed, ""}});
    mart->Tap(mart->Hud("Offers/ExtraCashButton"));
    mart->StepSeconds(0.1);
    EXPECT_EQ(mart->player->GetCashAmount(), cash + 1001);
    EXPECT_FALSE(button.IsShown());
    const auto earns = OffersMart::DesignEvents("Earn");
    ASSERT_FALSE(earns.empty());
    EXPECT_EQ(earns.back().at(0), "ExtraCashAdsButton");
    EXPECT_EQ(earns.back().at(1), "1001");
}

TEST_F(BoosterTest, AnOfferCountsDownOnlyWhileTheGameRuns) {
    // Guards against an offer vanishing during a video the player is watching for another offer.
    mart->boosters->TurnOnButton(MatRVType::RevenueBooster, 20);
    AdsButtonController& button = *mart->boosters->cashBoosterButton.Get();
    mart->StepSeconds(5);
    GameManager::PauseGame();
    mart->StepSeconds(30);
    EXPECT_TRUE(button.IsShown());
    GameManager::ResumeGame();
    mart->StepSeconds(14.9);
    EXPECT_TRUE(button.IsShown());
    mart->StepSeconds(0.2);
    EXPECT_FALSE(button.IsShown());
}

TEST_F(BoosterTest, TheLoadingIconSpinsWhilePausedAndStopsWhenHidden) {
    // Guards against a loading icon that freezes while the game is paused for a video, or spins on hidden.
    GameObject& icon = *engine.CreateObject("LoadingIcon");
    icon.AddComponent<LoadingAdsButton>();
    GameManager::PauseGame();
    mart->StepSeconds(0.25);
    EXPECT_NEAR(icon.transform.LocalEulerAngles().z, 270, 1);
    icon.SetActive(false);
    EXPECT_FALSE(Tween::IsTweening(icon.Id()));
    GameManager::ResumeGame();
}

}  // namespace
