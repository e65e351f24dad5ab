// The order car: bulk orders drawn outside their ranges (per number of goods) or with a good twice, a car
// whose order or trunk comes back different after the game was killed, an order that pays the wrong income
// or pays twice, and an order that outlives its 10 minutes or expires more than once.

#include <functional>
#include <memory>
#include <set>

#include "game/mart/TimeManager.h"
#include "game/people/CustomerUI.h"
#include "game/stations/ActivatePhoneOrder.h"
#include "game/stations/CarAgentController.h"
#include "game/stations/MatCar.h"
#include "platform/scenes/TemplateStore.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/people/CharacterTest.h"
#include "tests/people/CustomerMart.h"
#include "tests/people/FixturePhysics.h"

namespace {

// Plays bulk car orders through a small mart: phone orders are unlocked, a car arrives, the player
// carries bread into its trunk, and the income is collected or the order expires. A restart is
// imitated by throwing away the engine and the mart and building new ones on the same data
// directory, so only what was written to storage carries over. The current car is always looked up
// through the director, which is why the helpers find the new car after a restart. Game time moves
// by stepping, while the wall clock behind the expiry moves only when a test adds to it.
constexpr Vec3 kCarPointAt{20, 0, 10};
constexpr Vec3 kTrunkAt{20, 0, 6};    // the trunk mat, behind the car
constexpr Vec3 kBakeryAt{-10, 0, 6};  // an output mat of bread
constexpr int64_t kStartMillis = 1767225600000;  // 2026-01-01 00:00:00 UTC

class OrderCarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // Set before the first start, so the mart opens on the test's clock. The callback captures
        // the fixture, so it has to be taken out again in TearDown.
        TimeManager::SetDeviceClock([this] { return clockMillis; }, [](int64_t) { return int64_t{0}; });
        Start();
    }
    void TearDown() override {
        // The mart was built on the engine and goes first.
        cm.reset();
        engine.reset();
        GameManager::instance.Reset();
        TimeManager::SetDeviceClock({}, {});
        SaveStore::Open({});
        Log::SetQuiet(false);
    }

    // A fresh process on the same data directory: a new engine and mart, files and preferences read again.
    void Start(const std::vector<MyObjectType>& offered = {MyObjectType::Bread}) {
        cm.reset();
        engine.reset();
        GameManager::instance.Reset();
        SaveStore::Open(env.Data());
        Prefs::Open(env.Data());
        engine = std::make_unique<Engine>();
        // Each start draws from another seed (21, then 22), so an order that was drawn afresh
        // after a restart instead of read back is likely to show a different count.
        Random::Seed(seed++);
        cm = std::make_unique<CustomerMart>(*engine);
        // Two tomatoes are also what an order falls back to when no goods are on offer.
        cm->AddScriptedDemand({MyObjectType::Tomato}, {2});
        cm->AddSpawnPoint({0, 0, 30});
        cm->AddExitPoint({0, 0, 30});
        GameObject* point = cm->mart.Add("CarPoint");
        point->transform.SetPosition(kCarPointAt);
        D().carPoint = Handle<GameObject>(point);
        // The car point and the template are in place before the mart opens, because a stored
        // order brings its car back shortly afterwards.
        MakeCarTemplate();
        bakery = cm->mart.AddOutputMat("Bakery", kBakeryAt, 4);
        cm->Open();
        // With bread alone on offer, each order has one kind of good and asks for 8 to 10 of it.
        cm->mart.pm->workerShelfObjectDemandAvailableList = offered;
    }

    // Builds the smallest car that can take an order: a body that drives in, a lid, a bubble
    // listing the goods, and a trunk mat with places for them.
    void MakeCarTemplate() {
        GameObject* holder = cm->mart.Add("CarTemplates");
        // The holder is inactive, so the templates below it never run in the scene. They stay
        // active themselves, so a copy made under an active parent comes to life.
        holder->SetActive(false);
        GameObject* cell = engine->CreateObject("CarCell", holder);
        auto* cellHolder = cell->AddComponent<DemandHolder>();
        cellHolder->requirementTMP = Handle<Label>(engine->CreateObject("Text", cell)->AddComponent<Label>());
        cellHolder->objectIconList.emplace_back(engine->CreateObject("Icon", cell)->AddComponent<Image>());
        GameObject* bubbleObj = engine->CreateObject("CarBubble", holder);
        auto* bubble = bubbleObj->AddComponent<CarUI>();
        bubble->demandHolderPrefab = Handle<GameObject>(cell);
        bubble->demandHolderTransform = Handle<GameObject>(engine->CreateObject("Cells", bubbleObj));

        GameObject* car = engine->CreateObject("Car", holder);
        GameObject* body = engine->CreateObject("Body", car);
        GameObject* anchor = engine->CreateObject("BubbleAnchor", body);
        anchor->transform.SetLocalPosition({0, 5, 0});
        GameObject* lid = engine->CreateObject("Lid", body);
        // A child of the car, not of the body: the body slides while the car drives in, but the
        // mat stays where the player has to stand. The lid and the bubble's anchor do move with
        // the body.
        GameObject* trunkObj = engine->CreateObject("Trunk", car);
        // The layer on which the player looks for mats to drop goods on.
        trunkObj->SetLayer(PlayerController::kInputMatLayer);
        // An offset of (0, 0, -4), which puts the mat at kTrunkAt once the car stands on its
        // point.
        trunkObj->transform.SetLocalPosition(kTrunkAt - kCarPointAt);
        FixturePhysics::TriggerBox(*trunkObj, {CharacterMart::kMatSize, 2, CharacterMart::kMatSize}, {0, 1, 0});
        // Twelve places hold the largest order of every kind: one good of 10, two of 6, three of 4
        // or four of 3.
        for (int i = 0; i < 12; ++i) engine->CreateObject("Place" + std::to_string(i), trunkObj)->AddComponent<SlotController>();
        auto* trunk = trunkObj->AddComponent<MatCar>();
        trunk->requirementTextSlot = Handle<GameObject>(anchor);
        trunk->carUIPrefab = Handle<GameObject>(bubbleObj);
        auto* agent = car->AddComponent<CarAgentController>();
        agent->carTransform = Handle<GameObject>(body);
        agent->trunkTransform = Handle<GameObject>(lid);
        agent->MyMatCar = Handle<MatCar>(trunk);
        D().carAgentPrefab = Handle<GameObject>(car);
    }

    CustomerManager& D() { return *cm->director; }
    PlayerHumanController& P() { return *cm->mart.player; }
    MatCar* Trunk() { return D().GetMatCar(); }
    // Returns a copy, so an order noted before a restart can still be compared once its car is
    // gone. Without a car it is empty.
    std::vector<CarGoodCount> Order() { return Trunk() ? Trunk()->_objectReqDict : std::vector<CarGoodCount>{}; }

    // Unlocks orders and runs the clock until a car is there and has backed in.
    CarAgentController* CarArrives() {
        GameObject* step = cm->mart.Add("PhoneOrderUnlock");
        step->AddComponent<ActivatePhoneOrder>()->ActivateObject(nullptr, 0);
        // Gives up after 200 seconds of game time and returns null, so callers check the result
        // before using the car.
        if (!cm->StepUntil([&] { return D().GetCar() != nullptr; }, 60 * 200)) return nullptr;
        CarAgentController* car = D().GetCar();
        // Covers the whole drive in; afterwards the body rests at local z 0.
        cm->mart.StepSeconds(3.2);
        return car;
    }
    // The player takes up to four breads from the bakery and drops them into the trunk.
    void DeliverBread(int count) {
        cm->mart.FillOutputMat(*bakery, std::vector<MyObjectType>(static_cast<size_t>(count), MyObjectType::Bread));
        // The walk may end before the last bread is in hand, so the next line waits for the rest.
        ASSERT_TRUE(cm->mart.WalkTo(kBakeryAt, 900, 0.25f, [&] { return P().carryingCount == count; }));
        ASSERT_TRUE(cm->StepUntil([&] { return P().carryingCount == count; }, 120));
        // Holds only while the order still has room for everything carried; a bread the trunk
        // refuses would stay on the stack and fail this.
        ASSERT_TRUE(cm->mart.WalkTo(kTrunkAt, 900, 0.25f, [&] { return P().carryingCount == 0; }));
        // Steps well off the mat, so the next delivery begins with stepping onto it again.
        cm->mart.WalkTo(kTrunkAt + Vec3{0, 0, -8});
        cm->mart.StepSeconds(0.5);
    }

    // Declared first and so destroyed last: the data directory outlives every engine and mart
    // built on it.
    AppTestEnv env;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<CustomerMart> cm;
    MatOutputController* bakery = nullptr;
    int64_t clockMillis = kStartMillis;
    int seed = 21;
};

