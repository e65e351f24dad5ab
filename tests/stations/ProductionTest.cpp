// Factories on a mart floor built from the station templates: machines, pens, the pond and plots produce on
// their cycles and stop when full, levels and the booster change the cycle by the right factors, prices come
// out exact, and bad station data leaves only that station out of the mart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/hud/CanvasManager.h"
#include "game/offers/BoosterAdsController.h"
#include "game/offers/BoosterTimerController.h"
#include "game/stations/FactoryAutoProduceController.h"
#include "game/stations/FactoryDualInputController.h"
#include "game/stations/FactoryFishPond.h"
#include "game/stations/FactoryInputProduceController.h"
#include "game/stations/FactoryQuadInputController.h"
#include "game/stations/FactoryTripleInputController.h"
#include "game/stations/ProductionLinks.h"
#include "platform/storage/SaveStore.h"
#include "tests/stations/MartFixture.h"

using namespace martfixture;

namespace {

// One station node: an instance of `tpl` named `name` with "set" overrides (a JSON object's inside).
std::string Node(const std::string& name, const std::string& tpl, const std::string& set = "", float x = 0) {
    std::string node = R"({"name": ")" + name + R"(", "template": ")" + tpl + R"(", "pos": [)" + std::to_string(x) +
                       ", 0, 0]";
    if (!set.empty()) node += R"(, "set": {)" + set + "}";
    return node + "}";
}

class ProductionTest : public MartFloor {
protected:
    FactoryInputProduceController* OpenMachine(const std::string& tpl, const std::string& set = "") {
        EXPECT_TRUE(Open(MartText("Store2", Node("Machine", tpl, set))));
        auto* f = Get<FactoryInputProduceController>("Machine");
        if (!f) return nullptr;
        Unlock(*f);
        StepSeconds(0.5);  // the model pops in, then the mats are shown and start
        return f;
    }
    int OutputOnMat(FactoryController& f) { return f.GetMatOutput()->GetOutputAmount(); }
};

// ---------------------------------------------------------------- Machines

TEST_F(ProductionTest, AMachineProducesOnItsCycleUntilItsOutputIsFullThenWaitsForAPickUp) {
    // A machine that overfills its output, or produces while full, loses goods or hides them from carriers.
    FactoryInputProduceController* mill = OpenMachine("Machine1");
    ASSERT_NE(mill, nullptr);
    MatInputController* in = mill->InputMat(0);
    EXPECT_EQ(mill->currentInputAndOutputLimit, 4);
    // The first good goes into the machine at once; then the input mat takes its limit only.
    EXPECT_EQ(Deliver(*in, MyObjectType::Wheat, 6), 5);
    EXPECT_EQ(in->currentProgress, 4);

    const double start = Now();
    ASSERT_TRUE(StepUntil([&] { return OutputOnMat(*mill) == 1; }, 5));
    EXPECT_NEAR(Now() - start, 2.5, 0.05);  // a 2 s cycle, then the 0.5 s flight to the place
    ASSERT_TRUE(StepUntil([&] { return OutputOnMat(*mill) == 4; }, 15));
    EXPECT_EQ(mill->currentOutputAmount, 4);
    EXPECT_FALSE(mill->pickUpWorkerShouldSkip);

    // Full output: the fifth good and new input wait on the mat.
    EXPECT_EQ(in->currentProgress, 1);
    EXPECT_EQ(Deliver(*in, MyObjectType::Wheat, 4), 3);
    StepSeconds(10);
    EXPECT_EQ(OutputOnMat(*mill), 4);
    EXPECT_EQ(in->currentProgress, 4);
    EXPECT_FALSE(mill->isInProduction);
    EXPECT_TRUE(mill->dropOffWorkerShouldSkip);  // output and input both at the limit

    // A pick-up frees a place: the next cycle starts at once.
    ASSERT_NE(Take(*mill->GetMatOutput()), nullptr);
    EXPECT_TRUE(mill->isInProduction);
    EXPECT_EQ(in->currentProgress, 3);
    ASSERT_TRUE(StepUntil([&] { return OutputOnMat(*mill) == 4; }, 5));
}

TEST_F(ProductionTest, AtUnlockTheModelsPopInOneAfterAnotherAndTheMatsAppearAfterTheLast) {
    // Mats shown before the machine stands there take goods onto an empty floor.
    ASSERT_TRUE(Open(MartText("Store2", Node("Machine", "Machine1"))));
    auto* mill = Get<FactoryInputProduceController>("Machine");
    ASSERT_NE(mill, nullptr);
    GameObject* chimney = engine->CreateObject("Chimney", &mill->gameObject());
    chimney->SetActive(false);
    mill->modelTransformList.emplace_back(chimney);
    GameObject* body = mill->modelTransformList.front().Get();
    const Vec3 bodyScale = body->transform.LocalScale();
    EXPECT_FALSE(body->ActiveSelf());  // locked: hidden
    EXPECT_FALSE(mill->GetMatOutput()->gameObject().ActiveSelf());

    Unlock(*mill);
    EXPECT_TRUE(body->ActiveSelf() && chimney->ActiveSelf());
    EXPECT_EQ(body->transform.LocalScale(), Vec3::Zero());
    StepSeconds(0.27);
    EXPECT_LT((body->transform.LocalScale() - bodyScale).Length(), 1e-4f);
    EXPECT_EQ(chimney->transform.LocalScale(), Vec3::Zero());  // its turn comes at 0.3 s
    EXPECT_FALSE(mill->GetMatOutput()->gameObject().ActiveSelf());
    StepSeconds(0.35);
    EXPECT_LT((chimney->transform.LocalScale() - Vec3::One()).Length(), 1e-4f);
    EXPECT_TRUE(mill->GetMatOutput()->gameObject().ActiveSelf());  // after 2 x 0.3 s
    EXPECT_TRUE(mill->InputMat(0)->gameObject().ActiveSelf());
}

struct InputsCase {
    const char* name;
    const char* tpl;
    std::vector<MyObjectType> inputs;
};

class AllInputsTest : public ProductionTest, public ::testing::WithParamInterface<InputsCase> {};

TEST_P(AllInputsTest, AMultiInputMachineWaitsForEveryInputAndTakesOneOfEach) {
    // A machine that starts with an input missing makes goods out of nothing.
    const InputsCase& c = GetParam();
    FactoryInputProduceController* f = OpenMachine(c.tpl);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->InputCount(), static_cast<int>(c.inputs.size()));
    const int last = f->InputCount() - 1;
    for (int i = 0; i < last; ++i) EXPECT_EQ(Deliver(*f->InputMat(i), c.inputs[static_cast<size_t>(i)], 3), 3);
    StepSeconds(10);
    EXPECT_FALSE(f->isInProduction);
    EXPECT_EQ(f->currentOutputAmount, 0);

