// Idle income and the manage menu: what a mart pays per time since its last collection, with its cap and
// the one-and-a-half option; stamps that survive an older version's key, a damaged preference and a clock
// set back; the countdown texts; the best-income row and its scroll position; and the first mart's menu
// with its lock texts, collecting and the coupon path.

#include <gtest/gtest.h>

#include <string>

#include "game/hud/IdleIncome.h"
#include "game/hud/ManageMenuController.h"
#include "game/hud/ManageMenuHolder.h"
#include "game/people/PlayerHumanController.h"
#include "platform/scenes/Scenes.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/hud/HudMart.h"

namespace {

// 2026-12-30 12:00:00 UTC, and the zone one hour ahead.
constexpr int64_t kNowUtcMillis = 1798632000000;
constexpr int64_t kZone = 3600;

class IdleIncomeClock {
public:
    IdleIncomeClock() { Set(0); }
    ~IdleIncomeClock() { TimeManager::SetDeviceClock({}, {}); }
    // The device clock `offset` seconds past the test's noon.
    static void Set(int64_t offset) {
        TimeManager::SetDeviceClock([offset] { return kNowUtcMillis + offset * 1000; }, [](int64_t) { return kZone; });
    }
    static DateTime Now() { return TimeManager::Now(); }
};

// ---------------------------------------------------------------- Income per elapsed time

struct IncomeCase {
    const char* name;
    const char* stamp;   // the stored stamp: "" none, "old" the older key only, "bad" unreadable, else seconds ago
    double remaining;    // seconds until collectable, after the look
    bool rewritten;      // the look wrote a fresh stamp (now)
};

class IdleIncomeTest : public ::testing::TestWithParam<IncomeCase> {
protected:
    AppTestEnv env;
    IdleIncomeClock clock;
};

TEST_P(IdleIncomeTest, CountsThreeHoursFromATrustedStampAndMendsTheRest) {
    // Guards against an unreadable stamp failing the look, a clock set back keeping a mart counting for
    // days, and an older version's stamp not making its income collectable at once.
    const IncomeCase& c = GetParam();
    Prefs& prefs = Prefs::Instance();
    const DateTime now = IdleIncomeClock::Now();
    const std::string stamp = c.stamp;
    if (stamp == "old") prefs.SetString(IdleIncome::OldStampKey(3), "whatever an old version wrote");
    else if (stamp == "bad") prefs.SetString(IdleIncome::StampKey(3), "31 02 2026 25:61:00");
    else if (!stamp.empty()) prefs.SetString(IdleIncome::StampKey(3), now.AddSeconds(-std::stod(stamp)).ToText(IdleIncome::kStampPattern));
    EXPECT_DOUBLE_EQ(IdleIncome::SecondsRemaining(3, now), c.remaining);
    EXPECT_FALSE(prefs.HasKey(IdleIncome::OldStampKey(3)));
    if (c.rewritten) {
        EXPECT_EQ(prefs.GetString(IdleIncome::StampKey(3)), now.ToText(IdleIncome::kStampPattern));
    }
}

INSTANTIATE_TEST_SUITE_P(Income, IdleIncomeTest,
                         ::testing::Values(IncomeCase{"FirstLook", "", 10800, true},
                                           IncomeCase{"OneSecondShort", "10799", 1, false},
                                           IncomeCase{"JustCollectable", "10800", 0, false},
                                           IncomeCase{"ADayLater", "86400", -75600, false},
                                           IncomeCase{"OlderVersionsKey", "old", 0, false},
                                           IncomeCase{"DamagedStamp", "bad", 10800, true},
                                           IncomeCase{"ClockSetBackADay", "-86400", 10800, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PayCase {
    const char* name;
    float completion;
    int cap;
    int income;
    int oneAndAHalf;
};

class IdlePayTest : public ::testing::TestWithParam<PayCase> {};

TEST_P(IdlePayTest, PaysTheWholeCapTimesCompletionAndOneAndAHalfTimesThatRoundedUp) {
    // Guards against a float product rounding a whole income up by one, and the x1.5 of a large cap
    // wrapping past the 32-bit limit into a negative payment.
    const PayCase& c = GetParam();
    const int income = IdleIncome::Cap(c.completion, c.cap);
    EXPECT_EQ(income, c.income);
    EXPECT_EQ(IdleIncome::OneAndAHalf(income), c.oneAndAHalf);
}

INSTANTIATE_TEST_SUITE_P(Income, IdlePayTest,
                         ::testing::Values(PayCase{"HalfOf1000", 0.5f, 1000, 500, 750},
                                           PayCase{"WholeCap333", 1.0f, 333, 333, 500},
                                           PayCase{"ThirtyPercentIsExact", 0.3f, 1000, 300, 450},
                                           PayCase{"NothingDone", 0.0f, 1000, 0, 0},
                                           PayCase{"NoCap", 0.7f, 0, 0, 0},
                                           PayCase{"LargeCapSaturates", 1.0f, 2000000000, 2000000000, 2147483647}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IdleIncomeTexts, CountdownsAndPercents) {
    // Guards against the countdown's fields being rounded instead of cut, and the percent of 0.29 showing 28.
    EXPECT_EQ(IdleIncome::CountdownText(9000), "2h 30m 00s");
    EXPECT_EQ(IdleIncome::CountdownText(59), "00m 59s");
    EXPECT_EQ(IdleIncome::CountdownText(59.7), "00m 59s");
    EXPECT_EQ(IdleIncome::CountdownText(90061), "1d 1h 01m 01s");
    EXPECT_EQ(IdleIncome::Percent(0.29f), 29);
    EXPECT_EQ(IdleIncome::Percent(0.5f), 50);
    EXPECT_EQ(ManageMenuController::LockInstruction(3), "Unlock Cafe Mart Van");
    EXPECT_EQ(ManageMenuController::LockInstruction(1), "");
}

struct ScrollCase {
    const char* name;
    int best, rows;
    float position;
};

class HighestIncomeTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(HighestIncomeTest, ScrollsSoThatTheBestRowComesIntoView) {
    // Guards against a list of one row dividing by zero, and the position being off by one row: the first
    // row is at the top (1) and the last at the bottom (0), so row 5 of 14 (index 4) is at 9/13.
    const ScrollCase& c = GetParam();
    EXPECT_FLOAT_EQ(IdleIncome::ScrollPositionFor(c.best, c.rows), c.position);
}

INSTANTIATE_TEST_SUITE_P(Income, HighestIncomeTest,
                         ::testing::Values(ScrollCase{"FirstRowTop", 0, 14, 1.0f},
                                           ScrollCase{"LastRowBottom", 13, 14, 0.0f},
                                           ScrollCase{"FifthOfFourteen", 4, 14, 9.0f / 13.0f},
                                           ScrollCase{"OneRow", 0, 1, 1.0f},
                                           ScrollCase{"NoRows", 0, 0, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IdleIncomeBest, TheFirstOfTheLargestAmounts) {
    EXPECT_EQ(IdleIncome::BestRow({0, 0, 0}), 0);
    EXPECT_EQ(IdleIncome::BestRow({5, 9, 9, 2}), 1);
    EXPECT_EQ(IdleIncome::BestRow({}), 0);
}

// ---------------------------------------------------------------- The first mart's menu

class ManageMenuTest : public FirstMartHudTest {
protected:
    void Press() {
        mart->Tap(mart->Hud("MasterButtons/ManageHolder/ManageButton"));
        GameObject* obj = mart->hub->manageMenuInstance.instance.Get();
        menu = obj ? obj->GetComponent<ManageMenuController>() : nullptr;
        ASSERT_NE(menu, nullptr);
    }
    ManageMenuHolder& Row(int n) { return *menu->martHolders[static_cast<size_t>(n - 1)]; }
    void StampAgo(int mart, double seconds) {
        Prefs::Instance().SetString(IdleIncome::StampKey(mart),
                                    IdleIncomeClock::Now().AddSeconds(-seconds).ToText(IdleIncome::kStampPattern));
    }

    IdleIncomeClock clock;
    ManageMenuController* menu = nullptr;
};

TEST_F(ManageMenuTest, RowsShowTheirMartsLockStateAndTheFirstLookStartsTheClock) {
    // Guards against a locked mart showing its name or a travel button, and a first look that makes the
    // income collectable at once.
    OpenFirstMart();
    Press();
    EXPECT_EQ(Row(1).martTitleTMP->text, "Grocer Mart - 0% 完成");
    EXPECT_TRUE(Row(1).martHereObj->ActiveSelf());
    EXPECT_FALSE(Row(1).martButton->gameObject().ActiveSelf()) << "no travel to the mart the player is in";
    EXPECT_FALSE(Row(1).AbleToCollect());
    EXPECT_EQ(Row(1).collectButtonTimerTMP->text, "2h 59m 59s") << "a frame has passed since the look";
    EXPECT_EQ(Row(2).martTitleTMP->text, "??? Mart");
    EXPECT_EQ(Row(2).lockInstructionTMP->text, "Unlock Grocer Mart Van");
    EXPECT_TRUE(Row(2).martLockedObj->ActiveSelf());
    EXPECT_EQ(Row(3).lockInstructionTMP->text, "Unlock ??? Mart Van");

    player->Record().hasUnlockedVan = true;
    menu->UpdateButtons();
    EXPECT_EQ(Row(2).martTitleTMP->text, "Cafe Mart - Visit to update");
    EXPECT_TRUE(Row(2).martNotif->ActiveSelf()) << "not visited yet";
    EXPECT_EQ(Row(3).lockInstructionTMP->text, "Unlock Cafe Mart Van");
}

TEST_F(ManageMenuTest, CollectingPaysTheCapOnceAndTheCouponPaysOneAndAHalf) {
    // Guards against a second press paying twice, a collection that does not restart the three hours, and
    // the coupon path paying the plain income.
    OpenFirstMart();
    player->Record().mart1Completion = 50;  // of the first mart's 100 steps until its table is read
    player->Record().martMaxIdleIncomeList[0] = 333;
    StampAgo(1, 20000);
    Press();
    ManageMenuHolder& row = Row(1);
    ASSERT_TRUE(row.AbleToCollect()) << row.timeRemainingForCollectingIdleIncome << " " << Prefs::Instance().GetString(IdleIncome::StampKey(1)) << " now " << IdleIncomeClock::Now().ToText(IdleIncome::kStampPattern);
    const int cash = player->GetCashAmount();
    const int income = row.incomeAmount;
    ASSERT_GT(income, 0);
    row.OnPressCollectButton();
    row.OnPressCollectButton();
    mart->StepSeconds(3);
    EXPECT_EQ(player->GetCashAmount(), cash + income);
    EXPECT_FALSE(row.AbleToCollect());
    EXPECT_NEAR(row.timeRemainingForCollectingIdleIncome, 10800 - 3, 0.1) << "three hours from the collection";

    // Three hours later, with a coupon: one and a half times, the coupon spent.
    IdleIncomeClock::Set(10800);
    player->GiveExtraCoupon(1, 0);
    mart->StepSeconds(2);
    menu->UpdateButtons();
    ASSERT_TRUE(row.AbleToCollect());
    const int before = player->GetCashAmount();
    row.OnPressWatchAdsButton();
    mart->StepSeconds(3);
    EXPECT_EQ(player->GetCashAmount(), before + IdleIncome::OneAndAHalf(income));
    EXPECT_EQ(player->GetCouponAmount(), 0);
    EXPECT_FALSE(row.AbleToCollect());
    EXPECT_EQ(menu->watchedNumberOfAds, 1);
}

TEST_F(ManageMenuTest, TheFirstShowingOffersOneAndAHalfOnTheBestRowAloneAndScrollsToIt) {
    // Guards against the first showing scrolling to the wrong row or offering the option on every row.
    OpenFirstMart();
    PlayerRecord& record = player->Record();
    record.hasUnlockedVan = record.hasUnlockedVanMart2 = record.hasUnlockedVanMart3 = record.hasUnlockedVanMart4 = true;
    record.mart5Completion = 115;  // the whole of the fifth mart
    record.mart3Completion = 30;
    for (int n = 1; n <= 5; ++n) StampAgo(n, n == 5 || n == 3 ? 20000 : 0);
    Press();
    mart->StepSeconds(1);
    ASSERT_TRUE(Row(5).AbleToCollect());
    ASSERT_TRUE(Row(3).AbleToCollect());
    EXPECT_GT(Row(5).incomeAmount, Row(3).incomeAmount);
    EXPECT_TRUE(Row(5).adsHolderObj->ActiveSelf());
    EXPECT_FALSE(Row(3).adsHolderObj->ActiveSelf()) << "collectable, but not the best";
    EXPECT_NEAR(menu->scrollRect->VerticalNormalizedPosition(), 9.0f / 13.0f, 1e-3f);

    // From the second showing on, every collectable row offers it.
    menu->OnPressCloseButton();
    Press();
    EXPECT_TRUE(Row(3).adsHolderObj->ActiveSelf());
}

}  // namespace

TEST_F(ManageMenuTest, TravellingFromARowGoesThroughTheHudsTrip) {
    // Guards against the row loading the scene itself, which skips the save and the booster hand-over.
    OpenFirstMart();
    player->Record().hasUnlockedVan = true;
    Press();
    menu->UpdateButtons();
    ASSERT_TRUE(Row(2).martButton->gameObject().ActiveInHierarchy());
    mart->Tap(Row(2).martButton->gameObject());
    ASSERT_EQ(Scenes::ActiveSceneName(), "Store1") << "the trip fades out first";
    EXPECT_TRUE(mart->hub->IsTravelling());
}
