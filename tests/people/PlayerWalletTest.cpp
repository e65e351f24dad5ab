// The wallet and the record that outlives a mart: a wallet that wraps past the 32-bit limit or goes
// negative, a spend that does not reach storage, coupons that fire their event at the wrong counts, prices
// rounded in floats (ceil(100 x 1.2) must be 120), and the van flags answering for the wrong mart.

#include <climits>
#include <iterator>

#include "game/mart/CashMath.h"
#include "game/mart/GameSingleton.h"
#include "platform/storage/Prefs.h"
#include "tests/people/CharacterTest.h"

namespace {

// Checks the player's cash, coupons, upgrades, boosts and mart progress by driving a real mart and
// comparing three views of the same state: the wallet and record in memory, the stored player file
// or the preferences, and the number the screen shows. WalletTest opens the mart during set-up, so
// its tests start from a running player. The load fixtures leave the mart closed, because a test
// there must first store a record and then open the mart that reads it. The arithmetic and price
// tables at the start are plain functions and need no mart.
class WalletTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        mart->Open();
    }
    // The player record as storage holds it now (empty when there is none).
    nlohmann::json StoredRecord() {
        // A second store on the same directory reads what was written there, so a change the game
        // holds only in memory does not show up here.
        SaveStore fresh(env.Data());
        nlohmann::json record;
        if (fresh.Cache("Player.es3") && fresh.LoadJson("Player.es3", "Player", record)) return record;
        // Empty braces make a null JSON value, not an empty object. Calling value() on null
        // throws, so a test that reads a missing record ends with an exception instead of getting
        // its default.
        return {};
    }
};

// ---------------------------------------------------------------- Whole-cash arithmetic

TEST(CashMathTest, PricesAreExactAndAmountsSaturate) {
    // The multiplier is given in tenths, so the expected amount is price x tenths / 10 rounded up:
    // 7 x 12 = 84 tenths gives 9, and 7 x 18 = 126 tenths gives 13. Doubling INT_MAX does not fit
    // in an int and has to stop at INT_MAX.
    struct Case {
        int price, tenths, expected;
    };
    // In 32-bit floats 100 x 1.2 rounds up to 121 and 50 x 1.2 to 61.
    const Case cases[] = {{100, 12, 120}, {50, 12, 60}, {100, 14, 140}, {50, 15, 75}, {7, 12, 9},
                          {7, 18, 13},    {0, 20, 0},   {1, 17, 2},     {INT_MAX, 20, INT_MAX}};
    for (const Case& c : cases) EXPECT_EQ(CashMath::CeilTimesTenths(c.price, c.tenths), c.expected) << c.price << " x " << c.tenths;
    // A remainder adds one and an exact division does not: 1500 / 1000 gives 2 while 1000 / 1000
    // stays 1.
    EXPECT_EQ(CashMath::CeilDivide(1500, 1000), 2);
    EXPECT_EQ(CashMath::CeilDivide(1000, 1000), 1);
    EXPECT_EQ(CashMath::CeilDivide(1, 1000), 1);
    EXPECT_EQ(CashMath::CeilDivide(0, 1000), 0);
    // 0.1f is slightly more than 0.1, so its exact product with 250 lies just above 25 and a plain
    // ceiling would give 26. The function has to absorb that error yet still round a real fraction
    // up, as 25.1 to 26. The same holds for 0.3f x 100, which must not become 31.
    EXPECT_EQ(CashMath::CeilTimesRatio(0.1f, 250), 25);
    EXPECT_EQ(CashMath::CeilTimesRatio(0.1f, 251), 26);
    EXPECT_EQ(CashMath::CeilTimesRatio(0.3f, 100), 30);
    // The sum is held between 0 and INT_MAX: adding 5 to INT_MAX - 1 would overflow an int, and 3
    // - 5 would leave a debt.
    EXPECT_EQ(CashMath::AddToWallet(INT_MAX - 1, 5), INT_MAX);
    EXPECT_EQ(CashMath::AddToWallet(3, -5), 0);
}

// ---------------------------------------------------------------- Price and limit tables

