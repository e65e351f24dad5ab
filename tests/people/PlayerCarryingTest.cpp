// The player's carrying, steered by the joystick on small floors: a stack that overfills or never shows MAX,
// a drop-off that skips the mats' order or the items' order, a desk that pays more or less than one note per
// frame, loose cash that lands on the stack, and one mat counted twice because two colliders touch it.

#include <algorithm>

#include "game/stations/MatShelfController.h"
#include "game/stations/CashierController.h"
#include "tests/people/CharacterTest.h"
#include "tests/people/FixturePhysics.h"

namespace {

class CarryingTest : public CharacterTest {
protected:
    // Walks onto the mat at `at` until `standing` holds (waiting there if need be), and stops.
    void WalkOnto(Vec3 at, const std::function<bool()>& standing) {
        ASSERT_TRUE(mart->WalkTo(at, 900, 0.25f, standing)) << "the player never reached the mat at x " << at.x;
        ASSERT_TRUE(engine.StepUntil(standing, 300));
    }
    // Local heights of the carried items, top first.
    std::vector<float> StackHeights() {
        std::vector<float> out;
        for (const auto& h : P().carryingObjectList) out.push_back(h->transform().LocalPosition().y);
        return out;
    }
};

// ---------------------------------------------------------------- Pick-up mats and the MAX label

TEST_F(CarryingTest, FillsTheStackFromAPickUpMatToItsLimitEveryOtherFrameAndShowsMax) {
    MatOutputController* source = mart->AddOutputMat("Oven", {6, 0, 0});
    mart->Open();
    mart->FillOutputMat(*source, std::vector<MyObjectType>(40, MyObjectType::Bread));
    ASSERT_EQ(P().carryingLimit, 33);

    std::vector<int64_t> taken;  // frame of each pick-up
    int last = 0;
    WalkOnto({6, 0, 0}, [&] { return P().isOnOutputMat; });
    ASSERT_TRUE(engine.StepUntil(
        [&] {
            if (P().carryingCount != last) {
                taken.push_back(Time::FrameCount());
                last = P().carryingCount;
            }
            return P().carryingCount == P().carryingLimit;
        },
        200));
    // Some items were taken while walking in; from standing on, one item per 0.02 s at 60 frames a second.
    ASSERT_GE(taken.size(), 30u);
    for (size_t i = 1; i < taken.size(); ++i) EXPECT_EQ(taken[i] - taken[i - 1], 2) << "pick-up " << i;

    EXPECT_TRUE(P().IsMaxShown());
    mart->StepSeconds(0.5);
    EXPECT_EQ(P().carryingCount, 33) << "a full stack took more";
    EXPECT_EQ(source->GetOutputAmount(), 7);
    ASSERT_TRUE(P().maxTransform);
    EXPECT_EQ(P().maxTransform->transform.LocalScale(), Vec3::One());
    // The label rides over the MAX slot, which stands at limit x 1.3 + 3.1.
    EXPECT_FLOAT_EQ(mart->maxSlot->transform.LocalPosition().y, 33 * 1.3f + 3.1f);
    EXPECT_EQ(P().maxTransform->transform.Position(), mart->maxSlot->transform.Position());
    // Every item landed on the one below it: the bottom at 0, the top at 32.
    std::vector<float> heights = StackHeights();
    EXPECT_FLOAT_EQ(heights.front(), 32);
    EXPECT_FLOAT_EQ(heights.back(), 0);
    EXPECT_FALSE(P().isPickingUpAnimating);
}

TEST_F(CarryingTest, DroppingOneItemOfAFullStackHidesMax) {
    MatOutputController* source = mart->AddOutputMat("Oven", {6, 0, 0});
    TestDropOffMat* shelf = mart->AddDropOffMat("ShelfMat", {-6, 0, 0}, {MyObjectType::Bread});
    shelf->capacity = 1;
    mart->Open();
    mart->FillOutputMat(*source, std::vector<MyObjectType>(33, MyObjectType::Bread));
    WalkOnto({6, 0, 0}, [&] { return P().carryingCount == 33; });
    EXPECT_TRUE(P().IsMaxShown());
    WalkOnto({-6, 0, 0}, [&] { return !shelf->drops.empty(); });
    mart->StepSeconds(0.2);
    EXPECT_EQ(P().carryingCount, 32);
    EXPECT_FALSE(P().IsMaxShown());
    EXPECT_EQ(P().maxTransform->transform.LocalScale(), Vec3::Zero());
}

TEST_F(CarryingTest, ThePlayerStocksARealShelfUpToItsPlacesAndKeepsTheRest) {
    // A shelf that takes more than its places, or goods of another kind, breaks its stock count.
    MatOutputController* source = mart->AddOutputMat("Field", {6, 0, 0}, 6);
    ShelfController* shelf = mart->AddShelf("TomatoShelf", MyObjectType::Tomato, 4, {-6, 0, 0});
    mart->Open();
    mart->FillOutputMat(*source, {MyObjectType::Tomato, MyObjectType::Wheat, MyObjectType::Tomato, MyObjectType::Tomato,
                                  MyObjectType::Tomato, MyObjectType::Tomato});
    WalkOnto({6, 0, 0}, [&] { return P().carryingCount == 6; });
    WalkOnto({-6, 0, 0}, [&] { return shelf->shelfAmount == 4; });
    mart->StepSeconds(0.5);
    EXPECT_EQ(shelf->shelfAmount, 4);
    EXPECT_EQ(shelf->matShelfInstance->CurrentProgressForAnim, 4);
    EXPECT_TRUE(shelf->WorkerShouldSkip());
    ASSERT_EQ(P().carryingCount, 2);  // one tomato more than fits, and the wheat
    std::vector<MyObjectType> kept;
    for (const auto& h : P().carryingObjectList) kept.push_back(h->myObjectType);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<MyObjectType>{MyObjectType::Wheat, MyObjectType::Tomato}));
}