    EXPECT_EQ(Deliver(*f->InputMat(last), c.inputs.back(), 1), 1);
    EXPECT_TRUE(f->isInProduction);
    for (int i = 0; i < last; ++i) EXPECT_EQ(f->InputMat(i)->currentProgress, 2) << "input " << i + 1;
    EXPECT_EQ(f->InputMat(last)->currentProgress, 0);
    ASSERT_TRUE(StepUntil([&] { return OutputOnMat(*f) == 1; }, 10));
    StepSeconds(10);
    EXPECT_EQ(OutputOnMat(*f), 1);  // the last input ran out: one cycle only
}

INSTANTIATE_TEST_SUITE_P(
    Machines, AllInputsTest,
    ::testing::Values(InputsCase{"Dual", "Machine2", {MyObjectType::FlourBag, MyObjectType::Egg}},
                      InputsCase{"Triple", "Machine3", {MyObjectType::FlourBag, MyObjectType::TomatoSauce, MyObjectType::Cheese}},
                      InputsCase{"Quad", "Machine4",
                                 {MyObjectType::Bread, MyObjectType::Meat, MyObjectType::Lettuce, MyObjectType::Cheese}}),
    [](const ::testing::TestParamInfo<InputsCase>& info) { return std::string(info.param.name); });

TEST_F(ProductionTest, AnInputThatLandsWhileTheGoodFliesStartsTheNextCycleAtOnce) {
    // The finished good in flight must not block, nor be stopped by, the cycle that a new input starts.
    FactoryInputProduceController* mill = OpenMachine("Machine1");
    ASSERT_NE(mill, nullptr);
    Deliver(*mill->InputMat(0), MyObjectType::Wheat, 1);
    ASSERT_TRUE(StepUntil([&] { return mill->currentOutputAmount == 1; }, 3));  // cycle over, good flying
    EXPECT_FALSE(mill->isInProduction);
    Deliver(*mill->InputMat(0), MyObjectType::Wheat, 1);
    EXPECT_TRUE(mill->isInProduction);
    ASSERT_TRUE(StepUntil([&] { return OutputOnMat(*mill) == 1; }, 1));
    EXPECT_TRUE(mill->isInProduction);  // the landing left the running cycle alone
    ASSERT_TRUE(StepUntil([&] { return OutputOnMat(*mill) == 2; }, 3));
    EXPECT_EQ(mill->GetMatOutput()->myObjectList.size(), 2u);
}