TEST(CarrierTablesTest, WorkerPricesCarryLimitsAndTheMaxSlotFollowTheirFormulas) {
    struct Row {
        int base, level, stack, speed;
    };
    // Levels 0, 1 and 2 multiply the base by 1.2, 1.5 and 1.8 for carrying and by 1.4, 1.7 and 2.0
    // for speed, rounded up: 333 x 1.4 = 466.2 gives 467. Levels outside that range, below as well
    // as above, give 99999999 whatever the base.
    const Row rows[] = {
        {100, 0, 120, 140}, {100, 1, 150, 170}, {100, 2, 180, 200}, {100, 3, 99999999, 99999999},
        {50, 0, 60, 70},    {50, 1, 75, 85},    {50, 2, 90, 100},   {7, 0, 9, 10},
        {7, 1, 11, 12},     {7, 2, 13, 14},     {333, 0, 400, 467}, {333, 2, 600, 666},
        {100, -1, 99999999, 99999999},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerController::WorkerStackPrice(r.base, r.level), r.stack) << r.base << " at level " << r.level;
        EXPECT_EQ(PlayerController::WorkerSpeedPrice(r.base, r.level), r.speed) << r.base << " at level " << r.level;
    }
    // The limit is 3 plus the level and stops growing at level 4. The player's own limit is 30
    // higher at each level tested.
    const int base[] = {3, 4, 5, 6, 7, 7, 7};
    const int player[] = {33, 34, 35, 36, 37, 37, 37};
    for (int level = 0; level < 7; ++level) {
        EXPECT_EQ(PlayerController::BaseCarryLimitFor(level), base[level]);
        EXPECT_EQ(PlayerHumanController::PlayerCarryLimitFor(level), player[level]);
    }
    // A negative level gives -1 for both. The player's extra 30 is not added to it, which would
    // turn the invalid result into a plausible 29.
    EXPECT_EQ(PlayerController::BaseCarryLimitFor(-1), -1);
    EXPECT_EQ(PlayerHumanController::PlayerCarryLimitFor(-1), -1);
}

TEST_F(WalletTest, CarryUpgradesWalkThePriceListThenStopAndDoNotCountAsProgress) {
    const int prices[] = {100, 250, 600, 1500, 99999999, 99999999};
    const int limits[] = {33, 34, 35, 36, 37, 37};
    for (int level = 0; level < 6; ++level) {
        EXPECT_EQ(P().currentStackLevel, level);
        EXPECT_EQ(P().CalculateStackUpgradePrice(), prices[level]) << "level " << level;
        EXPECT_EQ(P().carryingLimit, limits[level]);
        // The marker's height follows the limit, so an upgrade has to move it too: a limit of 33
        // puts it at 33 x 1.3 + 3.1 = 46.
        EXPECT_FLOAT_EQ(mart->maxSlot->transform.LocalPosition().y, limits[level] * 1.3f + 3.1f);
        // No cash is granted in this test and the level still rises each time, even where the
        // price is 99999999. The call itself therefore does not charge or refuse; past level 4 it
        // raises the level while the limit stays 37.
        P().UpgradeCarryingLimit();
    }
    EXPECT_EQ(P().Record().numberOfProgressedLevel, 0) << "the player's own carry upgrade adds no progress";
    EXPECT_EQ(StoredRecord().value("currentStackLevel", -1), 6) << "each carry upgrade writes the player file";
}

TEST_F(WalletTest, TheRankGateReadsTheRequirementOfTheCurrentLevelAndNothingPastTheList) {
    // With 1 XP, levels 0 and 1 pass (they need 0 and 1), level 2 fails because it needs 3, and
    // level 3 lies past the end of the list, where the requirement reads as 0 and the gate opens.
    P().rankRequirementForUpgrade = {0, 1, 3};
    P().playerLevelXP = 1;
    const bool able[] = {true, true, false, true};
    const int need[] = {0, 1, 3, 0};
    for (int level = 0; level < 4; ++level) {
        // Only the carry level is changed here, yet the answer for the speed upgrade changes with
        // it: both upgrade types are gated by the player's carry level.
        P().currentStackLevel = level;
        EXPECT_EQ(P().GetWorkerRankRequirement(UpgradeType::CarryUpgrade), need[level]);
        EXPECT_EQ(P().AbleToUpgradeBasedOnRank(UpgradeType::SpeedUpgrade), able[level]) << "level " << level;
    }
}

// ---------------------------------------------------------------- Wallet operations