// ---------------------------------------------------------------- The order's draw

struct DrawCase {
    const char* name;
    int offered;  // goods customers may demand now
};

// Runs the draw once for each number of goods on offer, each time on a fresh mart.
class OrderDrawTest : public OrderCarTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(OrderDrawTest, CountsPerNumberOfGoodsStayInTheirRangesOverManySeeds) {
    const std::vector<MyObjectType> all{MyObjectType::Bread, MyObjectType::Cookie, MyObjectType::Egg, MyObjectType::Tomato,
                                        MyObjectType::FlourBag};
    const std::vector<MyObjectType> offered(all.begin(), all.begin() + GetParam().offered);
    cm->mart.pm->workerShelfObjectDemandAvailableList = offered;
    // An order never has more than four kinds, however many are on offer.
    const int most = std::min(GetParam().offered, 4);
    struct Range { int least, most; };
    // Indexed by the number of goods in the order, with entry 0 as filler. An order of two goods,
    // for example, asks for 4 to 6 of each.
    const Range ranges[] = {{0, 0}, {8, 10}, {4, 6}, {3, 4}, {1, 3}};
    std::set<int> kindsSeen;
    std::set<std::pair<int, int>> countsSeen;
    // One demand object serves all the draws, so each draw must replace the previous one. Goods
    // left over from an earlier draw would soon push the entry count past the limit.
    CustomerDemand& demand = *engine->CreateObject("Order")->AddComponent<CustomerDemand>();
    for (int s = 1; s <= 400; ++s) {
        Random::Seed(s);
        D().SetPhoneOrderDemand(demand);
        const int k = demand.EntryCount();
        ASSERT_GE(k, 1);
        ASSERT_LE(k, most);
        kindsSeen.insert(k);
        std::set<MyObjectType> distinct(demand.objectTypeList.begin(), demand.objectTypeList.end());
        EXPECT_EQ(static_cast<int>(distinct.size()), k) << "a good drawn twice, seed " << s;
        for (int i = 0; i < k; ++i) {
            EXPECT_NE(std::find(offered.begin(), offered.end(), demand.objectTypeList[static_cast<size_t>(i)]), offered.end());
            const int count = demand.objectTypeReqList[static_cast<size_t>(i)];
            EXPECT_GE(count, ranges[k].least) << k << " goods, seed " << s;
            EXPECT_LE(count, ranges[k].most) << k << " goods, seed " << s;
            countsSeen.insert({k, count});
        }
    }
    // The checks in the loop would pass for a draw that always gave the same order. These demand
    // that every number of goods, and every count in its range, turns up at least once.
    EXPECT_EQ(static_cast<int>(kindsSeen.size()), most) << "some numbers of goods never drawn";
    for (int k = 1; k <= most; ++k)
        for (int c = ranges[k].least; c <= ranges[k].most; ++c) EXPECT_TRUE(countsSeen.count({k, c})) << k << " x " << c;
}

