// The shop: the daily gift and the five videos of a day, the daily reset and its countdown, what pays the
// shop's videos, and the saved record.

#include <gtest/gtest.h>

#include "game/offers/ShopMenuButton.h"
#include "game/offers/ShopMenuController.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/offers/OffersMart.h"

namespace {

// The device clock, with the local zone at UTC, set by the tests.
struct TestClock {
    static inline DateTime now;
    static void Use(DateTime t) {
        now = t;
        TimeManager::SetDeviceClock([] { return now.millis; }, [](int64_t) { return int64_t{0}; });
    }
};

struct CountdownCase {
    const char* name;
    DateTime now;
    const char* text;
};

void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

class ShopCountdownTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(ShopCountdownTest, CountsToMidnightWhenTheDayAndTheGiftsChange) {
    // Guards against a countdown that ends an hour before the reset (or restarts at 24 h at 23:30 while the
    // reset is half an hour away), and against a label reading "60s" or "00s" while time is left.
    EXPECT_EQ(ShopMenuController::TimerText(ShopMenuController::SecondsToReset(GetParam().now)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Times, ShopCountdownTest,
    ::testing::Values(CountdownCase{"TenAtNight", DateTime::FromCivil(2026, 3, 4, 22, 0, 0), "Resets in: 02h 00m 00s"},
                      CountdownCase{"HalfPastEleven", DateTime::FromCivil(2026, 3, 4, 23, 30, 0), "Resets in: 00h 30m 00s"},
                      CountdownCase{"Midnight", DateTime::FromCivil(2026, 3, 4, 0, 0, 0), "Resets in: 24h 00m 00s"},
                      CountdownCase{"Afternoon", DateTime::FromCivil(2026, 3, 4, 12, 34, 56), "Resets in: 11h 25m 04s"},
                      CountdownCase{"HalfASecondLeft", DateTime::FromCivil(2026, 3, 4, 23, 59, 59).AddSeconds(0.5),
                                    "Resets in: 00h 00m 01s"}),
    [](const ::testing::TestParamInfo<CountdownCase>& info) { return info.param.name; });

class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        TestClock::Use(DateTime::FromCivil(2026, 3, 4, 10, 0, 0));
        AdsSdk::Instance().SetVideoSeconds(0.5);
        mart = std::make_unique<OffersMart>(engine, false);
        mart->SetExtraCashBase(1000);
    }
    void TearDown() override {
        mart.reset();
        Log::SetQuiet(false);
    }