TEST_F(WalletTest, WalletOperationsSaturateAtTheLimitAndNeverGoNegative) {
    // The two totals start at different distances from the limit, so each must be clamped by
    // itself when the same 100 is added.
    P().Wallet().cashAmount = INT_MAX - 10;
    P().Wallet().lifeTimeCashAmount = INT_MAX - 3;
    P().AddCash(100);
    EXPECT_EQ(P().Wallet().cashAmount, INT_MAX);
    EXPECT_EQ(P().Wallet().lifeTimeCashAmount, INT_MAX);
    // The three ways of granting cash are tried on a full wallet, since a single one that added
    // without the clamp would wrap the amount to a negative number.
    P().GiveExtraCash(INT_MAX, 0);
    P().GiveExtraCashImmediateSaveGame(INT_MAX, 0);
    P().GiveExtraCashNoAnim(INT_MAX);
    EXPECT_EQ(P().Wallet().cashAmount, INT_MAX);
    // Storage keeps the saturated amount, which loads back as it is instead of as a wiped wallet.
    EXPECT_EQ(StoredRecord().value("cashAmount", 0), INT_MAX);

    P().Wallet().cashAmount = 40;
    // A refused spend must leave the wallet untouched. A negative price is refused as well,
    // because subtracting -5 would pay the player. Spending the exact balance of 40 is allowed and
    // ends at 0.
    EXPECT_FALSE(P().ReduceCashImmediateSave(41));
    EXPECT_FALSE(P().ReduceCashImmediateSave(-5));
    EXPECT_EQ(P().Wallet().cashAmount, 40);
    EXPECT_TRUE(P().ReduceCashImmediateSave(40));
    EXPECT_EQ(P().Wallet().cashAmount, 0);
    P().GiveExtraCash(-20, 0);
    EXPECT_EQ(P().Wallet().cashAmount, 0);
}

TEST_F(WalletTest, SpendingWritesThePlayerFileAtOnce) {
    // No frame is stepped anywhere in this test, so the grant and the spend must each reach the
    // file inside their own call: 1000, then 1000 - 275 = 725.
    P().GiveExtraCashNoAnim(1000);
    ASSERT_EQ(StoredRecord().value("cashAmount", -1), 1000);
    ASSERT_TRUE(P().ReduceCashImmediateSave(275));
    EXPECT_EQ(StoredRecord().value("cashAmount", -1), 725) << "no frame may pass between a spend and its save";
    // A spend also sets the counter at once, without the delayed count-up that an animated grant
    // uses.
    EXPECT_EQ(mart->CashText(), 725);
}

TEST_F(WalletTest, AGrantBurstsAndCountsUpFromTheOldAmountWhileAZeroGrantOnlyReports) {
    EventProbe* probe = mart->Add("Probe")->AddComponent<EventProbe>();
    EventManager::StartListeningEventForScore("PlayerCash", probe, &EventProbe::OnScore);
    P().Wallet().cashAmount = 50;
    // Writing the wallet field directly does not go through a grant, so the test sets the counter
    // by hand to give the count-up its starting point.
    mart->hud->SetCashText(50);  // the counter as it stood
    P().GiveExtraCash(0, 0.5f);
    EXPECT_FALSE(mart->hud->cashTMP) << "no burst for nothing";
    // The listener still gets the unchanged amount, 50, so a zero grant can serve to report the
    // wallet.
    EXPECT_EQ(probe->scores, (std::vector<int>{50}));

    // Lifetime cash is compared with its value just before the grant, because the direct write to
    // cashAmount above is not earned cash.
    const int lifetime = P().Wallet().lifeTimeCashAmount;
    P().GiveExtraCash(300, 0);
    EXPECT_EQ(P().Wallet().cashAmount, 350) << "the wallet changes at once";
    EXPECT_EQ(P().Wallet().lifeTimeCashAmount, lifetime + 300);
    ASSERT_TRUE(mart->hud->cashTMP);
    EXPECT_EQ(mart->hud->cashTMP->myTMP->text, "+300");
    // The event carries the new total before any frame has run; listeners do not wait for the
    // animation.
    EXPECT_EQ(probe->scores.back(), 350);
    // The counter's number, frame by frame: the count-up starts with the icons landing and never goes back.
    std::vector<int> shown;
    auto record = [&](double seconds) {
        // Time is turned into frames at 60 per second, and adding 0.5 rounds to the nearest frame,
        // so a product a hair under a whole number does not lose one: 0.8 s is 48 frames. Only
        // changes of the shown number are kept.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
            engine.Step();
            if (shown.empty() || shown.back() != mart->CashText()) shown.push_back(mart->CashText());
        }
    };
    // The two steps bracket the start of the count-up: not yet after 0.8 s, running by 0.9 s. The
    // next 1.4 s must be enough for it to finish at 350.
    record(0.8);
    EXPECT_FALSE(mart->hud->counterInstance->isPulsatingCash) << "the count-up waits for the burst";
    record(0.1);
    EXPECT_TRUE(mart->hud->counterInstance->isPulsatingCash);
    record(1.4);
    EXPECT_FALSE(mart->hud->counterInstance->isPulsatingCash);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 350);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_GE(shown.front(), 50);
    EXPECT_EQ(StoredRecord().value("cashAmount", -1), 350);

    // Idle income raises cash but not lifetime cash.
    P().GiveExtraCashImmediateSaveGame(10, 0);
    EXPECT_EQ(P().Wallet().lifeTimeCashAmount, lifetime + 300);
    // From 350, the idle income of 10 and a single refund of 40 make 400. A second refund that
    // paid again would give 440.
    P().RefundCoffee(40);
    P().RefundCoffee(40);
    EXPECT_EQ(P().Wallet().cashAmount, 400) << "the refund is paid once";
}

