// Hired shelf stockers, chefs and farmers on a mart floor built from the shipped templates: they stock the
// neediest shelf, throw away what a full shelf will not take, feed every input of the factories they serve,
// idle quietly with nothing to serve, keep their levels and hire across a restart, and join the worker boost.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/goods/MyObjectController.h"
#include "game/stations/CashierController.h"
#include "game/stations/MatShelfController.h"
#include "platform/navigation/Navigation.h"
#include "platform/storage/SaveStore.h"
#include "tests/people/WorkerMart.h"

using namespace workermart;

namespace {

class WorkersTest : public WorkerFloor {
protected:
    void TearDown() override {
        WorkerFloor::TearDown();
        SaveStore::Open({});
    }
    bool OpenMart(const std::string& stations) {
        SaveStore::Open(env.Data());
        return Open(MartText("Store2", stations));
    }
    // Unlocks stations by name, then lets their models pop in and their mats appear.
    void UnlockAll(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            auto* station = Get<MasterController>(name);
            ASSERT_NE(station, nullptr) << name;
            Unlock(*station);
        }
        StepSeconds(0.5);
    }
    MatController& StockMat(ShelfController& shelf) { return *shelf.matShelfInstance; }
};

// ---------------------------------------------------------------- Shelf stockers

TEST_F(WorkersTest, AShelverStocksTheEmptierOfItsShelvesFirstAndThrowsAwayWhatAFullShelfRefuses) {
    // A stocker that fills the fuller shelf first leaves customers waiting at the empty one; one that keeps
    // what a full shelf refuses stands there for ever.
    ASSERT_TRUE(OpenMart(ShelfNode("ShelfWheat", "Wheat", -12, 12) + "," + ShelfNode("ShelfTomato", "Tomato", 12, 12) + "," +
                         PlotNode("PlotWheat", "Wheat", -12, -12) + "," + PlotNode("PlotTomato", "Tomato", 12, -12) + "," +
                         TrashBinNode(0, 24) + "," + WorkerNode("Shelver", "WorkerShelver", 0, 0, R"("Wheat", "Tomato")")));
    UnlockAll({"ShelfWheat", "ShelfTomato", "PlotWheat", "PlotTomato"});
    auto* wheat = Get<ShelfController>("ShelfWheat");
    auto* tomato = Get<ShelfController>("ShelfTomato");
    auto* tomatoPlot = Get<FactoryController>("PlotTomato");
    auto* shelver = Get<PlayerWorkerAgentController>("Shelver");
    ASSERT_TRUE(wheat && tomato && tomatoPlot && shelver);
    EXPECT_FALSE(shelver->gameObject().ActiveSelf()) << "not hired yet";
    ASSERT_EQ(shelver->shelfList.size(), 2u);
    Deliver(StockMat(*wheat), MyObjectType::Wheat, 4);
    Deliver(StockMat(*tomato), MyObjectType::Tomato, 1);
    StepSeconds(6);  // the stock lands; the plots grow a few goods
    ASSERT_EQ(Stock(*wheat), 4);
    ASSERT_EQ(Stock(*tomato), 1);

    Hire(*shelver);
    ASSERT_TRUE(shelver->gameObject().ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return shelver->myCurrentState == WorkerState::PickingUp; }, 3));
    EXPECT_EQ(shelver->shelfToDropOff.Get(), tomato);
    EXPECT_EQ(shelver->factoryToPickUpFrom.Get(), tomatoPlot);
    ASSERT_TRUE(StepUntil([&] { return Stock(*tomato) > 1; }, 30));
    EXPECT_EQ(Stock(*wheat), 4) << "the fuller shelf waits its turn";

    // Sent to a shelf the player fills meanwhile: what it carries goes into the bin, not back to the shelf.
    ASSERT_TRUE(StepUntil([&] { return shelver->myCurrentState == WorkerState::DroppingOff && shelver->carryingCount > 0; }, 60));
    ShelfController* target = shelver->shelfToDropOff.Get();
    ASSERT_NE(target, nullptr);
    Deliver(StockMat(*target), target->GetShelfObjectType(), 6);
    std::vector<Handle<MyObjectController>> carried = shelver->carryingObjectList;
    const int full = target->shelfMaxAmount;
    ASSERT_TRUE(StepUntil([&] { return shelver->myCurrentState == WorkerState::GoToTrashBin; }, 10));
    ASSERT_TRUE(StepUntil([&] { return shelver->carryingCount == 0; }, 20));
    StepSeconds(1);  // the last good flies into the bin
    for (const auto& good : carried) EXPECT_FALSE(good->gameObject().ActiveSelf());
    EXPECT_EQ(Stock(*target), full);
}