TEST_F(ProductionTest, TheQuadWorkerQueryNamesTheEmptiestMatAndTheEarlierOnATie) {
    // Workers sent for the wrong input starve the machine.
    FactoryInputProduceController* f = OpenMachine("Machine4");
    ASSERT_NE(f, nullptr);
    // Mats at 1/4, 1/4, 0/4, 0/4 without starting a cycle: nothing lands on mats 3 and 4.
    Deliver(*f->InputMat(0), MyObjectType::Bread, 1);
    Deliver(*f->InputMat(1), MyObjectType::Meat, 1);
    EXPECT_EQ(f->GetFactoryInputObjectType(), MyObjectType::Lettuce);
    EXPECT_EQ(f->GetAllFactoryInputObjectType(),
              (std::vector<MyObjectType>{MyObjectType::Bread, MyObjectType::Meat, MyObjectType::Lettuce, MyObjectType::Cheese}));
    EXPECT_FLOAT_EQ(f->GetInputCapacity(), 0);
    EXPECT_FLOAT_EQ(f->GetInputCapacityForObjectType(MyObjectType::Bread), 0.25f);
    EXPECT_EQ(f->GetRemainingInputSpot(MyObjectType::Meat), 3);
    // A good no mat takes gets no mat: not the last mat's numbers.
    EXPECT_FALSE(f->AcceptObject(MyObjectType::Fish));
    EXPECT_EQ(f->GetMatInput(MyObjectType::Fish), nullptr);
    EXPECT_EQ(f->GetRemainingInputSpot(MyObjectType::Fish), 0);
    EXPECT_FLOAT_EQ(f->GetInputCapacityForObjectType(MyObjectType::Fish), 1);
}

// A hired worker as the factory asks it for help.
class HelpRecorder : public Component, public WorkerHelpLink {
    PLUMBURY_COMPONENT(HelpRecorder, Component)
public:
    std::vector<MyObjectType> asked;
    void Help(MyObjectType type) override { asked.push_back(type); }
};