// ---------------------------------------------------------------- Drop-off order and timing

TEST_F(CarryingTest, DropsTheTopmostAcceptedItemFirstEveryOtherFrameAndClosesTheGaps) {
    MatOutputController* source = mart->AddOutputMat("Mixed", {6, 0, 0}, 6);
    TestDropOffMat* mill = mart->AddDropOffMat("MillMat", {-6, 0, 0}, {MyObjectType::Wheat});
    mart->Open();
    // The mat hands out its top (last) good first, so the stack ends as, top first:
    // Bread, Wheat, Bread, Wheat, Bread, Wheat.
    mart->FillOutputMat(*source, {MyObjectType::Bread, MyObjectType::Wheat, MyObjectType::Bread, MyObjectType::Wheat,
                                  MyObjectType::Bread, MyObjectType::Wheat});
    WalkOnto({6, 0, 0}, [&] { return P().carryingCount == 6; });
    std::vector<ObjectId> carried;
    for (const auto& h : P().carryingObjectList) carried.push_back(h.Id());

    EventProbe* probe = mart->Add("Probe")->AddComponent<EventProbe>();
    EventManager::StartListening("FirstDropOff", probe, &EventProbe::OnPlain);
    WalkOnto({-6, 0, 0}, [&] { return P().isOnInputMat; });
    mart->StepSeconds(0.5);

    ASSERT_EQ(mill->drops.size(), 3u);
    // Top first among the wheat: stack places 1, 3 and 5.
    EXPECT_EQ(mill->drops[0].good, carried[1]);
    EXPECT_EQ(mill->drops[1].good, carried[3]);
    EXPECT_EQ(mill->drops[2].good, carried[5]);
    // The first 0.02 s after stepping on, then one every 0.02 s: every second frame.
    EXPECT_EQ(mill->drops[0].frame - mill->steppedOnFrame, 2);
    EXPECT_EQ(mill->drops[1].frame - mill->drops[0].frame, 2);
    EXPECT_EQ(mill->drops[2].frame - mill->drops[1].frame, 2);
    EXPECT_EQ(probe->plain, 1) << "\"FirstDropOff\" fires once";

    // The bread stays, stacked again without gaps, in its old order.
    ASSERT_EQ(P().carryingCount, 3);
    EXPECT_EQ(P().carryingObjectList[0].Id(), carried[0]);
    EXPECT_EQ(P().carryingObjectList[1].Id(), carried[2]);
    EXPECT_EQ(P().carryingObjectList[2].Id(), carried[4]);
    EXPECT_EQ(StackHeights(), (std::vector<float>{2, 1, 0}));
    EXPECT_FLOAT_EQ(P().StackHeight(), 3);
}

