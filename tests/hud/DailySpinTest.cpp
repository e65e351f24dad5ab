// The daily wheel: the weighted pick by the roll, the day change across a year, the free and paid spins of
// a day, the coupon path and the card a killed game still owes.

#include <gtest/gtest.h>

#include "game/hud/DailySpin.h"
#include "game/hud/DailySpinButtonController.h"
#include "game/hud/DailySpinMenuController.h"
#include "game/hud/DailySpinRewardScreen.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/Scenes.h"
#include "platform/services/AdsSdk.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "tests/hud/RewardsMart.h"

namespace {

// One row of the band table: `r` is the roll handed to the pick and `segment` is the index
// expected back. `name` becomes the last part of the test's name, so it must be unique and hold
// only letters, digits or underscores.
struct RollCase {
    const char* name;
    float r;
    int segment;
};

class SpinPickTest : public ::testing::TestWithParam<RollCase> {};

// Calls the static pick directly, so no wheel, engine or random source is needed and each edge can
// be hit exactly.
TEST_P(SpinPickTest, TheRollPicksTheSegmentOfItsBand) {
    // Guards against a band edge falling into the neighbouring segment (the weights would shift).
    EXPECT_EQ(DailySpinMenuController::SegmentForRoll(GetParam().r), GetParam().segment);
}

// Each band leaves out its lower edge and includes its upper one: 0.8001 gives segment 0, but
// exactly 0.8 already belongs to segment 3. Read from the top, the bands are 0.2 wide for segments
// 0, 3 and 5, 0.15 for 4 and 2, and 0.1 for segment 1, which also takes a roll of 0. The segments
// do not follow each other in index order, so sorting the bands by index would change what is
// paid.
INSTANTIATE_TEST_SUITE_P(Bands, SpinPickTest,
                         ::testing::Values(RollCase{"One", 1.0f, 0}, RollCase{"JustAbove80", 0.8001f, 0},
                                           RollCase{"Exactly80", 0.8f, 3}, RollCase{"JustAbove60", 0.6001f, 3},
                                           RollCase{"Exactly60", 0.6f, 5}, RollCase{"JustAbove40", 0.4001f, 5},
                                           RollCase{"Exactly40", 0.4f, 4}, RollCase{"JustAbove25", 0.2501f, 4},
                                           RollCase{"Exactly25", 0.25f, 2}, RollCase{"JustAbove10", 0.1001f, 2},
                                           RollCase{"Exactly10", 0.1f, 1}, RollCase{"Zero", 0.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored day number and year on one side, today's calendar date on the other. `another` is true
// when today must count as a new day.
struct DayCase {
    const char* name;
    int savedDay, savedYear;
    int year, month, day;
    bool another;
};

class SpinDayTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(SpinDayTest, ADayIsAnotherDayByItsDateNotOnlyItsNumber) {
    // Guards against a player who returns on the same day number a year later getting no free spin.
    const DayCase& c = GetParam();
    // The date is built at hour 12, well away from midnight, so only the calendar date decides the
    // answer.
    EXPECT_EQ(DailySpinMenuController::IsAnotherDay(c.savedDay, c.savedYear, DateTime::FromCivil(c.year, c.month, c.day, 12)),
              c.another);
}

// Day 120 is 30 April in a year without a leap day (31 + 28 + 31 + 30), so SameDay differs in
// nothing and NextDay is day 121. In 2028 the last day is number 366, so a stored 365 is the day
// before it. A stored year of 0 means no year was saved: then only the day numbers are compared,
// and 120 against 120 is the same day even in 2027.
INSTANTIATE_TEST_SUITE_P(
    AcrossAYear, SpinDayTest,
    ::testing::Values(DayCase{"SameDay", 120, 2026, 2026, 4, 30, false}, DayCase{"NextDay", 120, 2026, 2026, 5, 1, true},
                      DayCase{"NewYearAfterLastDay", 365, 2026, 2027, 1, 1, true},
                      DayCase{"SameNumberAYearLater", 120, 2026, 2027, 4, 30, true},
                      DayCase{"LeapYearLastDay", 365, 2028, 2028, 12, 31, true},
                      DayCase{"OlderStoreWithoutYear", 120, 0, 2027, 4, 30, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The wheel with six segments, their ranges a sixth of the circle each, and its reward screen.
const char* const kWheel = R"({"name": "DailySpinMenu", "active": false, "components": [
    {"type": "DailySpinMenuController", "fields": {"wheelTransform": "@./Wheel",
      "adsButton": "@./Ads#Button", "adsButtonObj": "@./Ads", "spinButtonObj": "@./Spin", "closeButtonObj": "@./Close",
      "dailySpinRewardInstance": "@./Reward#DailySpinRewardScreen"}}],
   "children": [
    {"name": "Wheel", "children": [
      {"name": "S0", "components": [{"type": "DailySpinExtraCoupon", "fields": {"zRotationMin": 0, "zRotationMax": 60, "extraCouponAmount": 5}}]},
      {"name": "S1", "components": [{"type": "DailySpinExtraCash", "fields": {"zRotationMin": 60, "zRotationMax": 120, "multiplier": 1.5}}]},
      {"name": "S2", "components": [{"type": "DailySpinBoostPlayer", "fields": {"zRotationMin": 120, "zRotationMax": 180}}]},
      {"name": "S3", "components": [{"type": "DailySpinExtraCoupon", "fields": {"zRotationMin": 180, "zRotationMax": 240, "extraCouponAmount": 5}}]},
      {"name": "S4", "components": [{"type": "DailySpinExtraCoupon", "fields": {"zRotationMin": 240, "zRotationMax": 300, "extraCouponAmount": 5}}]},
      {"name": "S5", "components": [{"type": "DailySpinExtraCoupon", "fields": {"zRotationMin": 300, "zRotationMax": 360, "extraCouponAmount": 5}}]}]},
    {"name": "Spin"}, {"name": "Close"},
    {"name": "Ads", "components": [{"type": "Button"}]},
    {"name": "Reward", "components": [{"type": "DailySpinRewardScreen", "fields": {"couponObj": "@./Coupon", "cashObj": "@./Cash", "playerBoosterObj": "@./Player"}}],
     "children": [{"name": "Coupon"}, {"name": "Cash"}, {"name": "Player"}]}]})";

// Runs the real menu inside a mart whose device clock is the field `nowMillis`, so a test changes
// the date by writing that field.
class SpinMenuTest : public ::testing::Test {
protected:
    // The clock goes in before the mart opens, so that nothing started by `Open` reads the real
    // date. The callback holds `this` and reads `nowMillis` at each call, which lets a later
    // `SetDay` take effect at once.
    void SetUp() override {
        TimeManager::SetDeviceClock([this] { return nowMillis; }, [](int64_t) { return 0; });
        mart.Open();
        Make();
    }
    // The clock callback is static state that points into this fixture, so it has to be cleared
    // before the fixture is destroyed.
    void TearDown() override { TimeManager::SetDeviceClock({}, {}); }
    // Finds or builds the menu and points `menu` at it. Call it again after every
    // `mart.Restart()`, since the old pointer belongs to the game before the restart. The method
    // returns void because the ASSERT macros need that.
    void Make() {
        GameObject* root = mart.engine().ActiveScene().Find("DailySpinMenu");
        if (!root) {
            std::vector<std::string> errors;
            auto tpl = SceneLoader::LoadSceneText("Wheel", 1, std::string(R"({"roots": [)") + kWheel + "]}", Scenes::Templates(), &errors);
            ASSERT_TRUE(tpl) << (errors.empty() ? "" : errors.front());
            root = Instantiate(*tpl->Roots().front());
        }
        // The wheel's text creates the menu switched off, so this is the moment its enabling code
        // runs, with all fields already filled.
        root->SetActive(true);
        menu = root->GetComponent<DailySpinMenuController>();
        ASSERT_NE(menu, nullptr);
    }
    void SetDay(int y, int m, int d) { nowMillis = DateTime::FromCivil(y, m, d, 10).millis; }

    // Two days before the year ends, so a test can step into a new year with a small change of
    // date.
    int64_t nowMillis = DateTime::FromCivil(2026, 12, 30, 10).millis;
    RewardsMart mart;
    DailySpinMenuController* menu = nullptr;
};

// `currentAdsLimit` counts the spins left including the free one: 4 at the start, and 0 after one
// free and three paid spins.
TEST_F(SpinMenuTest, ADayGivesOneFreeSpinAndThreePaidOnesThenTheNextDayStartsAgain) {
    // Guards against a fifth spin on one day, and against a new day (a new year's first) keeping the count.
    EXPECT_EQ(menu->currentAdsLimit, 4);
    menu->OnPressSpinButton(true);
    mart.StepSeconds(7);
    // Ten coupons are more than the three paid spins need, so it is the day's limit that stops the
    // next spin and not an empty wallet.
    mart.player->GiveExtraCoupon(10, 0);
    for (int i = 0; i < 3; ++i) {
        menu->OnPressWatchAdsButton();
        mart.StepSeconds(7);
        if (auto* screen = menu->dailySpinRewardInstance.Get()) screen->OnPressClaimButton();
    }
    EXPECT_EQ(menu->numberOfSpins, 4);
    EXPECT_EQ(menu->currentAdsLimit, 0);
    EXPECT_FALSE(menu->adsButton->interactable);
    const int coupons = mart.player->GetCouponAmount();
    menu->OnPressWatchAdsButton();
    EXPECT_EQ(mart.player->GetCouponAmount(), coupons) << "no fifth spin, no coupon spent";
    // The menu does not have to be reopened for the new date: `UpdateButtons` alone notices it,
    // clears the count and offers the free spin again.
    SetDay(2027, 1, 1);
    menu->UpdateButtons();
    EXPECT_EQ(menu->numberOfSpins, 0);
    EXPECT_EQ(menu->currentAdsLimit, 4);
    EXPECT_TRUE(menu->spinButtonObj->ActiveSelf());
}

TEST_F(SpinMenuTest, APaidSpinSpendsExactlyOneCouponAndNeverAsksForAVideo) {
    // Guards against a coupon spin also playing a video, or spending two coupons.
    menu->OnPressSpinButton(true);
    mart.StepSeconds(7);
    if (auto* screen = menu->dailySpinRewardInstance.Get()) screen->OnPressClaimButton();
    // Read after the first card is claimed, so a coupon prize from the free spin is already in the
    // number.
    const int before = mart.player->GetCouponAmount();
    mart.player->GiveExtraCoupon(2, 0);
    menu->OnPressWatchAdsButton();
    // Two coupons given and one spent leaves one more than before. No time is stepped after the
    // press, so the coupon and the spin count must change within the press itself, before this
    // spin can pay a prize that would blur the sum.
    EXPECT_EQ(mart.player->GetCouponAmount(), before + 1);
    EXPECT_EQ(menu->numberOfSpins, 2);
    EXPECT_TRUE(AdsSdk::Instance().Shows().empty());
}

TEST_F(SpinMenuTest, TheWheelPaysThePickedSegmentAndStopsInsideIt) {
    // Guards against the reward being looked up again from the final angle and missing (or doubling) it.
    for (int i = 0; i < 4; ++i) {
        // A day has one free spin, so each round stores the reset flag first and then switches the
        // menu off and on to have it act on the flag.
        Prefs::Instance().SetFlag(DailySpinMenuController::kResetPref, true);
        menu->gameObject().SetActive(false);
        menu->gameObject().SetActive(true);
        menu->OnPressSpinButton(true);
        mart.StepSeconds(7);
        const DailySpin* picked = menu->dailySpinList[static_cast<size_t>(menu->rewardIndex)].Get();
        // The 0.01 degree margin absorbs float rounding at the edges. For segment 1, ranging from
        // 60 to 120, the wheel may stop from 59.99 up to just below 120.01.
        EXPECT_GE(menu->zRotation, picked->zRotationMin - 0.01f);
        EXPECT_LT(menu->zRotation, picked->zRotationMax + 0.01f);
        ASSERT_TRUE(menu->dailySpinRewardInstance->gameObject().ActiveSelf()) << "every spin shows a card";
        menu->dailySpinRewardInstance->OnPressClaimButton();
    }
}

TEST_F(SpinMenuTest, ACardNotClaimedBeforeAKillIsShownAgainAndPaidOnce) {
    // Guards against a spin counted on storage whose reward is lost with the game, or paid on every opening.
    menu->OnPressSpinButton(true);
    mart.StepSeconds(7);
    // The stored value is the segment's index plus one, so that 0 can mean nothing is owed:
    // segment 3 is kept as 4.
    const int owed = Prefs::Instance().GetInt(DailySpinMenuController::kOwedSegmentPref, 0);
    ASSERT_GT(owed, 0);
    mart.Restart();
    Make();
    ASSERT_TRUE(menu->dailySpinRewardInstance->gameObject().ActiveSelf());
    // Taken after the restart and before the claim, so the comparison below sees only what the
    // card itself pays.
    const int cash = mart.player->GetCashAmount(), coupons = mart.player->GetCouponAmount();
    menu->dailySpinRewardInstance->OnPressClaimButton();
    EXPECT_EQ(Prefs::Instance().GetInt(DailySpinMenuController::kOwedSegmentPref, 0), 0);
    // Segment 2 is the player boost, which changes neither cash nor coupons, so a wallet check
    // would fail for it.
    if (owed - 1 != 2) {
        EXPECT_TRUE(mart.player->GetCashAmount() > cash || mart.player->GetCouponAmount() > coupons) << "the owed card paid";
    }
    EXPECT_EQ(menu->numberOfSpins, 1) << "the restart kept the day's count";
    const int cashPaid = mart.player->GetCashAmount(), couponsPaid = mart.player->GetCouponAmount();
    // With the owed value back at 0, a second restart must show no card and leave both amounts as
    // they were.
    mart.Restart();
    Make();
    EXPECT_FALSE(menu->dailySpinRewardInstance->gameObject().ActiveSelf());
    EXPECT_EQ(mart.player->GetCashAmount(), cashPaid);
    EXPECT_EQ(mart.player->GetCouponAmount(), couponsPaid);
}

// The HUD button and the menu are separate components, so this also checks that a spin made in the
// menu reaches the button's own count.
TEST_F(SpinMenuTest, TheHudDotShowsWhileTheFreeSpinIsUnusedAndComesBackOnANewDay) {
    // Guards against the dot staying off after midnight, or the count surviving into the next day.
    auto* button = mart.engine().CreateObject("SpinButton")->AddComponent<DailySpinButtonController>();
    button->UpdateLimitAds();
    EXPECT_TRUE(button->notifOn());
    menu->OnPressSpinButton(true);
    mart.StepSeconds(7);
    button->UpdateLimitAds();
    EXPECT_FALSE(button->notifOn());
    EXPECT_EQ(button->GetNumberOfSpins(), 1);
    // Neither 2026 nor 2027 is a leap year, so 30 December is day 364 in both and only the stored
    // year can tell them apart.
    SetDay(2027, 12, 30);  // the same day number a year later
    button->UpdateLimitAds();
    EXPECT_TRUE(button->notifOn());
    EXPECT_EQ(button->GetNumberOfSpins(), 0);
    // The default of -1 separates a stored 0 from a missing key, so this proves the new day's
    // count was written and not just held by the button.
    EXPECT_EQ(Prefs::Instance().GetInt(DailySpinMenuController::kSpinsPref, -1), 0);
}

}  // namespace