TEST_F(ProductionTest, ATripleMachineAsksItsWorkerForTheInputsThatRunLow) {
    // Thresholds set wrong leave a machine idle beside a worker with nothing to do.
    FactoryInputProduceController* f = OpenMachine("Machine3");
    ASSERT_NE(f, nullptr);
    auto* worker = engine->CreateObject("Chef")->AddComponent<HelpRecorder>();
    f->assignedWorker = Handle<Component>(worker);
    f->UpgradeFactory();  // limit 6, so mat 3 can hold 3 and 4 without a cycle starting
    Deliver(*f->InputMat(0), MyObjectType::FlourBag, 3);
    Deliver(*f->InputMat(2), MyObjectType::Cheese, 3);
    f->NeedWorkersHelp();
    // Mat 1 at 3 (> 2): not asked; mat 2 at 0: asked; mat 3 at 3 (<= 3): asked.
    EXPECT_EQ(worker->asked, (std::vector<MyObjectType>{MyObjectType::TomatoSauce, MyObjectType::Cheese}));
}

// ---------------------------------------------------------------- Pens and the pond

TEST_F(ProductionTest, AnAnimalPenTakesItsLimitsFromItsOwnListAndTheMachinesFromTheLevel) {
    // A pen with machine limits, or a level past the last, overfills or starves the pen.
    FactoryInputProduceController* pen = OpenMachine("Pen");
    ASSERT_NE(pen, nullptr);
    pen->inputAndOutputLimitList = {3, 5, 7};
    pen->UpdateInputAndOutputUI(false);
    EXPECT_EQ(pen->currentInputAndOutputLimit, 3);
    EXPECT_EQ(pen->InputMat(0)->objectTypeReq, 3);
    EXPECT_EQ(pen->GetMatOutput()->outputLimit, 3);
    pen->UpgradeFactory();
    EXPECT_EQ(pen->currentInputAndOutputLimit, 5);
    pen->UpgradeFactory();
    EXPECT_EQ(pen->currentInputAndOutputLimit, 7);
    EXPECT_EQ(pen->GetFactoryStackUpgradePrice(), FactoryController::kNoUpgradeLeft);
    pen->currentFactoryLevel = 5;  // a level the game never reaches
    pen->UpdateInputAndOutputUI(false);
    EXPECT_EQ(pen->currentFactoryLevel, 2);
    EXPECT_EQ(pen->currentInputAndOutputLimit, 7);
}

TEST_F(ProductionTest, AFishGrowsFromNothingWhileItFliesAndThePondSavesNoOutputAmount) {
    // A pond fish that pops in at full size, or a record with a stale amount, is what this guards.
    FactoryInputProduceController* pond = OpenMachine("Pond");
    ASSERT_NE(pond, nullptr);
    ASSERT_NE(dynamic_cast<FactoryFishPond*>(pond), nullptr);
    Deliver(*pond->InputMat(0), MyObjectType::Seaweed, 1);
    ASSERT_TRUE(StepUntil([&] { return pond->currentOutputAmount == 1; }, 4));
    MyObjectController* fish = nullptr;
    for (auto* good : pond->GetMatOutput()->GetComponentsInChildren<MyObjectController>()) fish = good;
    ASSERT_NE(fish, nullptr);
    EXPECT_NEAR(fish->transform().LocalScale().x, 0, 1e-4f);
    StepSeconds(0.5);
    EXPECT_NEAR(fish->transform().LocalScale().x, 1, 1e-3f);

    pond->SaveData();
    nlohmann::json record;
    ASSERT_TRUE(SaveStore::Instance().LoadJson(pond->saveFileName, pond->saveKeyName, record));
    EXPECT_FALSE(record.contains("currentOutputAmount"));
    EXPECT_TRUE(record.contains("currentFactoryLevel"));
}

// ---------------------------------------------------------------- Speed levels and the booster

struct SpeedCase {
    const char* name;
    int level;
    float booster;  // 0: none
    double cycle;   // seconds expected
};