TEST_F(CarryingTest, StandingOnTwoMatsTheOneEnteredFirstIsAskedFirstForEachItem) {
    MatOutputController* source = mart->AddOutputMat("Oven", {6, 0, 0});
    // Two mats on one square taking the same good, entered in the same step in the order they were made.
    TestDropOffMat* first = mart->AddDropOffMat("First", {-6, 0, 0}, {MyObjectType::Bread});
    TestDropOffMat* second = mart->AddDropOffMat("Second", {-6, 0, 0}, {MyObjectType::Bread});
    first->capacity = 2;
    mart->Open();
    mart->FillOutputMat(*source, std::vector<MyObjectType>(5, MyObjectType::Bread));
    WalkOnto({6, 0, 0}, [&] { return P().carryingCount == 5; });
    WalkOnto({-6, 0, 0}, [&] { return P().matInputControllerList.size() == 2; });
    mart->StepSeconds(0.5);
    ASSERT_EQ(first->steppedOnFrame, second->steppedOnFrame);
    EXPECT_EQ(P().matInputControllerList[0].Id(), first->Id());
    ASSERT_EQ(first->drops.size(), 2u);
    ASSERT_EQ(second->drops.size(), 3u);
    EXPECT_LT(first->drops[1].frame, second->drops[0].frame) << "the second mat got goods the first had room for";
    EXPECT_EQ(first->drops[0].frame - first->steppedOnFrame, 2);
    EXPECT_EQ(second->drops[0].frame - first->drops[1].frame, 2);
    EXPECT_EQ(P().carryingCount, 0);
}

// ---------------------------------------------------------------- Desk cash

TEST_F(CarryingTest, CollectsADesksCashOneNotePerFrameAndReportsTheGainOnLeaving) {
    MatCashOutputController* pile = mart->AddCashPile("DeskCash", {0, 0, 6});
    mart->Open();
    mart->FillCashPile(*pile, 25);
    ASSERT_EQ(pile->GetOutputAmount(), 25);
    EventProbe* probe = mart->Add("Probe")->AddComponent<EventProbe>();
    EventManager::StartListeningEventForScore("PlayerCash", probe, &EventProbe::OnScore);

    const int lifetimeBefore = P().Wallet().lifeTimeCashAmount;
    WalkOnto({0, 0, 6}, [&] { return P().isOnOutputCashMat; });
    std::vector<int> cashPerFrame{P().Wallet().cashAmount};
    for (int i = 0; i < 40; ++i) {
        engine.Step();
        cashPerFrame.push_back(P().Wallet().cashAmount);
    }
    EXPECT_EQ(P().Wallet().cashAmount, 25);
    EXPECT_EQ(pile->GetOutputAmount(), 0);
    for (size_t i = 1; i < cashPerFrame.size(); ++i)
        EXPECT_LE(cashPerFrame[i] - cashPerFrame[i - 1], 1) << "more than one note in frame " << i;
    // Once started, one note every frame until the pile is empty.
    auto firstNote = std::find_if(cashPerFrame.begin(), cashPerFrame.end(), [](int c) { return c > 0; });
    ASSERT_NE(firstNote, cashPerFrame.end());
    EXPECT_EQ(*(firstNote + 24), 25);
    EXPECT_EQ(P().Wallet().lifeTimeCashAmount - lifetimeBefore, 25) << "desk notes are cash earned";

    EXPECT_TRUE(DesignEvents("Earn").empty()) << "the gain is reported when the player leaves";
    mart->WalkTo({0, 0, 0});
    mart->StepFrames(5);
    auto earn = DesignEvents("Earn");
    ASSERT_EQ(earn.size(), 1u);
    EXPECT_EQ(earn[0][0], "CashierDesk");
    EXPECT_EQ(earn[0][1], "25");
    ASSERT_FALSE(probe->scores.empty());
    EXPECT_EQ(probe->scores.back(), 25);
    EXPECT_FALSE(P().isOnOutputCashMat);
}

// ---------------------------------------------------------------- Loose goods, cash and coupons