TEST_F(WalletTest, PlayerCouponFiresOnlyAsTheCountLeavesOrReachesZero) {
    EventProbe* probe = mart->Add("Probe")->AddComponent<EventProbe>();
    EventManager::StartListeningEventForScore("PlayerCoupon", probe, &EventProbe::OnScore);
    // Going from 0 to 3 sends an event with 3, while going from 3 to 5 sends none, since the count
    // was already above zero.
    P().GiveExtraCoupon(3, 0);
    P().GiveExtraCoupon(2, 0);
    EXPECT_EQ(probe->scores, (std::vector<int>{3}));
    // With 5 coupons held, 6 is refused, 4 leaves 1 without an event, and the last one reaches 0
    // and sends it. The refused spend must also leave no analytics entry, which is why two are
    // expected below.
    EXPECT_FALSE(P().ReduceCouponImmediateSave(6, "Shop"));
    EXPECT_TRUE(P().ReduceCouponImmediateSave(4, "Shop"));
    EXPECT_TRUE(P().ReduceCouponImmediateSave(1, "Booster"));
    EXPECT_EQ(probe->scores, (std::vector<int>{3, 0}));
    P().GiveExtraCoupon(1, 0);
    EXPECT_EQ(probe->scores, (std::vector<int>{3, 0, 1}));
    // The coupon count is kept in the preferences, so the last grant has to show up there and not
    // just in the wallet.
    EXPECT_EQ(Prefs::Instance().GetInt("PCoup"), 1);
    auto spends = DesignEvents("CouponSpend");
    ASSERT_EQ(spends.size(), 2u);
    // The fields of a spend are the place it was made, the number spent and the number left.
    EXPECT_EQ(spends[1][0], "Booster");
    EXPECT_EQ(spends[1][1], "1");
    EXPECT_EQ(spends[1][2], "0");
    // One second is past the 0.825 s delay, and the pulse must still be running at that point.
    mart->StepSeconds(1);
    EXPECT_TRUE(mart->hud->couponTMP) << "no coupon burst";
    EXPECT_TRUE(mart->hud->couponCounterInstance->isPulsatingCash) << "the counter pulses 0.825 s after its burst";
}

// ---------------------------------------------------------------- The file format

// Every key of the player record with a value of its own, as an installed game has them in "Player.es3".
const nlohmann::json kFullRecord = nlohmann::json::object({
    {"numberOfProgressedLevel", 101},
    {"mart1Completion", 1},
    {"mart2Completion", 2},
    {"mart3Completion", 3},
    {"mart4Completion", 4},
    {"mart5Completion", 5},
    {"mart6Completion", 6},
    {"mart7Completion", 7},
    {"mart8Completion", 8},
    {"mart9Completion", 9},
    {"mart10Completion", 10},
    {"mart11Completion", 11},
    {"mart12Completion", 12},
    {"mart13Completion", 13},
    {"mart14Completion", 14},
    {"martAnnivCompletion", 15},
    {"martChristCompletion", 16},
    {"martCNYCompletion", 17},
    {"martValCompletion", 18},
    {"martEasCompletion", 19},
    {"firstDropOff", true},
    {"firstPickUp", false},
    {"cashAmount", 4321},
    {"<lifeTimeCashAmount>k__BackingField", 98765},
    {"gemAmount", 3},
    {"couponAmount", 17},
    {"highestExtraCash", 250},
    {"hasUnlockedVan", true},
    {"hasUnlockedVanMart2", false},
    {"hasUnlockedVanMart3", true},
    {"hasUnlockedVanMart4", false},
    {"hasUnlockedVanMart5", true},
    {"hasUnlockedVanMart6", false},
    {"hasUnlockedVanMart7", true},
    {"hasUnlockedVanMart8", false},
    {"hasUnlockedVanMart9", true},
    {"hasUnlockedVanMart10", false},
    {"hasUnlockedVanMart11", true},
    {"hasUnlockedVanMart12", false},
    {"hasUnlockedVanMart13", true},
    {"hasCoffeeBeenRefunded", true},
    {"currentStackLevel", 2},
    {"currentSpeedLevel", 1},
});

