// Paying an unlock mat: a tick that pays more than the mat asks or the wallet holds, amounts that grow at
// the wrong pace, last units not paid one by one, a wait that does not restart, and a wallet with nothing
// in it that pays anyway.

#include <numeric>

#include "game/mart/MyObjectPool.h"
#include "platform/motion/Tween.h"
#include "tests/people/CharacterTest.h"

namespace {

constexpr Vec3 kMatAt{8, 0, 0};

struct PayCase {
    const char* name;
    int price;
    size_t ticks;
    int64_t firstFrame;  // frames after stepping on
    int64_t lastFrame;
    std::vector<int> firstAmounts;  // up to 12
    std::vector<int> lastAmounts;   // the last 12 (or all)
};

std::ostream& operator<<(std::ostream& os, const PayCase& c) { return os << c.name; }

class PayingTest : public CharacterTest {
protected:
    TestUnlockMat* mat = nullptr;

    void Build(int price, int cash) {
        mat = mart->AddUnlockMat("Unlock", kMatAt, price);
        mart->Open();
        P().Wallet().cashAmount = cash;
    }
    void WalkOn() { ASSERT_TRUE(mart->WalkTo(kMatAt, 600, 0.25f, [&] { return mat->steppedOn > 0; })); }
    std::vector<int> Amounts() const {
        std::vector<int> out;
        for (const auto& p : mat->payments) out.push_back(p.amount);
        return out;
    }
};

// ---------------------------------------------------------------- The table

class PayTableTest : public PayingTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayTableTest, PaysInGrowingTicksThenTheLastTenOneByOneAndNeverMoreThanThePrice) {
    const PayCase& c = GetParam();
    Build(c.price, 1000000);
    WalkOn();
    engine.StepUntil([&] { return mat->Paid() >= c.price; }, 60 * 20);
    mart->StepSeconds(2);

    const std::vector<int> amounts = Amounts();
    ASSERT_EQ(amounts.size(), c.ticks);
    EXPECT_EQ(std::accumulate(amounts.begin(), amounts.end(), 0), c.price);
    EXPECT_EQ(P().Wallet().cashAmount, 1000000 - c.price);
    EXPECT_EQ(mat->payments.front().frame - mat->steppedOnFrame, c.firstFrame);
    EXPECT_EQ(mat->payments.back().frame - mat->steppedOnFrame, c.lastFrame);
    EXPECT_EQ(std::vector<int>(amounts.begin(), amounts.begin() + static_cast<long>(c.firstAmounts.size())),
              c.firstAmounts);
    EXPECT_EQ(std::vector<int>(amounts.end() - static_cast<long>(c.lastAmounts.size()), amounts.end()), c.lastAmounts);