INSTANTIATE_TEST_SUITE_P(Offered, OrderDrawTest,
                         ::testing::Values(DrawCase{"OneGood", 1}, DrawCase{"TwoGoods", 2}, DrawCase{"ThreeGoods", 3},
                                           DrawCase{"FiveGoodsAtMostFour", 5}),
                         [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// The expected two tomatoes are the scripted demand added in Start().
TEST_F(OrderCarTest, WithNothingOnOfferTheOrderIsAScriptedCustomerDemand) {
    cm->mart.pm->workerShelfObjectDemandAvailableList.clear();
    CustomerDemand& demand = *engine->CreateObject("Order")->AddComponent<CustomerDemand>();
    D().SetPhoneOrderDemand(demand);
    EXPECT_EQ(demand.objectTypeList, std::vector<MyObjectType>{MyObjectType::Tomato});
    EXPECT_EQ(demand.objectTypeReqList, std::vector<int>{2});
}

// ---------------------------------------------------------------- A car through a restart

TEST_F(OrderCarTest, AHalfFilledCarComesBackAfterAKillWithItsOrderAndItsGoodsThenPaysOnce) {
    CarAgentController* car = CarArrives();
    ASSERT_NE(car, nullptr);
    const std::vector<CarGoodCount> order = Order();
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].type, MyObjectType::Bread);
    // At least 8, so the four breads delivered first cannot complete the order.
    ASSERT_GE(order[0].count, 8);
    EXPECT_EQ(Prefs::Instance().GetInt(CustomerManager::kPhoneSpawnScenePref, -1), 1);
    EXPECT_FALSE(car->isCarMoving);
    EXPECT_NEAR(car->carTransform->transform.LocalPosition().z, 0, 1e-3f);

    DeliverBread(4);
    EXPECT_EQ(MatCar::CountOf(Trunk()->_objectProgressAnimDict, MyObjectType::Bread), 4);
    EXPECT_FALSE(Trunk()->_isInputSlotFull);
    EXPECT_EQ(Trunk()->CollectIncome(false), 0) << "an incomplete order paid";
    // Writes the trunk's progress; the goods delivered so far are expected back after the kill.
    EventManager::TriggerEvent("StartSaving");  // the autosave
    const int cashBefore = P().Wallet().cashAmount;

    // Killed: nothing else is written. Five minutes later the game starts again.
    clockMillis += 5 * 60 * 1000;
    Start();
    // The car returns a moment after opening, not during it.
    EXPECT_EQ(D().GetCar(), nullptr);
    cm->mart.StepSeconds(1.2);
    ASSERT_NE(D().GetCar(), nullptr) << "the waiting car did not come back";
    // Only 1.2 seconds have passed, less than is allowed for a drive in, yet the body is already
    // in its final place.
    EXPECT_NEAR(D().GetCar()->carTransform->transform.LocalPosition().z, 0, 1e-3f) << "the car drove in again";
    ASSERT_EQ(Order().size(), 1u);
    EXPECT_EQ(Order()[0].type, order[0].type);
    EXPECT_EQ(Order()[0].count, order[0].count);
    EXPECT_EQ(MatCar::CountOf(Trunk()->_objectProgressAnimDict, MyObjectType::Bread), 4);
    // The goods must be back as real objects in the trunk, not just as a number.
    ASSERT_EQ(Trunk()->ObjectInputList.size(), 4u);
    for (const auto& h : Trunk()->ObjectInputList) {
        ASSERT_TRUE(h.Get());
        EXPECT_EQ(h->myObjectType, MyObjectType::Bread);
        EXPECT_TRUE(h->gameObject().ActiveInHierarchy());
    }

    // The rest, then the income: five times the price of the goods, once.
    const int rest = order[0].count - 4;
    DeliverBread(std::min(rest, 4));
    if (rest > 4) DeliverBread(rest - 4);
    ASSERT_TRUE(Trunk()->_isInputSlotFull);
    const int reward = cm->catalogue->GetPriceForCount(MyObjectType::Bread, order[0].count);
    EXPECT_EQ(Trunk()->calculatedRewardAmount, reward);
    // A handle turns empty when its car is destroyed, which is how the test sees the car leave.
    Handle<CarAgentController> leaving(D().GetCar());
    // Kept because the director may no longer lead to this trunk once the order is paid, and the
    // second collection has to reach the same one.
    MatCar* trunk = Trunk();
    const int cashMid = P().Wallet().cashAmount;
    EXPECT_EQ(trunk->CollectIncome(false), 5 * reward);
    EXPECT_EQ(trunk->CollectIncome(false), 0) << "paid twice";
    // Time for the cash to arrive and the car to drive off.
    cm->mart.StepSeconds(3);
    EXPECT_EQ(P().Wallet().cashAmount, cashMid + 5 * reward);
    EXPECT_GE(cashMid, cashBefore);
    EXPECT_FALSE(leaving.Get()) << "the paid car stayed";
    EXPECT_EQ(D().currentCarSpawnedOnGame, 0);
    EXPECT_EQ(D().numberOfCarOrdersCompleted, 1);
    EXPECT_FALSE(Prefs::Instance().HasKey(CustomerManager::kPhoneExpiryPref));
    EXPECT_FALSE(Prefs::Instance().HasKey(CustomerManager::kPhoneSpawnScenePref));

    // Nothing of the paid order comes back.
    Start();
    cm->mart.StepSeconds(1.2);
    EXPECT_EQ(D().GetCar(), nullptr);
}