// Set-up leaves the mart closed here, so a test can put a record on storage before the player
// loads it.
class RecordFormatTest : public CharacterTest {
protected:
    nlohmann::json Stored() {
        SaveStore fresh(env.Data());
        nlohmann::json record;
        if (fresh.Cache("Player.es3") && fresh.LoadJson("Player.es3", "Player", record)) return record;
        return {};
    }
};

TEST_F(RecordFormatTest, AnExistingRecordLoadsWholeAndIsWrittenBackKeyForKey) {
    // Moving the wallet and the record into classes of their own must not lose, rename or add a key.
    {
        // The enclosing block destroys this store before the mart opens. The record has to be
        // written by then, since opening is what loads it.
        SaveStore store(env.Data());
        ASSERT_TRUE(store.SaveJson("Player.es3", "Player", kFullRecord, SaveLocation::Storage));
    }
    // With the transfer flag set, coupons are taken from the preference instead of the file. Both
    // hold 17, so the wallet agrees with the record and the comparison at the end is not upset by
    // the coupon source.
    Prefs::Instance().SetInt("hasTransferredCoup", 1);
    Prefs::Instance().SetInt("PCoup", 17);
    mart->Open();
    EXPECT_EQ(P().Wallet().cashAmount, 4321);
    EXPECT_EQ(P().Wallet().lifeTimeCashAmount, 98765);
    EXPECT_EQ(P().Wallet().couponAmount, 17);
    EXPECT_EQ(P().GetNumberOfProgressedLevel(), 101);
    EXPECT_EQ(P().GetCompletion(MySceneType::Store14), 14);
    EXPECT_EQ(P().GetCompletion(MySceneType::EasScene), 19);
    // A mart is opened by the van of the one before it: hasUnlockedVan is true and opens Store2,
    // hasUnlockedVanMart2 is false and keeps Store3 shut.
    EXPECT_TRUE(P().HasUnlocked(MySceneType::Store2));
    EXPECT_FALSE(P().HasUnlocked(MySceneType::Store3));
    EXPECT_EQ(P().GetHighestExtraCash(), 250);
    EXPECT_EQ(P().currentStackLevel, 2);
    // Store1's start writes its table's step count and the completion again; nothing else may change but
    // the one key added since, the cash paid for upgrades, which a record without it reads as 0.
    nlohmann::json expected = kFullRecord;
    expected["mart1Completion"] = P().GetCompletion(MySceneType::Store1);
    expected["cashSpentOnUpgrades"] = 0;
    P().SavePlayerFileNow();
    // Comparing whole objects catches a lost, renamed or added key as well as a changed value; the
    // order of the keys does not matter.
    EXPECT_EQ(Stored(), expected);
}

// ---------------------------------------------------------------- Loading

class WalletLoadTest : public CharacterTest {
protected:
    // Call this before mart->Open(), which reads the record. A failed ASSERT_TRUE leaves just this
    // helper, so the calling test goes on and fails on its own checks too.
    void SaveRecord(const nlohmann::json& record) {
        SaveStore store(env.Data());
        ASSERT_TRUE(store.SaveJson("Player.es3", "Player", record, SaveLocation::Storage));
    }
};