TEST_F(CarryingTest, LooseCashAndCouponsGoToTheWalletNeverOntoTheStack) {
    mart->Open();
    auto loose = [&](MyObjectType type, Vec3 at) {
        MyObjectController* good = mart->MakeGood(type);
        good->gameObject().SetLayer(PlayerController::kLooseGoodsLayer);
        good->transform().SetPosition(at);
        FixturePhysics::TriggerBox(good->gameObject(), {1, 1, 1}, {0, 0.5f, 0});
        return good;
    };
    EventProbe* probe = mart->Add("Probe")->AddComponent<EventProbe>();
    EventManager::StartListeningEventForScore("PlayerCoupon", probe, &EventProbe::OnScore);
    loose(MyObjectType::Coin, {3, 0, 0});
    loose(MyObjectType::Coupon, {5, 0, 0});
    loose(MyObjectType::Coupon, {7, 0, 0});
    loose(MyObjectType::Wheat, {9, 0, 0});
    ASSERT_TRUE(mart->WalkTo({10, 0, 0}));
    mart->StepSeconds(0.5);

    EXPECT_EQ(P().Wallet().cashAmount, 1);
    EXPECT_EQ(P().Wallet().lifeTimeCashAmount, 1);
    EXPECT_EQ(P().Wallet().couponAmount, 2);
    EXPECT_EQ(Prefs::Instance().GetInt("PCoup"), 2) << "coupons live in the preference";
    EXPECT_EQ(probe->scores, (std::vector<int>{1})) << "\"PlayerCoupon\" only as the count leaves zero";
    ASSERT_EQ(P().carryingCount, 1);
    EXPECT_EQ(P().carryingObjectList[0]->myObjectType, MyObjectType::Wheat);

    // The coin's cash reaches storage a second after the last coin.
    SaveStore fresh(env.Data());
    ASSERT_TRUE(fresh.Cache("Player.es3"));
    int stored = -1;
    nlohmann::json record;
    ASSERT_TRUE(fresh.LoadJson("Player.es3", "Player", record));
    stored = record.value("cashAmount", -1);
    EXPECT_EQ(stored, 1);
}

TEST_F(CarryingTest, AMatTouchedThroughTheCarriedGoodsToo_CountsOnce) {
    TestUnlockMat* mat = mart->AddUnlockMat("Unlock", {8, 0, 0}, 5);
    mart->Open();
    // A loose good with its own trigger, carried: its collider moves with the player's body and touches
    // the mat as well as the player's own box.
    MyObjectController* good = mart->MakeGood(MyObjectType::Wheat);
    good->gameObject().SetLayer(PlayerController::kLooseGoodsLayer);
    good->transform().SetPosition({3, 0, 0});
    FixturePhysics::TriggerBox(good->gameObject(), {1, 1, 1}, {0, 0.5f, 0});
    ASSERT_TRUE(mart->WalkTo({8, 0, 0}, 600, 0.25f, [&] { return mat->steppedOn > 0; }));
    mart->StepSeconds(0.3);
    EXPECT_EQ(P().carryingCount, 1);
    EXPECT_EQ(P().matInputControllerList.size(), 1u);
    EXPECT_EQ(mat->steppedOn, 1);
    ASSERT_TRUE(mart->WalkTo({0, 0, 0}));
    mart->StepFrames(3);
    EXPECT_EQ(mat->steppedAway, 1);
    EXPECT_TRUE(P().matInputControllerList.empty());
    EXPECT_FALSE(P().isOnInputCashMat);
}

// ---------------------------------------------------------------- Desks, fill-up and rewarded-video mats

TEST_F(CarryingTest, DesksAndFillUpMatsHearTheStepsAndAnRVMatOpensOnlyWhenTheFingerLiftsOnIt) {
    CashierController* desk = mart->AddMat<CashierController>("DeskSphere", PlayerController::kDeskLayer, {0, 0, 6});
    TestStation* fillUp = mart->AddMat<TestStation>("FillUp", PlayerController::kFillUpMatLayer, {0, 0, -6});
    TestStation* rv = mart->AddMat<TestStation>("RVMat", PlayerController::kRVMatLayer, {6, 0, 0});
    mart->Open();

    ASSERT_TRUE(mart->WalkTo({0, 0, 6}));
    mart->StepFrames(2);
    EXPECT_TRUE(desk->isCashierExisted);  // served while the player stands there
    ASSERT_TRUE(mart->WalkTo({0, 0, -6}));
    mart->StepFrames(2);
    EXPECT_FALSE(desk->isCashierExisted);
    EXPECT_EQ(fillUp->calls, (std::vector<std::string>{"StartCountingUp", "SteppedOnMatFillUp"}));
    ASSERT_TRUE(mart->WalkTo({0, 0, 0}));
    mart->StepFrames(2);
    EXPECT_EQ(fillUp->calls, (std::vector<std::string>{"StartCountingUp", "SteppedOnMatFillUp", "ResetCounter",
                                                        "SteppedAwayFromMatFillUp"}));

    // Walking across with the finger down and off again opens nothing.
    ASSERT_TRUE(mart->WalkTo({12, 0, 0}));
    mart->StepFrames(2);
    EXPECT_TRUE(rv->calls.empty());
    // Stopping on it and lifting the finger opens its menu, once.
    ASSERT_TRUE(mart->WalkTo({6, 0, 0}));
    mart->StepFrames(10);
    EXPECT_EQ(rv->calls, (std::vector<std::string>{"ShowMenu"}));
}

}  // namespace