// No autosave is triggered here, so the order can only come back if it was written when the car
// arrived.
TEST_F(OrderCarTest, ANewCarsOrderIsOnStorageAtOnce) {
    CarAgentController* car = CarArrives();
    ASSERT_NE(car, nullptr);
    const std::vector<CarGoodCount> order = Order();
    ASSERT_FALSE(order.empty());
    // Killed before any autosave.
    Start();
    cm->mart.StepSeconds(1.2);
    ASSERT_NE(D().GetCar(), nullptr);
    ASSERT_EQ(Order().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(Order()[i].type, order[i].type);
        EXPECT_EQ(Order()[i].count, order[i].count);
    }
}

TEST_F(OrderCarTest, AnOrderPastTenMinutesExpiresOnceAndTheCarLeavesWithoutPaying) {
    CarAgentController* car = CarArrives();
    ASSERT_NE(car, nullptr);
    Handle<CarAgentController> leaving(car);
    const int cash = P().Wallet().cashAmount;
    // Nothing has moved the wall clock since the car came, so this is minute nine of the order.
    clockMillis += 9 * 60 * 1000;
    D().CheckIfCarActive();
    EXPECT_TRUE(leaving.Get()) << "expired a minute early";
    EXPECT_EQ(D().currentCarSpawnedOnGame, 1);

    // Eleven minutes in all, one past the limit.
    clockMillis += 2 * 60 * 1000;
    // Expiry is noticed on returning from the background, without an explicit check.
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);  // back from the background
    EXPECT_EQ(D().currentCarSpawnedOnGame, 0);
    EXPECT_FALSE(Prefs::Instance().HasKey(CustomerManager::kPhoneExpiryPref));
    // The trunk closes to deliveries at once, while the car itself still exists and needs a few
    // seconds to leave.
    EXPECT_FALSE(car->MyMatCar->gameObject().ActiveSelf());
    cm->mart.StepSeconds(3);
    EXPECT_FALSE(leaving.Get());
    EXPECT_EQ(P().Wallet().cashAmount, cash);
    D().CheckIfCarActive();  // a second check finds no order
    EXPECT_EQ(D().currentCarSpawnedOnGame, 0);
    EXPECT_EQ(D().GetCar(), nullptr);
    EXPECT_EQ(D().numberOfCarOrdersCompleted, 0);
}