class SpeedTest : public ProductionTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedTest, TheCycleIsTheEditorLengthOverTheLevelFactorAndTheBooster) {
    // A wrong factor makes upgrades and boosters pay for less (or more) than they give.
    const SpeedCase& c = GetParam();
    FactoryInputProduceController* mill = OpenMachine("Machine1");
    ASSERT_NE(mill, nullptr);
    mill->currentFactorySpeedLevel = c.level;
    mill->UpdateAnimatorAndProductionSpeed();
    if (c.booster > 0) mill->SpeedUpFactoryBy(c.booster, 120);
    EXPECT_NEAR(mill->desiredProductionLength, c.cycle, 1e-4);
    Deliver(*mill->InputMat(0), MyObjectType::Wheat, 1);
    const double start = Now();
    ASSERT_TRUE(StepUntil([&] { return mill->currentOutputAmount == 1; }, 5));
    EXPECT_NEAR(Now() - start, c.cycle, 1.0 / 60 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SpeedTest,
    ::testing::Values(SpeedCase{"Level0", 0, 0, 2.0}, SpeedCase{"Level1", 1, 0, 2.0 / 1.2},
                      SpeedCase{"Level2", 2, 0, 2.0 / 1.4}, SpeedCase{"Level3", 3, 0, 2.0 / 1.6},
                      SpeedCase{"Level4", 4, 0, 2.0 / 1.8}, SpeedCase{"Level0Boosted", 0, 2, 1.0},
                      SpeedCase{"Level3Boosted", 3, 2, 2.0 / 3.2}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST_F(ProductionTest, OneBoosterAtATimeAndASpeedUpgradeKeepsTheRunningBoost) {
    // A second booster that resets the first one's end, or an upgrade that drops a paid boost, is the fault.
    FactoryInputProduceController* mill = OpenMachine("Machine1");
    ASSERT_NE(mill, nullptr);
    mill->SpeedUpFactoryBy(2, 10);
    StepSeconds(5);
    mill->SpeedUpFactoryBy(3, 60);  // refused: the first keeps its factor and its end
    EXPECT_FLOAT_EQ(mill->boostedSpeed, 2);
    EXPECT_NEAR(mill->desiredProductionLength, 1.0, 1e-5);
    mill->UpgradeSpeedFactory();  // level 1 while boosted
    EXPECT_NEAR(mill->desiredProductionLength, 2.0 / (1.2 * 2), 1e-5);
    StepSeconds(5.1);
    EXPECT_FALSE(mill->isBoosted);
    EXPECT_NEAR(mill->desiredProductionLength, 2.0 / 1.2, 1e-5);
    EXPECT_EQ(mill->currentFactorySpeedLevel, 1);
}

// The HUD hub as factories read the machine booster (the hub itself comes later).
TEST_F(ProductionTest, AMachineUnlockedWhileTheBoosterRunsIsBoostedForTheTimeLeft) {
    // A machine opened during a paid booster must not run at normal speed, nor stay boosted past its end.
    ASSERT_TRUE(Open(MartText("Store2", Node("Machine", "Machine1"))));
    // The HUD hub with its booster controller, whose machine badge has 12 s left.
    GameObject* hudObj = engine->CreateObject("CanvasManager");
    auto* hud = hudObj->AddComponent<CanvasManager>();
    GameObject* boostersObj = engine->CreateObject("Boosters", hudObj);
    auto* boosters = boostersObj->AddComponent<BoosterAdsController>();
    auto* badge = engine->CreateObject("MachineBadge", boostersObj)->AddComponent<BoosterTimerController>();
    boosters->boosterMachineInstance = Handle<BoosterTimerController>(badge);
    hud->boosterAdsIntance = Handle<GameObject>(boostersObj);
    GameManager::instance->canvasManagerInstance = Handle<CanvasManager>(hud);
    badge->StartTimer(12);
    ASSERT_FLOAT_EQ(hud->GetMachineBoosterTimer(), 12);
    auto* mill = Get<FactoryInputProduceController>("Machine");
    ASSERT_NE(mill, nullptr);
    Unlock(*mill);
    EXPECT_TRUE(mill->isBoosted);
    EXPECT_FLOAT_EQ(mill->boostedSpeed, 2);
    EXPECT_NEAR(mill->desiredProductionLength, 1.0, 1e-5);
    StepSeconds(11.9);
    EXPECT_TRUE(mill->isBoosted);
    StepSeconds(0.2);
    EXPECT_FALSE(mill->isBoosted);
    EXPECT_NEAR(mill->desiredProductionLength, 2.0, 1e-5);
}

TEST_F(ProductionTest, APlotIgnoresTheMachineBooster) {
    // Boosting plots would speed up what the booster does not sell.
    ASSERT_TRUE(Open(MartText("Store2", Node("Plot", "Plot"))));
    auto* plot = Get<FactoryAutoProduceController>("Plot");
    ASSERT_NE(plot, nullptr);
    Unlock(*plot);
    plot->speedAnim = 2;
    Pm().SpeedUpAllFactoryBy(2, 60);
    EXPECT_FALSE(plot->isBoosted);
    EXPECT_FLOAT_EQ(plot->desiredProductionLength, 3);
}

// ---------------------------------------------------------------- Prices

struct PriceCase {
    const char* name;
    int base;
    std::vector<int> stack;  // levels 0, 1, 2
    std::vector<int> speed;  // levels 0 to 4
};

class PriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceTest, EveryLevelCostsTheExactCeilingOfTheBaseTimesItsFactorThenTheSentinel) {
    // Prices in floats come out a unit high (5 x 1.6 is 8.0000001 in floats, so 9): they must be exact.
    const PriceCase& c = GetParam();
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(FactoryController::StackUpgradePriceFor(c.base, level), c.stack[static_cast<size_t>(level)]) << "stack " << level;
    for (int level = 0; level < 5; ++level)
        EXPECT_EQ(FactoryController::SpeedUpgradePriceFor(c.base, level), c.speed[static_cast<size_t>(level)]) << "speed " << level;
}

constexpr int S = FactoryController::kNoUpgradeLeft;
INSTANTIATE_TEST_SUITE_P(
    Bases, PriceTest,
    ::testing::Values(PriceCase{"One", 1, {2, 3, S}, {2, 3, 3, 3, S}},
                      PriceCase{"Five", 5, {8, 11, S}, {9, 11, 12, 15, S}},
                      PriceCase{"Hundred", 100, {160, 220, S}, {180, 210, 240, 300, S}},
                      PriceCase{"TwoFifty", 250, {400, 550, S}, {450, 525, 600, 750, S}},
                      PriceCase{"Odd", 333, {533, 733, S}, {600, 700, 800, 999, S}},
                      PriceCase{"Large", 123457, {197532, 271606, S}, {222223, 259260, 296297, 370371, S}}),
    [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

TEST_F(ProductionTest, TheUnlockPriceIsTheBaseOfTheMachinesPricesAndTheStackEndsAtEight) {
    // A machine priced from the wrong base, or upgradable past its last level, is the fault.
    FactoryInputProduceController* mill = OpenMachine("Machine1");
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(mill->factoryPriceForUpgrade, 100);  // from the unlock mat
    EXPECT_EQ(mill->GetFactoryStackUpgradePrice(), 160);
    mill->UpgradeFactory();
    EXPECT_EQ(mill->currentInputAndOutputLimit, 6);
    mill->UpgradeFactory();
    EXPECT_EQ(mill->currentInputAndOutputLimit, 8);
    EXPECT_EQ(mill->InputMat(0)->objectTypeReq, 8);
    EXPECT_EQ(mill->GetFactoryStackUpgradePrice(), FactoryController::kNoUpgradeLeft);
    for (int i = 0; i < 4; ++i) mill->UpgradeSpeedFactory();
    EXPECT_FLOAT_EQ(mill->FactoryProductionSpeedUpgrade, 1.8f);
    EXPECT_EQ(mill->GetFactorySpeedUpgradePrice(), FactoryController::kNoUpgradeLeft);
}

// ---------------------------------------------------------------- Plots

TEST_F(ProductionTest, APlotRefillsOneGoodAtATimeOnItsTimerAndIsFullAfterARestart) {
    // A plot that regrows several at once, or starts a new mart day half empty, breaks the first mart.
    const std::string text = MartText("Store2", Node("Plot", "Plot"));
    ASSERT_TRUE(Open(text));
    auto* plot = Get<FactoryAutoProduceController>("Plot");
    ASSERT_NE(plot, nullptr);
    Unlock(*plot);
    ASSERT_TRUE(StepUntil([&] { return OutputOnMat(*plot) == 6; }, 6 * 3.5 + 1));
    EXPECT_FALSE(plot->isInProduction);

    MatOutputController& out = *plot->GetMatOutput();
    for (int i = 0; i < 3; ++i) ASSERT_NE(Take(out), nullptr);
    EXPECT_TRUE(plot->isInProduction);  // one good grows, not three
    const double start = Now();
    ASSERT_TRUE(StepUntil([&] { return OutputOnMat(*plot) == 4; }, 5));
    EXPECT_NEAR(Now() - start, 3.5, 0.05);  // 3 s to grow, 0.5 s onto its place
    ASSERT_TRUE(StepUntil([&] { return OutputOnMat(*plot) == 5; }, 5));
    EXPECT_NEAR(Now() - start, 7.0, 0.05);  // the next began when the first landed
    Take(out);
    Take(out);
    Pm().SaveSceneGame();

    ASSERT_TRUE(Restart(text));
    plot = Get<FactoryAutoProduceController>("Plot");
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->isUnlocked);
    EXPECT_EQ(OutputOnMat(*plot), 6);
    EXPECT_EQ(plot->currentOutputAmount, 6);
    EXPECT_FALSE(plot->isInProduction);
}

TEST_F(ProductionTest, RestoredOutputIsCountedAsWhatFitsOnTheMat) {
    // A count above the goods shown sends workers to goods that are not there.
    FactoryInputProduceController* mill = OpenMachine("Machine1");
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(mill->StartProductionManually(5), 4);  // limit 4
    Pm().FactoryAmount(7, mill->factoryIndex);
    for (int i = 0; i < 4; ++i) Take(*mill->GetMatOutput());
    mill->CheckOnProductionOutputWhenStart();
    EXPECT_EQ(OutputOnMat(*mill), 4);
    EXPECT_EQ(mill->currentOutputAmount, 4);
}

// ---------------------------------------------------------------- Saving

TEST_F(ProductionTest, LevelsUnlocksAndOutputSurviveARestartExactly) {
    // Anything lost between the station file, the progress record and a restart is lost progress.
    const std::string text = MartText("Store2", Node("Mill", "Machine1", "", -8) + "," + Node("Oven", "Machine2", "", 0) + "," +
                                                    Node("Pen", "Pen", "", 8) + "," + Node("Pond", "Pond", "", 16));
    ASSERT_TRUE(Open(text));
    auto* mill = Get<FactoryInputProduceController>("Mill");
    auto* pen = Get<FactoryInputProduceController>("Pen");
    auto* pond = Get<FactoryInputProduceController>("Pond");
    ASSERT_TRUE(mill && pen && pond);
    Unlock(*mill, 40);
    Unlock(*pen, 60);
    Unlock(*pond, 80);
    StepSeconds(0.5);
    mill->UpgradeFactory();
    mill->UpgradeSpeedFactory();
    mill->UpgradeSpeedFactory();
    pen->UpgradeSpeedFactory();
    Deliver(*mill->InputMat(0), MyObjectType::Wheat, 3);
    Deliver(*pond->InputMat(0), MyObjectType::Seaweed, 2);
    ASSERT_TRUE(StepUntil([&] { return OutputOnMat(*mill) == 3 && OutputOnMat(*pond) == 2; }, 20));
    Pm().SaveGame();       // the autosave: the output amounts into the progress record
    Pm().SaveSceneGame();  // the station file

    ASSERT_TRUE(Restart(text));
    mill = Get<FactoryInputProduceController>("Mill");
    pen = Get<FactoryInputProduceController>("Pen");
    pond = Get<FactoryInputProduceController>("Pond");
    auto* oven = Get<FactoryInputProduceController>("Oven");
    ASSERT_TRUE(mill && pen && pond && oven);
    EXPECT_TRUE(mill->isUnlocked && mill->masterIsUnlocked);
    EXPECT_FALSE(oven->isUnlocked);
    EXPECT_FALSE(oven->GetMatOutput()->gameObject().ActiveSelf());  // locked: hidden
    EXPECT_EQ(mill->currentFactoryLevel, 1);
    EXPECT_EQ(mill->currentFactorySpeedLevel, 2);
    EXPECT_EQ(mill->currentInputAndOutputLimit, 6);
    EXPECT_NEAR(mill->desiredProductionLength, 2.0 / 1.4, 1e-5);
    EXPECT_EQ(pen->currentFactorySpeedLevel, 1);
    EXPECT_EQ(OutputOnMat(*mill), 3);
    EXPECT_EQ(mill->currentOutputAmount, 3);
    EXPECT_EQ(OutputOnMat(*pond), 2);
    EXPECT_EQ(mill->InputMat(0)->currentProgress, 0);  // goods on input mats are not kept
    EXPECT_TRUE(Pm().IsFactoryUnlocked(MyObjectType::FlourBag));
}

// ---------------------------------------------------------------- Bad station data

struct BadCase {
    const char* name;
    const char* tpl;
    const char* set;
    const char* expect;  // in the error line
};

class BadStationTest : public MartFloor, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadStationTest, IsReportedByNameAndLeftOutWhileTheMartLoads) {
    // One mistyped station must not stop the whole mart from loading, nor run with nonsense.
    const BadCase& c = GetParam();
    const std::string text = MartText("Store2", Node("Bad", c.tpl, c.set, 0) + "," + Node("Good", "Machine1", "", 10));
    ASSERT_TRUE(Open(text)) << (loadErrors.empty() ? "" : loadErrors.front());
    StepSeconds(0.1);
    EXPECT_EQ(Station("Bad"), nullptr);
    EXPECT_NE(Get<FactoryController>("Good"), nullptr);
    std::string all;
    for (const std::string& line : Log::ErrorLines()) all += line + "\n";
    EXPECT_NE(all.find("\"Bad\""), std::string::npos) << all;
    EXPECT_NE(all.find(c.expect), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadStationTest,
    ::testing::Values(
        BadCase{"UnknownOutputGood", "Machine1", R"("#FactoryInputProduceController.outputObjectTypeToProduce": "Bred")",
                "unknown good \"Bred\""},
        BadCase{"UnknownSecondInput", "Machine2", R"("#FactoryDualInputController.inputObjectType_2": "Eggs")",
                "inputObjectType_2 names the unknown good \"Eggs\""},
        BadCase{"NegativeCycle", "Machine1", R"("#FactoryInputProduceController.desiredProductionLength": -2)",
                "desiredProductionLength must be above 0"},
        BadCase{"ZeroPlotLimit", "Plot", R"("#FactoryAutoProduceController.currentInputAndOutputLimit": 0)",
                "currentInputAndOutputLimit must be above 0"},
        BadCase{"ZeroPenLimit", "Pen", R"("#FactoryInputProduceController.inputAndOutputLimitList": [4, 0, 8])",
                "three limits above 0"},
        BadCase{"UnknownShelfGood", "Shelf", R"("#ShelfController.shelfObjectType": "Tomatoe")", "unknown good \"Tomatoe\""}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