TEST_F(WalletLoadTest, ANegativeWalletLoadsAsZeroAndFileCouponsMoveIntoThePreferenceOnce) {
    // Without the transfer flag the 7 coupons in the file count: they must reach the wallet and
    // the preference, and the flag must then be set so that a later load does not take them again.
    // The negative cash and level are raised to 0 on their own, leaving the other fields as
    // stored.
    SaveRecord({{"cashAmount", -40}, {"<lifeTimeCashAmount>k__BackingField", 900}, {"couponAmount", 7},
                {"currentStackLevel", -2}, {"mart2Completion", 12}});
    mart->Open();
    EXPECT_EQ(P().Wallet().cashAmount, 0);
    EXPECT_EQ(P().Wallet().lifeTimeCashAmount, 900);
    EXPECT_EQ(P().Wallet().couponAmount, 7);
    EXPECT_EQ(Prefs::Instance().GetInt("PCoup"), 7);
    EXPECT_EQ(Prefs::Instance().GetInt("hasTransferredCoup"), 1);
    EXPECT_EQ(P().currentStackLevel, 0);
    EXPECT_EQ(P().GetCompletion(MySceneType::Store2), 12);
    EXPECT_EQ(mart->CashText(), 0);
    EXPECT_EQ(mart->CouponText(), 7);
}

TEST_F(WalletLoadTest, OnceTransferredTheCouponsComeFromThePreferenceNotTheFile) {
    // File and preference disagree on purpose, 7 against 2, so the result shows which one was
    // read. Taking the file again would bring back coupons already spent.
    SaveRecord({{"couponAmount", 7}});
    Prefs::Instance().SetInt("hasTransferredCoup", 1);
    Prefs::Instance().SetInt("PCoup", 2);
    mart->Open();
    EXPECT_EQ(P().Wallet().couponAmount, 2);
    EXPECT_FALSE(P().Wallet().couponAmountZero);
}

// ---------------------------------------------------------------- The record across marts

// Opened in the city map, which keeps no record, so no mart's start overwrites what was loaded.
class RecordMappingTest : public WalletLoadTest {
protected:
    std::string SceneName() const override { return "CityMap"; }
    int SceneIndex() const override { return static_cast<int>(MySceneType::CityMap); }
};

// A mart table row naming another mart's field would move progress between marts, and a wrong default
// step count would misstate an unvisited mart's rate.
TEST_F(RecordMappingTest, EachSceneReadsItsOwnRecordFieldAgainstItsDefaultSteps) {
    static constexpr struct {
        MySceneType scene;
        const char* key;  // null: the scene keeps no record
        int defaultTotal;
    } kScenes[] = {
        {MySceneType::Store1, "mart1Completion", 100},         {MySceneType::Store2, "mart2Completion", 100},
        {MySceneType::Store3, "mart3Completion", 83},          {MySceneType::ValScene, "martValCompletion", 85},
        {MySceneType::EasScene, "martEasCompletion", 47},      {MySceneType::Store4, "mart4Completion", 118},
        {MySceneType::Store5, "mart5Completion", 115},         {MySceneType::Store6, "mart6Completion", 101},
        {MySceneType::Store7, "mart7Completion", 99},          {MySceneType::Store8, "mart8Completion", 93},
        {MySceneType::Store9, "mart9Completion", 110},         {MySceneType::Store10, "mart10Completion", 109},
        {MySceneType::HalScene, nullptr, 0},                   {MySceneType::Store11, "mart11Completion", 113},
        {MySceneType::ChristmasScene, "martChristCompletion", 105}, {MySceneType::Store12, "mart12Completion", 120},
        {MySceneType::CNYScene, "martCNYCompletion", 85},      {MySceneType::Store13, "mart13Completion", 92},
        {MySceneType::AnnivScene, "martAnnivCompletion", 78},  {MySceneType::Store14, "mart14Completion", 101},
    };
    nlohmann::json record = nlohmann::json::object();
    // Each scene with a key stores a different number, 10 plus its row, so reading another scene's
    // field gives a wrong value instead of passing by chance. The largest, 29, is below every
    // total in the table, so no rate is capped at 1.
    for (size_t i = 0; i < std::size(kScenes); ++i)
        if (kScenes[i].key) record[kScenes[i].key] = static_cast<int>(10 + i);
    SaveRecord(record);
    mart->Open();
    // Clearing the kept lines here makes the check at the end cover the lookups alone, including
    // the one for the scene without a record, which must give 0 and log no error.
    Log::ClearKept();
    for (size_t i = 0; i < std::size(kScenes); ++i) {
        const auto& c = kScenes[i];
        SCOPED_TRACE(EnumName(c.scene));
        const int made = c.key ? static_cast<int>(10 + i) : 0;
        EXPECT_EQ(P().GetCompletion(c.scene), made);
        // The rate uses the scene's default total, because these marts have not been started:
        // Store3 holds 12, so its rate is 12 / 83.
        EXPECT_FLOAT_EQ(P().GetCompletionRate(c.scene), c.key ? static_cast<float>(made) / c.defaultTotal : 0.0f);
    }
    EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST_F(WalletTest, CompletionRatesAndTheProgressCountFollowTheCurrentMart) {
    // The arguments are the total steps and the steps done: 10 of 40 is 0.25. Two more make 12 of
    // 40, sent as "30". The overall progress count takes just the 2 added, not the 10 handed in.
    P().UpdateCompletionRate(40, 10);
    EXPECT_FLOAT_EQ(P().GetCompletionRate(MySceneType::Store1), 0.25f);
    P().IncreaseNumberOfProgressLevel(2);
    EXPECT_EQ(P().GetCompletion(MySceneType::Store1), 12);
    EXPECT_EQ(P().Record().numberOfProgressedLevel, 2);
    auto events = DesignEvents("MartCompletion");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0][0], "30");
    // The percentage sent is exact: 29 of 100 is 29, where a float rate floors to 28.
    P().UpdateCompletionRate(100, 28);
    P().IncreaseNumberOfProgressLevel(1);
    events = DesignEvents("MartCompletion");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1][0], "29");
    P().Record().mart3Completion = 200;
    EXPECT_FLOAT_EQ(P().GetCompletionRate(MySceneType::Store3), 1.0f) << "more than the total is complete";
    EXPECT_FLOAT_EQ(P().GetCompletionRate(MySceneType::HalScene), 0.0f);
    EXPECT_EQ(P().GetCompletion(MySceneType::CityMap), 0);
    EXPECT_FLOAT_EQ(P().GetCompletionRate(MySceneType::Store2), 0.0f);
}