TEST_F(OrderCarTest, ACarLeftWaitingWhileTheGameWasClosedElevenMinutesDoesNotComeBack) {
    ASSERT_NE(CarArrives(), nullptr);
    // The time runs out while no engine exists, so the new start has to judge the order by its
    // stored expiry and then delete it.
    clockMillis += 11 * 60 * 1000;
    Start();
    cm->mart.StepSeconds(1.2);
    EXPECT_EQ(D().GetCar(), nullptr);
    EXPECT_EQ(D().currentCarSpawnedOnGame, 0);
    EXPECT_FALSE(Prefs::Instance().HasKey(CustomerManager::kPhoneExpiryPref));
}

TEST_F(OrderCarTest, TheIncomeIsFiveTimesTheRewardAndThreeTimesThatWithAVideo) {
    ASSERT_NE(CarArrives(), nullptr);
    MatCar* trunk = Trunk();
    // Sets the reward directly, without filling the trunk. That gives 15 x 5 = 75, and with a
    // video 75 x 3 = 225. The amount can be asked for twice, unlike collecting it.
    trunk->calculatedRewardAmount = 15;  // ten breads at 1.5
    EXPECT_EQ(trunk->CarIncome(false), 75);
    EXPECT_EQ(trunk->CarIncome(true), 225);
}

TEST_F(OrderCarTest, TheShippedCarTemplateTakesItsOrderAndOpensItsLidForThePlayer) {
    TemplateStore templates;
    std::string error;
    GameObject* carTemplate = templates.Root("OrderCar", error);
    ASSERT_NE(carTemplate, nullptr) << error;
    // Replaces the hand-built template before any car is ordered.
    D().carAgentPrefab = Handle<GameObject>(carTemplate);
    CarAgentController* car = CarArrives();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(Trunk(), nullptr);
    ASSERT_NE(car->trunkTransform.Get(), nullptr);
    // As many places as the hand-built trunk has, enough for the largest order.
    EXPECT_EQ(Trunk()->SlotControllerList.size(), 12u);
    ASSERT_EQ(Order().size(), 1u);
    // The order is for bread alone, so the trunk takes bread and refuses eggs.
    EXPECT_TRUE(Trunk()->CheckSlot(MyObjectType::Bread));
    EXPECT_FALSE(Trunk()->CheckSlot(MyObjectType::Egg));
    // Read from the car, since the shipped template places its trunk independently of kTrunkAt.
    const Vec3 trunkAt = Trunk()->transform().Position();
    // The player comes with empty hands: standing near is enough to open the lid.
    ASSERT_TRUE(cm->mart.WalkTo(trunkAt + Vec3{0, 0, -1}, 900, 0.5f));
    cm->mart.StepSeconds(0.5);
    // -80 degrees, read back in [0, 360).
    EXPECT_NEAR(car->trunkTransform->transform.LocalEulerAngles().x, 280, 0.5f) << "the lid stays shut";
    ASSERT_TRUE(cm->mart.WalkTo(trunkAt + Vec3{0, 0, -12}, 900, 0.5f));
    cm->mart.StepSeconds(0.8);
    EXPECT_NEAR(car->trunkTransform->transform.LocalEulerAngles().x, 0, 0.5f) << "the lid stays open";
}

}  // namespace
