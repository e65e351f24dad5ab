// The harvester: its truck's cycle, the load it brings by level, the drop-off onto the output mat one good
// at a time with the rest waiting on the truck mat, and what a restart brings back.

#include <gtest/gtest.h>

#include <string>

#include "game/stations/FactoryAutoHarvester.h"
#include "game/stations/MatTruckOuput.h"
#include "tests/stations/MartFixture.h"

using namespace martfixture;

namespace {

std::string HarvesterNode(const std::string& set = "") {
    std::string node = R"({"name": "Harvester_Wheat", "template": "Harvester", "pos": [0, 0, 0], "set": {
        "#FactoryAutoHarvester.desiredProductionLength": 8)";
    if (!set.empty()) node += ", " + set;
    return node + "}}";
}

class HarvesterTest : public MartFloor {
protected:
    FactoryAutoHarvester* OpenHarvester(const std::string& set = "") {
        text_ = MartText("Store2", HarvesterNode(set));
        EXPECT_TRUE(Open(text_));
        return Get<FactoryAutoHarvester>("Harvester_Wheat");
    }
    static int OnTruck(FactoryAutoHarvester& h) { return h.matTruckOutputInstance->GetOutputAmount(); }
    static int OnOutput(FactoryAutoHarvester& h) { return h.GetMatOutput()->GetOutputAmount(); }
    std::string text_;
};

TEST_F(HarvesterTest, ACycleBringsEightGoodsFourFitTheOutputAndFourWaitUntilTaken) {
    // Guards against a load dropped onto a full output mat, lost, or never resumed after a pick-up.
    FactoryAutoHarvester* h = OpenHarvester();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->matTruckOutputInstance->gameObject().ActiveSelf()) << "locked: the mats are hidden";
    const double start = Now();
    Unlock(*h);
    EXPECT_EQ(h->currentInputAndOutputLimit, 4);
    EXPECT_EQ(h->currentTruckOutputLimit, 8);
    // The first second after unlocking, then the truck leaves: 0.5 s wait and a 2 s drive.
    ASSERT_TRUE(StepUntil([&] { return h->IsTruckAway(); }, 2));
    EXPECT_NEAR(Now() - start, 1.0, 0.05);
    ASSERT_TRUE(StepUntil([&] { return OnTruck(*h) == 8; }, 5));
    EXPECT_NEAR(Now() - start, 3.5, 0.05);
    EXPECT_EQ(OnOutput(*h), 0);
    // The trip timer runs from the unlock: back at 8 s, home 2.5 s later, then one good every 0.2 s.
    ASSERT_TRUE(StepUntil([&] { return OnOutput(*h) == 1; }, 10));
    EXPECT_NEAR(Now() - start, 10.7, 0.05);
    ASSERT_TRUE(StepUntil([&] { return OnOutput(*h) == 4; }, 2));
    EXPECT_NEAR(Now() - start, 11.3, 0.05);
    StepSeconds(3);
    EXPECT_EQ(OnOutput(*h), 4);
    EXPECT_EQ(OnTruck(*h), 4);
    EXPECT_EQ(h->currentOutputAmount, 4);
    EXPECT_FALSE(h->IsTruckAway()) << "the truck waits while its load is not all dropped";
    // A good taken: the next one comes down from the truck.
    ASSERT_NE(Take(*h->GetMatOutput()), nullptr);
    EXPECT_EQ(h->currentOutputAmount, 3);
    StepSeconds(0.25);
    EXPECT_EQ(OnOutput(*h), 4);
    EXPECT_EQ(OnTruck(*h), 3);
}

struct LevelCase {
    int level;
    int output;
    int load;
};

class HarvesterLevelTest : public HarvesterTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(HarvesterLevelTest, EachStackLevelBringsItsLoadAndKeepsItsOutputLimit) {
    // Guards against the wrong load or limit for a level: 8/4, 10/6, 12/8, and a level past the last.
    const LevelCase c = GetParam();
    FactoryAutoHarvester* h = OpenHarvester();
    ASSERT_NE(h, nullptr);
    h->currentFactoryLevel = c.level;  // as its record brings it
    h->UpdateInputAndOutputUI(false);
    Unlock(*h);
    EXPECT_EQ(h->currentTruckOutputLimit, c.load);
    EXPECT_EQ(h->currentInputAndOutputLimit, c.output);
    ASSERT_TRUE(StepUntil([&] { return OnOutput(*h) == c.output; }, 15));
    StepSeconds(2);
    EXPECT_EQ(OnOutput(*h), c.output);
    EXPECT_EQ(OnTruck(*h), c.load - c.output);
}

INSTANTIATE_TEST_SUITE_P(Levels, HarvesterLevelTest,
                         testing::Values(LevelCase{0, 4, 8}, LevelCase{1, 6, 10}, LevelCase{2, 8, 12}, LevelCase{5, 8, 12}),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(HarvesterTest, TheMachineBoosterHalvesTheTrip) {
    // Guards against a booster that leaves the harvester's cycle alone.
    FactoryAutoHarvester* h = OpenHarvester();
    ASSERT_NE(h, nullptr);
    Unlock(*h);
    h->SpeedUpFactoryBy(2, 100);
    EXPECT_FLOAT_EQ(h->desiredProductionLength, 4);
    const double start = Now();
    ASSERT_TRUE(StepUntil([&] { return OnOutput(*h) == 1; }, 10));
    EXPECT_NEAR(Now() - start, 6.7, 0.05);  // back at 4 s, home 2.5 s later, the first drop 0.2 s after
}

TEST_F(HarvesterTest, AfterARestartTheOutputIsBackAndTheTruckLeavesAtOnce) {
    // Guards against a restart losing the goods on the output mat or keeping the truck at home.
    FactoryAutoHarvester* h = OpenHarvester();
    ASSERT_NE(h, nullptr);
    Unlock(*h);
    ASSERT_TRUE(StepUntil([&] { return OnOutput(*h) == 4; }, 15));
    Pm().SaveGame();
    Pm().SaveSceneGame();
    ASSERT_TRUE(Restart(text_));
    h = Get<FactoryAutoHarvester>("Harvester_Wheat");
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isUnlocked);
    EXPECT_EQ(OnOutput(*h), 4);
    EXPECT_EQ(h->currentOutputAmount, 4);
    EXPECT_EQ(OnTruck(*h), 0) << "the load on the truck is not kept";
    StepSeconds(0.1);
    EXPECT_TRUE(h->IsTruckAway());
}

}  // namespace
