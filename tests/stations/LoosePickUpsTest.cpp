// Loose cash and coupons that pile up on the floor while the player is away: one per 10 minutes, at most
// 8, each at its own spawn point, timed from a stamp that only a batch renews.

#include <gtest/gtest.h>

#include <set>

#include "game/goods/MyObjectController.h"
#include "game/stations/RandomSpawner.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "tests/mart/AppTestEnv.h"

namespace {

constexpr int64_t kStart = 1767000000;  // seconds since the epoch, a fixed day

class LoosePickUpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        TimeManager::SetDeviceClock([this] { return clock * 1000; }, [](int64_t) { return int64_t{0}; });
    }
    void TearDown() override {
        TimeManager::SetDeviceClock({}, {});
        Log::SetQuiet(false);
    }
    // A spawner with `points` spawn points and its two templates, made active (its check runs 0.5 s later).
    RandomSpawner* Make(int points, float cashProbability = 1, float couponProbability = 0.01f) {
        auto templateOf = [this](const char* name) {
            GameObject* t = engine.CreateObject(name);
            t->SetActive(false);
            return Handle<MyObjectController>(t->AddComponent<MyObjectController>());
        };
        GameObject* obj = engine.CreateObject("RandomSpawner");
        obj->SetActive(false);
        for (int i = 0; i < points; ++i) {
            GameObject* p = engine.CreateObject("Point" + std::to_string(i), obj);
            p->transform.SetPosition({static_cast<float>(i) * 3, 0, 5});
            p->AddComponent<MatRVSpawnPoint>();
        }
        auto* s = obj->AddComponent<RandomSpawner>();
        s->cashPrefab = templateOf("LooseCash");
        s->couponPrefab = templateOf("LooseCoupon");
        s->cashProbability = cashProbability;
        s->couponProbability = couponProbability;
        obj->SetActive(true);
        return s;
    }
    void Check() {
        for (int i = 0; i < 40; ++i) engine.Step();
    }
    static std::vector<MyObjectController*> Placed(const RandomSpawner& s) {
        std::vector<MyObjectController*> out;
        for (const auto& h : s.objectList)
            if (MyObjectController* o = h.Get()) out.push_back(o);
        return out;
    }
    void StampMinutesAgo(double minutes) {
        Prefs::Instance().SetString("mapCashSpawnTimer",
                                    DateTime::FromSeconds(clock - static_cast<int64_t>(minutes * 60)).ToText("dd MM yyyy HH:mm:ss"));
    }

    AppTestEnv env;
    Engine engine;
    int64_t clock = kStart;
};

TEST_F(LoosePickUpsTest, AFirstVisitSpawnsNothingAndWritesTheStamp) {
    // Guards against pick-ups on a first visit (no time away yet) or no stamp to count from next time.
    RandomSpawner* s = Make(8);
    Check();
    EXPECT_TRUE(Placed(*s).empty());
    EXPECT_EQ(Prefs::Instance().GetString("mapCashSpawnTimer"), DateTime::FromSeconds(kStart).ToText("dd MM yyyy HH:mm:ss"));
}

struct AwayCase {
    const char* name;
    double minutes;
    int amount;
};

class AwayTest : public LoosePickUpsTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(AwayTest, OnePickUpPerTenMinutesAwayUpToEightEachAtItsOwnPoint) {
    // Guards against a count that rounds up, passes the cap, or stacks two pick-ups on one point.
    const AwayCase& c = GetParam();
    StampMinutesAgo(c.minutes);
    RandomSpawner* s = Make(10);
    Check();
    EXPECT_EQ(s->amountSpawn, c.amount);
    const auto placed = Placed(*s);
    ASSERT_EQ(placed.size(), static_cast<size_t>(c.amount));
    std::set<float> xs;
    for (MyObjectController* o : placed) {
        xs.insert(o->transform().Position().x);
        EXPECT_TRUE(o->gameObject().ActiveSelf());
    }
    EXPECT_EQ(xs.size(), placed.size()) << "each at a different point";
    EXPECT_EQ(Prefs::Instance().GetString("mapCashSpawnTimer"), DateTime::FromSeconds(kStart).ToText("dd MM yyyy HH:mm:ss"))
        << "a batch renews the stamp";
}