TEST_F(WorkersTest, AShelverWaitsAtAFullShelfWhileCustomersWaitThere) {
    // Goods thrown away while customers wait at the shelf are sales lost.
    ASSERT_TRUE(OpenMart(ShelfNode("ShelfWheat", "Wheat", -12, 12) + "," + PlotNode("PlotWheat", "Wheat", -12, -12) + "," +
                         TrashBinNode(0, 24) + "," + WorkerNode("Shelver", "WorkerShelver", 0, 0, R"("Wheat")")));
    UnlockAll({"ShelfWheat", "PlotWheat"});
    auto* shelf = Get<ShelfController>("ShelfWheat");
    auto* shelver = Get<PlayerWorkerAgentController>("Shelver");
    ASSERT_TRUE(shelf && shelver);
    StepSeconds(9);
    Hire(*shelver);
    ASSERT_TRUE(StepUntil([&] { return shelver->myCurrentState == WorkerState::DroppingOff && shelver->carryingCount > 0; }, 30));
    Deliver(StockMat(*shelf), MyObjectType::Wheat, 6);
    ASSERT_NE(shelf->GetSlotTransformCanOverlap(), nullptr);  // a customer waits
    StepSeconds(8);
    EXPECT_EQ(shelver->myCurrentState, WorkerState::DroppingOff);
    EXPECT_GT(shelver->carryingCount, 0);
    // The customer takes one: the worker puts one back.
    MatShelfController& mat = *shelf->matShelfInstance;
    MyObjectController* taken = mat.ReduceInputObject();
    ASSERT_NE(taken, nullptr);
    taken->gameObject().SetActive(false);
    const int carrying = shelver->carryingCount;
    ASSERT_TRUE(StepUntil([&] { return shelver->carryingCount < carrying; }, 5));
}

TEST_F(WorkersTest, AShelverReachesItsShelfThroughACrowdStandingAroundItsPlace) {
    // Customers crowding a shelf held its stocker off its last steps for good: they waited for goods it
    // could not bring.
    ASSERT_TRUE(OpenMart(ShelfNode("ShelfWheat", "Wheat", -12, 12) + "," + PlotNode("PlotWheat", "Wheat", -12, -12) + "," +
                         TrashBinNode(0, 24) + "," + WorkerNode("Shelver", "WorkerShelver", 0, 0, R"("Wheat")")));
    UnlockAll({"ShelfWheat", "PlotWheat"});
    auto* shelf = Get<ShelfController>("ShelfWheat");
    auto* shelver = Get<PlayerWorkerAgentController>("Shelver");
    ASSERT_TRUE(shelf && shelver);
    const Vec3 place = shelf->workerSlot->transform.Position();
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 12; ++i) {
            const float angle = static_cast<float>(i) * 0.5236f;
            const float r = 1.6f + 1.1f * static_cast<float>(ring);
            GameObject* body = engine->CreateObject("Bystander");
            body->transform.SetPosition(place + Vec3{r * std::cos(angle), 0, r * std::sin(angle)});
            body->AddComponent<NavMeshAgent>()->isStopped = true;
        }
    StepSeconds(9);
    Hire(*shelver);
    ASSERT_TRUE(StepUntil([&] { return Stock(*shelf) > 0; }, 60));
}

// ---------------------------------------------------------------- Chefs and farmers

struct FeederCase {
    const char* name;
    const char* worker;        // template
    const char* factoryKind;   // Machine or Animal
};

class FeederTest : public WorkersTest, public ::testing::WithParamInterface<FeederCase> {};