TEST_F(WalletTest, VanFlagsOpenEachMartFromThePreviousOneAndOtherScenesReadTheLastVans) {
    struct Row {
        MySceneType scene;
        bool unlocked, previous;  // with vans 1 to 4 bought
    };
    // Van n opens mart n + 1, and the "previous" question is the same one asked a mart earlier.
    // With four vans, Store5 is open, Store6 is shut but its previous mart is open, and for Store7
    // both are shut.
    P().Record().hasUnlockedVan = P().Record().hasUnlockedVanMart2 = P().Record().hasUnlockedVanMart3 = P().Record().hasUnlockedVanMart4 = true;
    const Row rows[] = {
        {MySceneType::Store1, true, true},   {MySceneType::Store2, true, true},   {MySceneType::Store3, true, true},
        {MySceneType::Store5, true, true},   {MySceneType::Store6, false, true},  {MySceneType::Store7, false, false},
        {MySceneType::Store14, false, false}, {MySceneType::ValScene, false, false}, {MySceneType::CityMap, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(P().HasUnlocked(r.scene), r.unlocked) << EnumName(r.scene);
        EXPECT_EQ(P().HasUnlockedPreviousMart(r.scene), r.previous) << EnumName(r.scene);
    }
    // Scenes that are not regular marts read the vans of marts 13 and 12.
    P().Record().hasUnlockedVanMart13 = true;
    // Van 13 alone answers the first question but not the previous-mart one, which needs van 12.
    // Neither flag is inferred from the other.
    EXPECT_TRUE(P().HasUnlocked(MySceneType::ValScene));
    EXPECT_TRUE(P().HasUnlocked(MySceneType::CityMap));
    EXPECT_FALSE(P().HasUnlockedPreviousMart(MySceneType::ValScene));
    P().Record().hasUnlockedVanMart12 = true;
    EXPECT_TRUE(P().HasUnlockedPreviousMart(MySceneType::HalScene));
    EXPECT_TRUE(P().HasUnlockedPreviousMart(MySceneType::LoadingScene));
    P().UnlockAllMarts();
    EXPECT_TRUE(P().HasUnlocked(MySceneType::Store14));
    EXPECT_TRUE(P().HasUnlockedPreviousMart(MySceneType::Store14));
}

TEST_F(WalletTest, TheFirstMartsVanArmsRemindersAndTheEventButtons) {
    // The van belongs to the mart that is open, here the first one, so the flag without a mart
    // number is the one set.
    P().UnlockVan();
    EXPECT_TRUE(P().Record().hasUnlockedVan);
    EXPECT_EQ(mart->eventButton->unlocked, 1);
    EXPECT_TRUE(GameSingleton::ShouldSendNotification());
}

TEST_F(WalletTest, IdleCeilingsAndTheExtraCashCap) {
    EXPECT_EQ(P().GetMaxIdleIncome(MySceneType::Store1), 500);
    EXPECT_EQ(P().GetMaxIdleIncome(MySceneType::Store14), 3100);
    EXPECT_EQ(P().GetMaxIdleIncome(MySceneType::EasScene), 0);
    EXPECT_EQ(P().GetCurrentSceneMaxIdleIncome(), 500);
    // Only a higher amount replaces the stored one, so the later 10 leaves 5000 in place.
    P().SetHighestExtraCash(5000);
    P().SetHighestExtraCash(10);
    EXPECT_EQ(P().GetHighestExtraCash(), 5000);
    // With no van bought, the cap is the first mart's ceiling of 500. It limits what is returned,
    // not what is stored: the 5000 survives, which lets the same call return 2900 once the cap
    // rises.
    P().UpdateHighestExtraCashCap();
    EXPECT_EQ(P().GetHighestExtraCashWithCap(), 500);
    // Mart 12's van bought, mart 13's not: mart 13's ceiling.
    P().Record().hasUnlockedVanMart12 = true;
    // The cap is a stored value, refreshed by this call after the van flags change. Vans 1 to 11
    // are still unset, so the furthest van bought decides and not an unbroken row of them.
    P().UpdateHighestExtraCashCap();
    EXPECT_EQ(P().Record().highestExtraCashCap, 2900);
    EXPECT_EQ(P().GetHighestExtraCashWithCap(), 2900);
}

class SeasonalWalletTest : public WalletTest {
protected:
    // Scene name and index are chosen by these overrides before the inherited set-up opens the
    // mart, so the player starts in the seasonal mart.
    std::string SceneName() const override { return "ChristmasScene"; }
    int SceneIndex() const override { return static_cast<int>(MySceneType::ChristmasScene); }
};

TEST_F(SeasonalWalletTest, SeasonalMartsHaveAFixedIdleCeilingAndTheirOwnRecord) {
    EXPECT_EQ(P().GetCurrentSceneMaxIdleIncome(), 1000);
    // The progress manager hands in the mart's steps at start; this mart's table has 105.
    P().UpdateCompletionRate(105, 0);
    // The steps go to the field of the open mart: 21 of 105 is a rate of 0.2.
    P().IncreaseNumberOfProgressLevel(21);
    EXPECT_EQ(P().Record().martChristCompletion, 21);
    EXPECT_FLOAT_EQ(P().GetCompletionRate(MySceneType::ChristmasScene), 0.2f);
}

// ---------------------------------------------------------------- Speed boosts

TEST_F(WalletTest, ASecondBoostRestartsTheTimeWithoutAddingSpeedAndNeverCutsTheFirstShort) {
    // Setting the speed first makes 10 the value to return to. The first boost would end at 4 s;
    // the second, given at 1 s, moves the end to 5 s and keeps 15 instead of stacking to 20.
    P().speed = 10;
    P().BoostSpeedBy(5, 4);
    EXPECT_FLOAT_EQ(P().speed, 15);
    mart->StepSeconds(1);
    P().BoostSpeedBy(5, 4);
    EXPECT_FLOAT_EQ(P().speed, 15);
    mart->StepSeconds(3.5);
    EXPECT_FLOAT_EQ(P().speed, 15) << "the second boost restarted the time";
    // At 4.5 s a boost of 0.1 s would end at 4.6 s, before the running one. The later end wins, so
    // the speed is still 15 at 4.8 s and back to 10 by 5.2 s.
    P().BoostSpeedBy(5, 0.1f);
    mart->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(P().speed, 15) << "a shorter boost cut the running one short";
    mart->StepSeconds(0.4);
    EXPECT_FLOAT_EQ(P().speed, 10);
    EXPECT_FALSE(P()._isBoosterOn);
    // The animation multiplier is the speed divided by 23 and has to come back down with it, or
    // the walk would keep playing at the boosted pace.
    EXPECT_FLOAT_EQ(mart->animator->GetFloat("PlayerSpeedMultiplier"), 10.0f / 23.0f);
}

}  // namespace