    ShopMenuController& Open() {
        mart->hub->OnPressShopMenuButton();
        engine.StepUntil([&] { return mart->hub->shopMenuInstance.instance.Get() != nullptr; }, 30);
        engine.Step();
        GameObject* menu = mart->hub->shopMenuInstance.instance.Get();
        if (!menu) throw std::runtime_error("the shop did not open");
        return *menu->GetComponent<ShopMenuController>();
    }
    // Watches one video to its end.
    void WatchVideo(ShopMenuController& shop) {
        shop.OnPressWatchAdsButton();
        mart->StepSeconds(1);
    }
    int Cash() const { return mart->player->GetCashAmount(); }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<OffersMart> mart;
};

TEST_F(ShopTest, TheGiftIsHalfTheExtraCashAndTheFiveVideosPayFivePercentMoreEach) {
    // Guards against float rounding (1.05 x 1000 paying 1051), a sixth video, or a gift claimed twice.
    ShopMenuController& shop = Open();
    EXPECT_EQ(shop.freeGiftAmount, 500);
    EXPECT_EQ(shop.extraCashRVAmountTMP->text, "1000");
    shop.OnPressFreeGiftButton();
    EXPECT_EQ(Cash(), 500);
    EXPECT_FALSE(shop.claimDailyButtonObj->ActiveSelf());
    EXPECT_TRUE(shop.claimedDailyObj->ActiveSelf());
    shop.OnPressFreeGiftButton();
    EXPECT_EQ(Cash(), 500);

    int before = Cash();
    for (int expected : {1000, 1050, 1100, 1150, 1200}) {
        WatchVideo(shop);
        EXPECT_EQ(Cash() - before, expected);
        before = Cash();
    }
    EXPECT_EQ(shop.currentAdsLimit, 0);
    EXPECT_EQ(shop.adsLimitText->text, "0");
    EXPECT_FALSE(shop.adsButton->interactable);
    EXPECT_TRUE(shop.adObj->ActiveSelf());
    EXPECT_FALSE(shop.adsLoadingHolderObj->ActiveSelf());
    WatchVideo(shop);
    EXPECT_EQ(Cash(), before);
    EXPECT_EQ(AdsSdk::Instance().Shows().size(), 5u);
}

TEST_F(ShopTest, ACouponCountsAsOneOfTheDaysVideos) {
    // Guards against a coupon that pays without using up a video of the day, or pays twice.
    mart->player->GiveExtraCoupon(1, 0);
    ShopMenuController& shop = Open();
    EXPECT_TRUE(shop.couponObj->ActiveSelf());
    EXPECT_FALSE(shop.adObj->ActiveSelf());
    shop.OnPressWatchAdsButton();
    EXPECT_EQ(mart->player->GetCouponAmount(), 0);
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(shop.currentAdsLimit, 4);
    EXPECT_TRUE(AdsSdk::Instance().Shows().empty());
    EXPECT_TRUE(shop.adObj->ActiveSelf());
    EXPECT_EQ(shop.extraCashRVAmountTMP->text, "1050");
}

TEST_F(ShopTest, OnlyTheShopsOwnVideoPaysItAndOnlyOnce) {
    // Guards against the shop paying for another screen's video, for a reward nobody asked for, or twice
    // for one video.
    ShopMenuController& shop = Open();
    AdsSdk& sdk = AdsSdk::Instance();
    sdk.RaiseRewarded(ShopMenuController::kPlacement);
    sdk.RaiseRewarded("RollingOffer");
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(shop.currentAdsLimit, 5);

    sdk.QueueScript({{AdsSdk::Step::Kind::Rewarded, ""}, {AdsSdk::Step::Kind::Rewarded, ""}, {AdsSdk::Step::Kind::Closed, ""}});
    shop.OnPressWatchAdsButton();
    mart->StepSeconds(0.2);
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(shop.currentAdsLimit, 4);

    sdk.QueueScript({{AdsSdk::Step::Kind::ShowFailed, "no fill"}});
    shop.OnPressWatchAdsButton();
    mart->StepSeconds(0.2);
    sdk.RaiseRewarded(ShopMenuController::kPlacement);
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(shop.currentAdsLimit, 4);
}

struct ResetCase {
    const char* name;
    DateTime opened;  // when the shop opens again
    int extraDays;    // the test menu's added days
    int videosLeft;
    bool giftClaimed;
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class ShopResetTest : public ShopTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ShopResetTest, ANewDayRestoresTheVideosAndTheGift) {
    // Guards against a reset that misses the turn of the year, ignores the test menu's extra day, or runs
    // again on the same day.
    TestClock::Use(DateTime::FromCivil(2026, 12, 31, 9, 0, 0));
    {
        ShopMenuController& shop = Open();
        shop.OnPressFreeGiftButton();
        WatchVideo(shop);
        WatchVideo(shop);
        ASSERT_EQ(shop.currentAdsLimit, 3);
    }
    // The next mart makes its own shop from the saved record.
    mart.reset();
    TestClock::Use(GetParam().opened);
    mart = std::make_unique<OffersMart>(engine, false);
    mart->SetExtraCashBase(1000);
    mart->gm->extraDay = GetParam().extraDays;
    ShopMenuController& shop = Open();
    EXPECT_EQ(shop.currentAdsLimit, GetParam().videosLeft);
    EXPECT_EQ(shop.hasClaimedFreeGift, GetParam().giftClaimed);
    EXPECT_EQ(shop.claimDailyButtonObj->ActiveSelf(), !GetParam().giftClaimed);
    EXPECT_EQ(Prefs::Instance().GetFlag(ShopMenuController::kClaimedGiftPref, false), GetParam().giftClaimed);
}

INSTANTIATE_TEST_SUITE_P(
    Days, ShopResetTest,
    ::testing::Values(ResetCase{"SameDayLater", DateTime::FromCivil(2026, 12, 31, 23, 59, 0), 0, 3, true},
                      ResetCase{"NewYearsDay", DateTime::FromCivil(2027, 1, 1, 0, 0, 1), 0, 5, false},
                      ResetCase{"AWeekLater", DateTime::FromCivil(2027, 1, 7, 12, 0, 0), 0, 5, false},
                      ResetCase{"TestMenuExtraDay", DateTime::FromCivil(2026, 12, 31, 10, 0, 0), 1, 5, false}),
    [](const ::testing::TestParamInfo<ResetCase>& info) { return info.param.name; });

TEST_F(ShopTest, AShopLeftOpenOverMidnightOffersTheNewDay) {
    // Guards against a countdown that restarts at zero while the old day's empty allowance stays.
    TestClock::Use(DateTime::FromCivil(2026, 3, 4, 23, 59, 58));
    ShopMenuController& shop = Open();
    shop.OnPressFreeGiftButton();
    WatchVideo(shop);
    ASSERT_EQ(shop.currentAdsLimit, 4);
    TestClock::Use(DateTime::FromCivil(2026, 3, 5, 0, 0, 1));
    mart->StepSeconds(1.5);
    EXPECT_EQ(shop.currentAdsLimit, 5);
    EXPECT_FALSE(shop.hasClaimedFreeGift);
    EXPECT_TRUE(shop.claimDailyButtonObj->ActiveSelf());
    EXPECT_EQ(shop.timerTMP->text, "Resets in: 23h 59m 59s");
    EXPECT_EQ(shop.timerABTMP->text, shop.timerTMP->text);
}

TEST_F(ShopTest, AFirstDayTakesTodayAsItsResetDay) {
    // Guards against a new player's first opening running a reset, or the record starting without a day.
    ShopMenuController& shop = Open();
    EXPECT_EQ(shop.savedDaysOfTheYear, DateTime::FromCivil(2026, 3, 4).DayOfYear());
    EXPECT_EQ(Prefs::Instance().GetInt(ShopMenuController::kSavedDayPref, 0), shop.savedDaysOfTheYear);
    EXPECT_EQ(shop.currentAdsLimit, 5);
    EXPECT_TRUE(Prefs::Instance().GetFlag(ShopMenuController::kSeenShopPref, false));
}

TEST_F(ShopTest, EachPayoutIsSavedAndAFailedSaveIsShownButKeepsTheValues) {
    // Guards against a payout lost by a restart, and against a full disk that stops the game or rolls the
    // shop back.
    ShopMenuController& shop = Open();
    WatchVideo(shop);
    struct Saved {
        int savedDaysOfTheYear = 0, currentAdsLimit = 0;
        bool hasClaimedFreeGift = false;
        void Fields(FieldVisitor& v) {
            v("savedDaysOfTheYear", savedDaysOfTheYear);
            v("currentAdsLimit", currentAdsLimit);
            v("hasClaimedFreeGift", hasClaimedFreeGift);
        }
    } saved;
    ASSERT_TRUE(SaveStore::Instance().Load(ShopMenuController::kSaveFile, ShopMenuController::kSaveKey, saved,
                                           SaveLocation::Storage));
    EXPECT_EQ(saved.currentAdsLimit, 4);
    EXPECT_FALSE(saved.hasClaimedFreeGift);

    Log::ClearKept();
    SaveStore::Instance().FailNextWrites(1);
    shop.OnPressFreeGiftButton();
    EXPECT_EQ(Cash(), 1500);
    EXPECT_TRUE(shop.hasClaimedFreeGift);
    bool shown = false;
    for (const std::string& line : Log::ErrorLines())
        shown = shown || line.find("Save Failed: Disk could be full.") != std::string::npos;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(mart->hub->infoScreen.instance || !mart->hub->infoScreenPrefab);
}

TEST_F(ShopTest, TheButtonsDotAnnouncesTheShopAndEachNewDaysGift) {
    // Guards against a dot that stays off for good once the shop was seen and a gift claimed.
    auto* button = dynamic_cast<ShopMenuButton*>(mart->hub->shopMenuButton.Get());
    ASSERT_NE(button, nullptr);
    button->UpdateNotifButton();
    EXPECT_TRUE(button->notifOn());
    ShopMenuController& shop = Open();
    shop.OnPressFreeGiftButton();
    shop.OnPressCloseButton();
    EXPECT_FALSE(shop.gameObject().ActiveSelf());
    EXPECT_FALSE(button->notifOn());
    TestClock::Use(DateTime::FromCivil(2026, 3, 5, 8, 0, 0));
    button->UpdateNotifButton();
    EXPECT_TRUE(button->notifOn());
}

}  // namespace