TEST_P(FeederTest, KeepsEveryInputOfATwoInputFactoryFed) {
    // A feeder that brings only the first input of a factory, or none once one input is full, leaves the
    // factory idle with half its inputs.
    const FeederCase& c = GetParam();
    std::string set = std::string(R"("#FactoryDualInputController.factoryType": ")") + c.factoryKind + "\"";
    if (std::string(c.factoryKind) == "Animal") set += R"(, "#FactoryDualInputController.inputAndOutputLimitList": [4, 6, 8])";
    ASSERT_TRUE(OpenMart(Node("Oven", "Machine2", 0, 14, set) + "," + PlotNode("PlotFlour", "FlourBag", -14, -12) + "," +
                         PlotNode("PlotEgg", "Egg", 14, -12) + "," + TrashBinNode(0, 30) + "," +
                         WorkerNode("Feeder", c.worker, 0, 0, R"("Bread")")));
    UnlockAll({"Oven", "PlotFlour", "PlotEgg"});
    auto* oven = Get<FactoryInputProduceController>("Oven");
    auto* feeder = Get<PlayerWorkerFeedController>("Feeder");
    ASSERT_TRUE(oven && feeder);
    ASSERT_EQ(feeder->factoryDropOffList.size(), 1u);
    EXPECT_EQ(feeder->factorySourceList.size(), 2u);
    Hire(*feeder);
    EXPECT_EQ(oven->assignedWorker.Get(), feeder);

    bool flourFirst = false, eggFirst = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            flourFirst = flourFirst || oven->InputMat(0)->currentProgress > 0;
            eggFirst = eggFirst || oven->InputMat(1)->currentProgress > 0;
            return oven->GetOutputAmount() >= 2;
        },
        90))
        << "flour " << oven->InputMat(0)->currentProgress << " egg " << oven->InputMat(1)->currentProgress;
    EXPECT_TRUE(flourFirst && eggFirst);
    // Nobody takes the bread: the oven ends full on both inputs and its output, and the feeder rests.
    ASSERT_TRUE(StepUntil([&] { return oven->dropOffWorkerShouldSkip; }, 180))
        << "flour " << oven->InputMat(0)->currentProgress << " egg " << oven->InputMat(1)->currentProgress;
    ASSERT_TRUE(StepUntil([&] { return feeder->myCurrentState == WorkerState::GoingToRest; }, 30));
}

INSTANTIATE_TEST_SUITE_P(Workers, FeederTest,
                         ::testing::Values(FeederCase{"ChefAndMachine", "WorkerChef", "Machine"},
                                           FeederCase{"FarmerAndPen", "WorkerFarmer", "Animal"}),
                         [](const ::testing::TestParamInfo<FeederCase>& info) { return std::string(info.param.name); });

TEST_F(WorkersTest, AHelpRequestIsServedBeforeTheFeedersOwnChoiceAndDroppedWhenItCannotBeMet) {
    // A request queue that is never read, or blocks on a request nobody can meet, leaves a worker idle
    // beside a factory that asked for help.
    ASSERT_TRUE(OpenMart(Node("Oven", "Machine2", 0, 14) + "," + PlotNode("PlotFlour", "FlourBag", -14, -12) + "," +
                         PlotNode("PlotEgg", "Egg", 14, -12) + "," + WorkerNode("Chef", "WorkerChef", 0, 0, R"("Bread")")));
    UnlockAll({"Oven", "PlotFlour", "PlotEgg"});
    auto* oven = Get<FactoryInputProduceController>("Oven");
    auto* chef = Get<PlayerWorkerChefController>("Chef");
    ASSERT_TRUE(oven && chef);
    StepSeconds(4);
    Hire(*chef);
    // Both inputs are empty, so its own choice would be flour (the earlier); eggs were asked for.
    chef->Help(MyObjectType::Egg);
    chef->Help(MyObjectType::Egg);
    EXPECT_EQ(chef->helpObjectTypeList.size(), 1u) << "each good is queued once";
    EXPECT_EQ(chef->PrioritiseBasedOnDropOffFactory(), oven);
    EXPECT_EQ(chef->dropOffObjectType, MyObjectType::Egg);
    EXPECT_TRUE(chef->helpObjectTypeList.empty());
    // A good no source makes cannot be fetched: the request goes and the chef's own choice stands.
    chef->Help(MyObjectType::Cheese);
    EXPECT_EQ(chef->PrioritiseBasedOnDropOffFactory(), oven);
    EXPECT_EQ(chef->dropOffObjectType, MyObjectType::FlourBag);
    EXPECT_TRUE(chef->helpObjectTypeList.empty());
}

// ---------------------------------------------------------------- Nothing to serve

struct IdleCase {
    const char* name;
    const char* worker;
    const char* goods;  // the responsible goods; none of them is made or sold in this mart
};