INSTANTIATE_TEST_SUITE_P(Cases, AwayTest,
                         ::testing::Values(AwayCase{"FiftyNineMinutes", 59, 5}, AwayCase{"ThreeHours", 180, 8},
                                           AwayCase{"TenMinutes", 10, 1}),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return info.param.name; });

TEST_F(LoosePickUpsTest, TimeTooShortForAPickUpKeepsAddingUp) {
    // Guards against a stamp renewed by a visit that spawned nothing, so short visits never add up.
    StampMinutesAgo(9);
    const std::string stamp = Prefs::Instance().GetString("mapCashSpawnTimer");
    RandomSpawner* s = Make(8);
    Check();
    EXPECT_TRUE(Placed(*s).empty());
    EXPECT_EQ(Prefs::Instance().GetString("mapCashSpawnTimer"), stamp);
    clock += 2 * 60;
    s->UpdateAmountToSpawn();
    EXPECT_EQ(Placed(*s).size(), 1u);
}

TEST_F(LoosePickUpsTest, MorePickUpsThanPointsPlaceOnlyOnePerPoint) {
    // Guards against a draw with no free point left placing a pick-up anyway (or reading past the list).
    StampMinutesAgo(180);
    RandomSpawner* s = Make(3);
    Check();
    EXPECT_EQ(s->amountSpawn, 8);
    EXPECT_EQ(Placed(*s).size(), 3u);
}

TEST_F(LoosePickUpsTest, OnceTheCouponHasAppearedEveryDrawIsCash) {
    // Guards against a second coupon in a visit, or draws above the cash chance placing nothing after it.
    StampMinutesAgo(180);
    RandomSpawner* s = Make(10, /*cashProbability=*/0, /*couponProbability=*/1);
    Check();
    const auto placed = Placed(*s);
    ASSERT_EQ(placed.size(), 8u);
    int coupons = 0;
    for (MyObjectController* o : placed) coupons += o->GetObjectType() == MyObjectType::Coupon;
    EXPECT_EQ(coupons, 1);
    EXPECT_EQ(s->couponSpawnAmount, 1);
    // The next batch replaces this one, and the cap still holds.
    const std::vector<Handle<MyObjectController>> first = s->objectList;
    clock += 3 * 3600;
    s->UpdateAmountToSpawn();
    const auto next = Placed(*s);
    ASSERT_EQ(next.size(), 8u);
    for (MyObjectController* o : next) EXPECT_EQ(o->GetObjectType(), MyObjectType::Coin);
    engine.Step();
    for (const auto& h : first) EXPECT_FALSE(h) << "the old batch is gone";
}

TEST_F(LoosePickUpsTest, ADamagedOrFutureStampStartsTheCountAgain) {
    // Guards against a corrupt preference stopping the spawner, or a stamp ahead of the clock holding
    // every pick-up back until that time.
    Prefs::Instance().SetString("mapCashSpawnTimer", "not a time");
    RandomSpawner* s = Make(8);
    Check();
    EXPECT_TRUE(Placed(*s).empty());
    EXPECT_EQ(Prefs::Instance().GetString("mapCashSpawnTimer"), DateTime::FromSeconds(kStart).ToText("dd MM yyyy HH:mm:ss"));
    StampMinutesAgo(-600);
    s->UpdateAmountToSpawn();
    EXPECT_EQ(Prefs::Instance().GetString("mapCashSpawnTimer"), DateTime::FromSeconds(kStart).ToText("dd MM yyyy HH:mm:ss"));
}

}  // namespace