    int remaining = c.price;
    for (size_t i = 0; i < amounts.size(); ++i) {
        EXPECT_LE(amounts[i], remaining) << "tick " << i << " paid more than the mat still asked";
        if (remaining <= 10) {
            EXPECT_EQ(amounts[i], 1) << "tick " << i << " within the last 10";
        }
        remaining -= amounts[i];
    }
    // The completed mat let the player go: nothing more is paid and the tick amount is back at 1.
    EXPECT_FALSE(P().isOnInputCashMat);
    EXPECT_EQ(P().currentDropCashAmount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Prices, PayTableTest,
    ::testing::Values(
        PayCase{"Five", 5, 5, 85, 150, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
        PayCase{"Seven", 7, 7, 85, 173, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}},
        PayCase{"Fifty", 50, 21, 85, 290, {1, 2, 3, 3, 4, 4, 4, 5, 5, 5, 4, 1}, {5, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        PayCase{"OneThousandTwoHundredThirtyFour", 1234, 75, 85, 549, {1, 3, 5, 5, 7, 7, 7, 9, 9, 9, 11, 11},
                {29, 20, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        PayCase{"FiftyThousand", 50000, 101, 85, 640, {1, 51, 101, 101, 151, 151, 151, 201, 201, 201, 251, 251},
                {901, 400, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<PayCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- The wallet's limit

TEST_F(PayingTest, NeverPaysMoreThanTheWalletHoldsAndShakesTheCounterOnceEmpty) {
    Build(50, 20);
    WalkOn();
    mart->StepSeconds(6);
    EXPECT_EQ(Amounts(), (std::vector<int>{1, 2, 3, 3, 4, 4, 3}));
    EXPECT_EQ(P().Wallet().cashAmount, 0);
    EXPECT_EQ(mat->Paid(), 20);
    EXPECT_TRUE(mart->hud->counterInstance->isShakingCash) << "an empty wallet on the mat shakes the counter";
    ASSERT_TRUE(mart->WalkTo({0, 0, 0}));
    mart->StepFrames(2);
    EXPECT_FALSE(mart->hud->counterInstance->isShakingCash);
}

TEST_F(PayingTest, WithNoCashNothingIsPaidAndEveryTickShakes) {
    Build(500, 0);
    WalkOn();
    mart->StepSeconds(4);
    EXPECT_TRUE(mat->payments.empty());
    EXPECT_TRUE(mart->hud->counterInstance->isShakingCash);
    EXPECT_EQ(P().Wallet().cashAmount, 0);
}

TEST_F(PayingTest, LeavingAndEnteringAgainRestartsTheWaitAndTheTickAmount) {
    Build(5000, 100000);
    WalkOn();
    mart->StepSeconds(3);
    const size_t before = mat->payments.size();
    ASSERT_GT(before, 3u);
    ASSERT_GT(mat->payments.back().amount, 1);
    ASSERT_TRUE(mart->WalkTo({0, 0, 0}));
    mart->StepFrames(2);
    const int steps = mat->steppedOn;
    ASSERT_TRUE(mart->WalkTo(kMatAt, 600, 0.25f, [&] { return mat->steppedOn > steps; }));
    mart->StepSeconds(2);
    ASSERT_GT(mat->payments.size(), before);
    EXPECT_EQ(mat->payments[before].amount, 1);
    EXPECT_EQ(mat->payments[before].frame - mat->steppedOnFrame, 85);
}

TEST_F(PayingTest, ASecondCashMatEnteredWhileOnAGoodsMatStillWaitsItsSecond) {
    // The wait must not carry over from the goods mat the player already stands on.
    TestDropOffMat* goods = mart->AddDropOffMat("Goods", {4, 0, 0}, {MyObjectType::Bread});
    goods->transform().SetLocalScale({3, 1, 1});  // reaches the unlock mat
    Build(100, 1000);
    ASSERT_TRUE(mart->WalkTo({4, 0, 0}, 600, 0.25f, [&] { return goods->steppedOn > 0; }));
    mart->StepSeconds(2);
    WalkOn();
    ASSERT_EQ(P().matInputControllerList.size(), 2u);
    mart->StepSeconds(2);
    ASSERT_FALSE(mat->payments.empty());
    EXPECT_EQ(mat->payments.front().frame - mat->steppedOnFrame, 85);
}

// ---------------------------------------------------------------- Through the real mat base

// A cash-asking mat on the real mat base that takes a payment as an unlock mat does (the unlock mat itself
// is not built yet): the coin sinks into the mat over 0.35 s and counts when it lands; the landing of the
// last unit completes the mat, lets the player go, counts a level and has the progress manager write the
// player file, in the unlock mat's order.
class SinkingCashMat : public MatController {
    PLUMBURY_COMPONENT(SinkingCashMat, MatController)
public:
    static constexpr double kSinkDuration = 0.35;
    int price = 0;
    std::vector<int> received;                         // the amount of each coin, in order
    std::vector<Handle<MyObjectController>> coins;     // each coin handed over
    int completions = 0;

    int RemainingAmountForCash() override { return price - currentProgress; }
    void ReceiveCash(MyObjectController& objectInput, int cashAmount, bool shouldPlayHaptic) override {
        received.push_back(cashAmount);
        coins.emplace_back(&objectInput);
        currentProgress += cashAmount;
        objectInput.transform().SetParent(&transform(), true);
        Tween::KillTweensOf(objectInput.transform());
        Handle<SinkingCashMat> self(this);
        Handle<MyObjectController> coin(&objectInput);
        Tween::LocalMove(objectInput.transform(), {0, -1, 0}, kSinkDuration)->OnComplete([self, coin, cashAmount] {
            SinkingCashMat* mat = self.Get();
            MyObjectController* c = coin.Get();
            if (!mat || !c) return;
            mat->CurrentProgressForAnim += cashAmount;
            c->transform().SetParent(nullptr, true);
            c->ResetScale();
            c->gameObject().SetActive(false);  // back to its pool
            if (mat->CurrentProgressForAnim >= mat->price) mat->Complete();
        });
    }

protected:
    void OnExtraAwake() override { IsRequestingCash = true; }

private:
    void Complete() {
        IsInputSlotFull = true;
        ++completions;
        GameManager* gm = GameManager::instance.Get();
        if (PlayerHumanController* player = gm->playerHumanInstance.Get()) player->OnTriggerExitCalledByMatInput(*this);
        ProgressManager* pm = gm->progressManagerInstance.Get();
        pm->NextLevelMatUnlock(0, price);
        pm->NextLevel();  // the player's level count goes up and its record into the save cache
        pm->SavePlayerGame(false);
    }
};

TEST_F(PayingTest, APaymentRunsFromTheWalletThroughPooledCoinsIntoTheMatBaseAndIsSaved) {
    // Paying used to end in the mat base's empty ReceiveCash: nothing but a stand-in ever took the coins.
    auto* sink = mart->AddMat<SinkingCashMat>("Unlock", PlayerController::kInputMatLayer, kMatAt);
    sink->price = 40;
    mart->Open();
    P().Wallet().cashAmount = 100;
    ASSERT_TRUE(mart->WalkTo(kMatAt, 600, 0.25f, [&] { return !P().matInputControllerList.empty(); }));
    ASSERT_TRUE(engine.StepUntil([&] { return !sink->coins.empty(); }, 60 * 3));

    // The first tick: one pooled coin, on its way into the mat, already out of the wallet.
    MyObjectController* first = sink->coins[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->myObjectType, MyObjectType::Coin);
    EXPECT_TRUE(PoolPolicy::Contains(mart->gm->itemPool->managed_list, first->gameObject()));
    EXPECT_EQ(first->transform().Parent(), &sink->transform());
    EXPECT_EQ(P().Wallet().cashAmount, 100 - sink->received[0]);
    EXPECT_EQ(sink->CurrentProgressForAnim, 0) << "a coin counts only once it has landed";

    ASSERT_TRUE(engine.StepUntil([&] { return sink->completions > 0; }, 60 * 20));
    EXPECT_EQ(sink->completions, 1);
    EXPECT_EQ(std::accumulate(sink->received.begin(), sink->received.end(), 0), 40);
    EXPECT_EQ(sink->CurrentProgressForAnim, 40);
    EXPECT_EQ(P().Wallet().cashAmount, 60);
    EXPECT_FALSE(P().isOnInputCashMat);
    for (const auto& coin : sink->coins) EXPECT_FALSE(coin->gameObject().ActiveSelf()) << "every coin went back";

    // The completion wrote the drained wallet to storage.
    nlohmann::json stored;
    ASSERT_TRUE(SaveStore::Instance().LoadJson(PlayerRecord::kPlayerFile, P().gameObject().Name(), stored,
                                               SaveLocation::Storage));
    EXPECT_EQ(stored["cashAmount"], 60);
    EXPECT_EQ(stored["numberOfProgressedLevel"], 1);
    mart->StepSeconds(2);
    EXPECT_EQ(std::accumulate(sink->received.begin(), sink->received.end(), 0), 40) << "nothing paid after completion";
}

}  // namespace