class IdleTest : public WorkersTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTest, AWorkerWithNothingToServeRestsWithoutError) {
    // Empty shelf or factory lists once read past their end; a worker with nothing to do must only rest.
    ASSERT_TRUE(OpenMart(ShelfNode("ShelfWheat", "Wheat", -12, 12) + "," + PlotNode("PlotWheat", "Wheat", -12, -12) + "," +
                         WorkerNode("Worker", GetParam().worker, 0, 0, GetParam().goods)));
    UnlockAll({"ShelfWheat", "PlotWheat"});
    auto* worker = Get<PlayerWorkerAgentController>("Worker");
    ASSERT_NE(worker, nullptr);
    Hire(*worker);
    engine->Step();
    Log::ClearKept();  // this floor has no effect templates for the unlock and hire puffs
    StepSeconds(20);
    EXPECT_EQ(worker->myCurrentState, WorkerState::GoingToRest);
    EXPECT_EQ(worker->carryingCount, 0);
    EXPECT_TRUE(worker->GetResponsibilityObjectTypes().empty());
    EXPECT_TRUE(Log::ErrorLines().empty()) << Log::ErrorLines().front();
    // Help asked for all the same changes nothing.
    worker->Help(MyObjectType::Wheat);
    StepSeconds(8);
    EXPECT_EQ(worker->myCurrentState == WorkerState::GoingToRest || worker->myCurrentState == WorkerState::PickingUp ||
                  worker->myCurrentState == WorkerState::DroppingOff,
              true);
    EXPECT_TRUE(Log::ErrorLines().empty()) << Log::ErrorLines().front();
}

INSTANTIATE_TEST_SUITE_P(Workers, IdleTest,
                         ::testing::Values(IdleCase{"ShelverOfUnsoldGoods", "WorkerShelver", R"("Pizza")"},
                                           IdleCase{"ShelverOfNothing", "WorkerShelver", ""},
                                           IdleCase{"ChefWithoutMachines", "WorkerChef", R"("Bread")"},
                                           IdleCase{"FarmerWithoutPens", "WorkerFarmer", R"("Egg")"}),
                         [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- Pause

TEST_F(WorkersTest, APausedWorkerFinishesItsDeliveryThenRestsAndResumesOnlyWhenAsked) {
    // A pause that drops the carried goods loses them; one the rest timer ignores makes the pause useless.
    ASSERT_TRUE(OpenMart(ShelfNode("ShelfWheat", "Wheat", -12, 12) + "," + PlotNode("PlotWheat", "Wheat", -12, -12) + "," +
                         TrashBinNode(0, 24) + "," + WorkerNode("Shelver", "WorkerShelver", 0, 0, R"("Wheat")")));
    UnlockAll({"ShelfWheat", "PlotWheat"});
    auto* shelf = Get<ShelfController>("ShelfWheat");
    auto* shelver = Get<PlayerWorkerAgentController>("Shelver");
    StepSeconds(9);
    Hire(*shelver);
    ASSERT_TRUE(StepUntil([&] { return shelver->myCurrentState == WorkerState::DroppingOff && shelver->carryingCount > 0; }, 30));
    const int carried = shelver->carryingCount;
    shelver->PauseWorker();
    ASSERT_TRUE(StepUntil([&] { return shelver->myCurrentState == WorkerState::GoingToRest; }, 20));
    EXPECT_EQ(Stock(*shelf), carried);
    EXPECT_EQ(shelver->carryingCount, 0);
    StepSeconds(20);  // far past the rest timer
    EXPECT_EQ(shelver->myCurrentState, WorkerState::GoingToRest);
    EXPECT_EQ(Stock(*shelf), carried);
    shelver->ResumeWorker();
    ASSERT_TRUE(StepUntil([&] { return Stock(*shelf) > carried; }, 30));
}

// ---------------------------------------------------------------- Levels

struct LevelCase {
    const char* name;
    int levelIn;
    int stackLevelOut, carryLimit;  // as a stack level
    int speedLevelOut;              // as a speed level
    float speed;                    // -1: the speed is left as it was
};

class LevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelTest, CarryAndSpeedFollowTheLevelTablesAndALevelPastTheTopIsWrittenBack) {
    // A level past the table must neither read outside it nor give more than the top level.
    const LevelCase& c = GetParam();
    int stack = c.levelIn;
    int speedLevel = c.levelIn;
    EXPECT_EQ(PlayerWorkerAgentController::CarryLimitForLevel(stack), c.carryLimit);
    EXPECT_EQ(stack, c.stackLevelOut);
    EXPECT_FLOAT_EQ(PlayerWorkerAgentController::SpeedForLevel(speedLevel), c.speed);
    EXPECT_EQ(speedLevel, c.speedLevelOut);
}

INSTANTIATE_TEST_SUITE_P(Workers, LevelTest,
                         ::testing::Values(LevelCase{"Negative", -1, -1, 3, -1, -1}, LevelCase{"Level0", 0, 0, 3, 0, 9},
                                           LevelCase{"Level1", 1, 1, 4, 1, 11}, LevelCase{"Level2", 2, 2, 5, 2, 13},
                                           LevelCase{"Level3", 3, 3, 6, 3, 15}, LevelCase{"Level4", 4, 3, 6, 3, 15},
                                           LevelCase{"Level5", 5, 3, 6, 3, 15}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

struct PriceCase {
    const char* name;
    int base;
    int level;
    int stackPrice, speedPrice;
};

class WorkerPriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(WorkerPriceTest, EachLevelCostsTheExactCeilingOfTheHirePriceTimesItsFactorThenTheSentinel) {
    // Single-precision factors make 50 x 1.2 cost 61 and 100 x 1.2 cost 121.
    const PriceCase& c = GetParam();
    EXPECT_EQ(PlayerController::WorkerStackPrice(c.base, c.level), c.stackPrice);
    EXPECT_EQ(PlayerController::WorkerSpeedPrice(c.base, c.level), c.speedPrice);
}

INSTANTIATE_TEST_SUITE_P(Workers, WorkerPriceTest,
                         ::testing::Values(PriceCase{"Fifty0", 50, 0, 60, 70}, PriceCase{"Fifty1", 50, 1, 75, 85},
                                           PriceCase{"Fifty2", 50, 2, 90, 100},
                                           PriceCase{"Fifty3", 50, 3, PlayerController::kNoUpgradeLeft, PlayerController::kNoUpgradeLeft},
                                           PriceCase{"Hundred0", 100, 0, 120, 140}, PriceCase{"Hundred1", 100, 1, 150, 170},
                                           PriceCase{"Hundred2", 100, 2, 180, 200}, PriceCase{"Odd0", 333, 0, 400, 467},
                                           PriceCase{"Odd2", 333, 2, 600, 666}),
                         [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

TEST_F(WorkersTest, HireAndLevelsSurviveARestartAndTheUpgradePriceIsTheHirePrice) {
    // A hire or level not written back loses what the player paid for; one written twice pays it twice.
    const std::string text = MartText("Store2", ShelfNode("ShelfWheat", "Wheat", -12, 12) + "," +
                                                    PlotNode("PlotWheat", "Wheat", -12, -12) + "," +
                                                    WorkerNode("Shelver", "WorkerShelver", 0, 0, R"("Wheat")") + "," +
                                                    WorkerNode("Chef", "WorkerChef", 6, 0, R"("Bread")") + "," +
                                                    WorkerNode("Farmer", "WorkerFarmer", -6, 0, R"("Egg")") + "," +
                                                    Node("Desk", "CashierDesk", 20, -10) + "," +
                                                    Node("HiredCashier", "WorkerCashier", 30, -10,
                                                         R"("#WorkerCashierController.cashierInstance": "@/ProgressManager/Desk#CashierController")"));
    SaveStore::Open(env.Data());
    ASSERT_TRUE(Open(text));
    auto* shelver = Get<PlayerWorkerAgentController>("Shelver");
    auto* chef = Get<PlayerWorkerAgentController>("Chef");
    ASSERT_TRUE(shelver && chef);
    auto* desk = Get<CashierController>("Desk");
    auto* cashier = Get<WorkerCashierController>("HiredCashier");
    ASSERT_TRUE(desk && cashier);
    Unlock(*desk);
    Hire(*shelver, 50);
    Hire(*chef, 100);
    Hire(*cashier);
    EXPECT_EQ(shelver->GetWorkerStackUpgradePrice(), 60);
    EXPECT_EQ(chef->GetWorkerSpeedUpgradePrice(), 140);
    shelver->UpgradeCarryingLimit();
    shelver->UpgradeCarryingLimit();
    shelver->UpgradeSpeed();
    chef->UpgradeSpeed();
    EXPECT_EQ(shelver->carryingLimit, 5);
    EXPECT_FLOAT_EQ(shelver->speed, 11);
    EXPECT_EQ(shelver->GetCurrentLevel(), 3);
    EXPECT_EQ(Pm().currentNumberOfWorkerShelf, 1);
    EXPECT_EQ(Pm().currentNumberOfWorkerChef, 1);
    EXPECT_EQ(Pm().currentNumberOfWorkerCashier, 1);
    Pm().SaveAllFiles();

    ASSERT_TRUE(Restart(text));
    shelver = Get<PlayerWorkerAgentController>("Shelver");
    chef = Get<PlayerWorkerAgentController>("Chef");
    auto* farmer = Get<PlayerWorkerAgentController>("Farmer");
    ASSERT_TRUE(shelver && chef && farmer);
    StepSeconds(0.1);
    EXPECT_TRUE(shelver->isUnlocked);
    EXPECT_TRUE(shelver->gameObject().ActiveSelf());
    EXPECT_EQ(shelver->currentStackLevel, 2);
    EXPECT_EQ(shelver->currentSpeedLevel, 1);
    EXPECT_EQ(shelver->carryingLimit, 5);
    EXPECT_FLOAT_EQ(shelver->speed, 11);
    EXPECT_FLOAT_EQ(shelver->navMeshAgent->speed, 11);
    EXPECT_EQ(chef->currentSpeedLevel, 1);
    EXPECT_FLOAT_EQ(chef->speed, 11);
    EXPECT_FALSE(farmer->isUnlocked);
    EXPECT_FALSE(farmer->gameObject().ActiveSelf());
    EXPECT_EQ(Pm().currentNumberOfWorkerShelf, 1);
    // Carry and speed levels count toward the mart's completion.
    EXPECT_EQ(Pm().allWorkerList.size(), 3u);
    // The hired cashier appears where it was placed and walks to its desk again.
    desk = Get<CashierController>("Desk");
    cashier = Get<WorkerCashierController>("HiredCashier");
    ASSERT_TRUE(desk && cashier);
    EXPECT_TRUE(cashier->gameObject().ActiveSelf());
    EXPECT_FALSE(desk->isCashierWorkerExisted);
    ASSERT_TRUE(StepUntil([&] { return cashier->IsAtCashier(); }, 15));
    EXPECT_TRUE(desk->isCashierWorkerExisted);
    EXPECT_LT(Vec3::Distance(cashier->transform().Position(), desk->cashierSlot->transform.Position()), 1.0f);
}

// ---------------------------------------------------------------- Worker boost

TEST_F(WorkersTest, TheWorkerBoostReachesHiredWorkersAndOneHiredDuringItJoinsForTheTimeLeft) {
    // Workers hired during a boost walking at the normal pace, or an upgrade during it lost at its end.
    ASSERT_TRUE(OpenMart(WorkerNode("Shelver", "WorkerShelver", 0, 0, R"("Wheat")") + "," +
                         WorkerNode("Chef", "WorkerChef", 6, 0, R"("Bread")") + "," + WorkerNode("Farmer", "WorkerFarmer", -6, 0, R"("Egg")")));
    auto* shelver = Get<PlayerWorkerAgentController>("Shelver");
    auto* chef = Get<PlayerWorkerAgentController>("Chef");
    auto* farmer = Get<PlayerWorkerAgentController>("Farmer");
    ASSERT_TRUE(shelver && chef && farmer);
    Hire(*shelver);
    Hire(*chef);
    StepSeconds(0.5);
    Pm().SpeedUpAllWorkersBy(10, 30);
    EXPECT_FLOAT_EQ(shelver->speed, 19);
    EXPECT_FLOAT_EQ(chef->navMeshAgent->speed, 19);
    EXPECT_FALSE(farmer->_isBoosterOn) << "not hired: not boosted";

    StepSeconds(10);
    Hire(*farmer);
    StepSeconds(0.5);
    EXPECT_TRUE(farmer->_isBoosterOn);
    EXPECT_FLOAT_EQ(farmer->speed, 19);
    EXPECT_NEAR(farmer->boosterTimer, 19.5f, 0.1f);

    shelver->UpgradeSpeed();  // 11 under the boost, 21 while it runs
    EXPECT_FLOAT_EQ(shelver->speed, 21);
    StepSeconds(20.5);
    EXPECT_FALSE(shelver->_isBoosterOn);
    EXPECT_FLOAT_EQ(shelver->speed, 11);
    EXPECT_FLOAT_EQ(shelver->navMeshAgent->speed, 11);
    EXPECT_FLOAT_EQ(chef->speed, 9);
    EXPECT_FLOAT_EQ(farmer->speed, 9);
    EXPECT_FLOAT_EQ(Pm().WorkerBoostRemaining(), 0);
}

}  // namespace
