// The customer director: which branch gives a demand at each position and share, what the generator may
// put in a demand, how paid demands move the cursor and the open counts, and the two visitor clocks.

#include <algorithm>
#include <set>

#include "tests/people/CharacterTest.h"
#include "tests/people/CustomerMart.h"

namespace {

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        SaveStore::Open(env.Data());
        Random::Seed(11);
        cm = std::make_unique<CustomerMart>(engine);
        // Entry 0 sells a good no factory makes yet (unachievable); the others are always achievable.
        cm->AddScriptedDemand({MyObjectType::Bread}, {1});
        cm->AddScriptedDemand({MyObjectType::Tomato}, {2});
        cm->AddScriptedDemand({MyObjectType::Egg}, {3});
        cm->AddScriptedDemand({MyObjectType::Tomato, MyObjectType::Egg}, {1, 1});
        cm->AddSpawnPoint({0, 0, 20});
        cm->AddExitPoint({0, 0, -20});
        cm->director->basicDemandUpToIndex = 2;
        cm->director->startProceduralFromIndex = 10;
        cm->Open();
    }
    void TearDown() override {
        cm.reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }
    CustomerDemand& Fresh() { return *engine.CreateObject("Asked")->AddComponent<CustomerDemand>(); }
    CustomerManager& D() { return *cm->director; }
    // The scripted entry whose lists the demand took, or -1.
    int EntryOf(const CustomerDemand& d) {
        for (size_t i = 0; i < D().customerDemands.size(); ++i)
            if (D().customerDemands[i]->objectTypeList == d.objectTypeList &&
                D().customerDemands[i]->objectTypeReqList == d.objectTypeReqList)
                return static_cast<int>(i);
        return -1;
    }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<CustomerMart> cm;
};

// ---------------------------------------------------------------- Branches

enum class Branch { Scripted, Help, Generated };

struct BranchCase {
    const char* name;
    int position;
    int unachievable;
    int customers;
    Branch expected;
};

class DirectorBranchTest : public DirectorTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(DirectorBranchTest, ThePositionAndTheUnachievableShareChooseTheBranch) {
    // Guards against off-by-one branch bounds and a share worked out in whole numbers (or a division by no
    // customers) that would hand help demands out at the wrong time.
    const BranchCase& c = GetParam();
    // Something on offer, so that a generated demand is told apart from a copied scripted one.
    cm->mart.pm->workerShelfObjectDemandAvailableList = {MyObjectType::Corn, MyObjectType::Milk};
    D().currentDemandIndex = c.position;
    D().temporaryDemandIndex = 1;
    D().numberOfCustomersWithDemandUnachieable = c.unachievable;
    D().currentNumberOfCustomers = c.customers;
    CustomerDemand& d = Fresh();
    D().SetNextCustomerDemand(d);
    switch (c.expected) {
        case Branch::Scripted:
            EXPECT_EQ(EntryOf(d), 1);  // the cursor's entry
            EXPECT_FALSE(d.demandToHelpPlayers);
            EXPECT_EQ(D().temporaryDemandIndex, 2);
            break;
        case Branch::Help: {
            const int entry = EntryOf(d);
            EXPECT_TRUE(entry == 0 || entry == 1) << entry;  // drawn from [0, basicDemandUpToIndex)
            EXPECT_TRUE(d.demandToHelpPlayers);
            EXPECT_EQ(D().temporaryDemandIndex, entry + 1);
            break;
        }
        case Branch::Generated:
            EXPECT_EQ(EntryOf(d), -1);
            EXPECT_FALSE(d.demandToHelpPlayers);
            EXPECT_FALSE(d.demandUnachievable);
            for (MyObjectType t : d.objectTypeList) EXPECT_TRUE(t == MyObjectType::Corn || t == MyObjectType::Milk);
            EXPECT_EQ(D().temporaryDemandIndex, 1);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, DirectorBranchTest,
    ::testing::Values(BranchCase{"Position24AllUnachievableStaysScripted", 24, 10, 10, Branch::Scripted},
                      BranchCase{"Position25ShareAtLimitGivesHelp", 25, 7, 10, Branch::Help},
                      BranchCase{"Position25ShareJustUnderStaysScripted", 25, 69, 100, Branch::Scripted},
                      BranchCase{"Position25ShareOfSeventyHundredthsGivesHelp", 25, 70, 100, Branch::Help},
                      BranchCase{"Position56ShareAtLimitGivesHelp", 56, 7, 10, Branch::Help},
                      BranchCase{"Position56ShareUnderStaysScripted", 56, 6, 10, Branch::Scripted},
                      BranchCase{"Position57IsGenerated", 57, 0, 10, Branch::Generated},
                      BranchCase{"Position57IsGeneratedWhateverTheShare", 57, 10, 10, Branch::Generated},
                      BranchCase{"NoCustomerUnlockedGivesHelp", 30, 0, 0, Branch::Help}),
    [](const ::testing::TestParamInfo<BranchCase>& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, AnUnachievableEntryIsCountedAndACursorPastTheListRepeatsTheLastEntryUnmarked) {
    // Guards against the unachievable count missing a scripted entry the store cannot supply, and against a
    // cursor past the list reading beyond it or counting the repeated entry again.
    D().currentNumberOfCustomers = 5;
    D().temporaryDemandIndex = 0;
    D().numberOfCustomersWithDemandUnachieable = 0;  // the pool's preloaded customers took demands already
    CustomerDemand& first = Fresh();
    D().SetNextCustomerDemand(first);
    EXPECT_EQ(EntryOf(first), 0);
    EXPECT_TRUE(first.demandUnachievable);
    EXPECT_EQ(D().numberOfCustomersWithDemandUnachieable, 1);

    D().temporaryDemandIndex = 4;  // past the 4 entries, below startProceduralFromIndex
    for (int i = 0; i < 3; ++i) {
        CustomerDemand& again = Fresh();
        D().SetNextCustomerDemand(again);
        EXPECT_EQ(EntryOf(again), 3);
        EXPECT_FALSE(again.demandUnachievable);
        EXPECT_FALSE(again.demandToHelpPlayers);
    }
    EXPECT_EQ(D().temporaryDemandIndex, 4);
    EXPECT_EQ(D().numberOfCustomersWithDemandUnachieable, 1);

    // A random tail that would start past the list gives the last entry too, instead of an empty draw.
    D().startProceduralFromIndex = 9;
    D().temporaryDemandIndex = 12;
    CustomerDemand& tail = Fresh();
    D().SetNextCustomerDemand(tail);
    EXPECT_EQ(EntryOf(tail), 3);
}

// ---------------------------------------------------------------- The generator

struct GeneratorCase {
    const char* name;
    std::vector<MyObjectType> offered;
    // Kinds whose open count already stands at their quota.
    std::vector<MyObjectType> atQuota;
};

class GeneratorTest : public DirectorTest, public ::testing::WithParamInterface<GeneratorCase> {};

TEST_P(GeneratorTest, GeneratedDemandsKeepToTheKindsCountsAndQuotas) {
    // Guards against a generated demand with repeated kinds, more than five kinds, kinds not on offer or
    // over their quota, counts outside their range, and open counts that do not follow what was handed out.
    const GeneratorCase& c = GetParam();
    cm->mart.pm->workerShelfObjectDemandAvailableList = c.offered;
    D().currentDemandIndex = 60;
    const int n = static_cast<int>(c.offered.size());
    std::set<int> kindCounts;
    for (int seed = 0; seed < 400; ++seed) {
        Random::Seed(static_cast<uint64_t>(seed) + 100);
        std::fill(D().currentObjectTypeDemand.begin(), D().currentObjectTypeDemand.end(), 0);
        for (MyObjectType t : c.atQuota)
            D().currentObjectTypeDemand[static_cast<size_t>(t)] = D().currentObjectTypeDemandQuota[static_cast<size_t>(t)];
        const std::vector<int> openBefore = D().currentObjectTypeDemand;
        CustomerDemand& d = Fresh();
        D().SetNextCustomerDemand(d);
        const int k = d.EntryCount();
        ASSERT_EQ(d.objectTypeList.size(), d.objectTypeReqList.size());
        ASSERT_GE(k, 1);
        ASSERT_LE(k, std::min(n, 5));
        kindCounts.insert(k);
        std::set<MyObjectType> seen;
        for (int i = 0; i < k; ++i) {
            const MyObjectType t = d.objectTypeList[static_cast<size_t>(i)];
            EXPECT_TRUE(seen.insert(t).second) << "kind twice, seed " << seed;
            EXPECT_NE(std::find(c.offered.begin(), c.offered.end(), t), c.offered.end());
            const bool atQuota = std::find(c.atQuota.begin(), c.atQuota.end(), t) != c.atQuota.end();
            EXPECT_TRUE(!atQuota || t == c.offered.front()) << "a kind at its quota, seed " << seed;
            EXPECT_EQ(D().currentObjectTypeDemand[static_cast<size_t>(t)], openBefore[static_cast<size_t>(t)] + 1);
        }
        // The draw of k happens before the kinds at quota are struck off, so fewer kinds may come out.
        for (int i = 0; i < k; ++i) {
            const int count = d.objectTypeReqList[static_cast<size_t>(i)];
            EXPECT_GE(count, 1);
            EXPECT_LE(count, 3);
        }
        EXPECT_FALSE(d.demandUnachievable || d.demandToHelpPlayers);
    }
    if (c.atQuota.empty()) {
        for (int k = 1; k <= std::min(n, 5); ++k) EXPECT_TRUE(kindCounts.count(k)) << "k = " << k << " never drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offers, GeneratorTest,
    ::testing::Values(
        GeneratorCase{"ThreeOffered", {MyObjectType::Tomato, MyObjectType::Egg, MyObjectType::Corn}, {}},
        GeneratorCase{"SevenOffered",
                      {MyObjectType::Tomato, MyObjectType::Egg, MyObjectType::Corn, MyObjectType::Milk,
                       MyObjectType::Bread, MyObjectType::Carrot, MyObjectType::Fish},
                      {}},
        GeneratorCase{"KindsAtQuotaAreLeftOutButTheFirst",
                      {MyObjectType::Tomato, MyObjectType::Egg, MyObjectType::Corn, MyObjectType::Milk},
                      {MyObjectType::Tomato, MyObjectType::Corn}},
        GeneratorCase{"AllAtQuotaLeaveTheFirst", {MyObjectType::Tomato, MyObjectType::Egg},
                      {MyObjectType::Tomato, MyObjectType::Egg}}),
    [](const ::testing::TestParamInfo<GeneratorCase>& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, CountsFollowTheNumberOfKinds) {
    // Guards against the count range being chosen by the wrong number of kinds (1 to 3 for three or four).
    cm->mart.pm->workerShelfObjectDemandAvailableList = {MyObjectType::Tomato, MyObjectType::Egg, MyObjectType::Corn,
                                                         MyObjectType::Milk, MyObjectType::Bread, MyObjectType::Carrot};
    D().currentDemandIndex = 60;
    std::map<int, int> highest;
    for (int seed = 0; seed < 600; ++seed) {
        Random::Seed(static_cast<uint64_t>(seed) + 7000);
        std::fill(D().currentObjectTypeDemand.begin(), D().currentObjectTypeDemand.end(), 0);
        CustomerDemand& d = Fresh();
        D().SetProceduralDemand(d);
        for (int c : d.objectTypeReqList) highest[d.EntryCount()] = std::max(highest[d.EntryCount()], c);
    }
    EXPECT_EQ(highest[1], 2);
    EXPECT_EQ(highest[2], 2);
    EXPECT_EQ(highest[3], 3);
    EXPECT_EQ(highest[4], 3);
    EXPECT_EQ(highest[5], 2);
}

// ---------------------------------------------------------------- Paid demands

TEST_F(DirectorTest, APaidDemandMovesTheCursorOrRewindsItAndNeverDrivesOpenCountsNegative) {
    // Guards against the unachievable count being tested before it is lowered, and against scripted
    // demands pushing the open counts below zero, which would loosen the quotas of generated demands.
    D().currentNumberOfCustomers = 10;
    D().currentDemandIndex = 30;
    D().temporaryDemandIndex = 40;
    D().numberOfCustomersWithDemandUnachieable = 7;  // 0.7 before, 0.6 after the payment
    CustomerDemand& unachievable = Fresh();
    unachievable.objectTypeList = {MyObjectType::Bread};
    unachievable.objectTypeReqList = {2};
    unachievable.demandUnachievable = true;
    D().CompletedDemand(unachievable);
    EXPECT_EQ(D().numberOfCustomersWithDemandUnachieable, 6);
    EXPECT_EQ(D().temporaryDemandIndex, 30);  // rewound
    EXPECT_EQ(D().currentDemandIndex, 30);
    EXPECT_EQ(D().currentObjectTypeDemand[static_cast<size_t>(MyObjectType::Bread)], 0);
    EXPECT_EQ(cm->catalogue->GetNumberOfObjectSold(MyObjectType::Bread), 2);

    D().numberOfCustomersWithDemandUnachieable = 8;
    D().temporaryDemandIndex = 41;
    CustomerDemand& help = Fresh();
    help.objectTypeList = {MyObjectType::Tomato};
    help.objectTypeReqList = {1};
    help.demandToHelpPlayers = true;
    D().CompletedDemand(help);
    EXPECT_EQ(D().temporaryDemandIndex, 41);  // 0.8 is not under 0.7: no rewind
    EXPECT_EQ(D().currentDemandIndex, 30);

    CustomerDemand& plain = Fresh();
    plain.objectTypeList = {MyObjectType::Egg};
    plain.objectTypeReqList = {1};
    D().currentObjectTypeDemand[static_cast<size_t>(MyObjectType::Egg)] = 1;
    D().CompletedDemand(plain);
    D().CompletedDemand(plain);
    EXPECT_EQ(D().currentDemandIndex, 32);
    EXPECT_EQ(D().currentObjectTypeDemand[static_cast<size_t>(MyObjectType::Egg)], 0);
}

// ---------------------------------------------------------------- Exits, booster

TEST_F(DirectorTest, TheNearestExitWinsAndTheEarlierOnATie) {
    // Guards against leaving customers walking to a farther exit, or a tie going to the later point.
    cm->AddExitPoint({10, 0, 0});
    cm->AddExitPoint({-10, 0, 0});
    EXPECT_EQ(D().GetExitPoint({0, 0, 0})->Position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(D().GetExitPoint({-8, 0, 0})->Position(), (Vec3{-10, 0, 0}));
    EXPECT_EQ(D().GetExitPoint({0, 0, -19})->Position(), (Vec3{0, 0, -20}));
    D().exitPointList.clear();
    EXPECT_EQ(D().GetExitPoint({0, 0, 0}), nullptr);
}

TEST_F(DirectorTest, BoostedCustomersComeOnlyWhileTheBoosterRuns) {
    // Guards against boosted customers being replaced after the booster ended, or a second booster
    // spawning a second wave instead of only moving the end.
    EXPECT_EQ(D().SpawnNewCustomer(CustomerType::AdBoosted), nullptr);
    D().SpawnBoostedCustomers(3, 10);
    int boosted = 0;
    for (CustomerAgentController* c : cm->ActiveCustomers()) boosted += c->customerType == CustomerType::AdBoosted;
    EXPECT_EQ(boosted, 3);
    cm->mart.StepSeconds(5);
    D().SpawnBoostedCustomers(3, 10);  // moves the end to 15 s from the start
    boosted = 0;
    for (CustomerAgentController* c : cm->ActiveCustomers()) boosted += c->customerType == CustomerType::AdBoosted;
    EXPECT_EQ(boosted, 3);
    cm->mart.StepSeconds(9);
    EXPECT_TRUE(D().allowBoostedCustomer);
    EXPECT_NE(D().SpawnNewCustomer(CustomerType::AdBoosted), nullptr);
    cm->mart.StepSeconds(2);
    EXPECT_FALSE(D().allowBoostedCustomer);
    EXPECT_EQ(D().SpawnNewCustomer(CustomerType::AdBoosted), nullptr);
    EXPECT_NE(D().SpawnNewCustomer(CustomerType::Normal), nullptr);
}

// ---------------------------------------------------------------- Visitor clocks

struct ThiefCase {
    const char* name;
    int cashOnDesk;
    bool playerInSphere;
    bool expectThief;
};

class ThiefClockTest : public DirectorTest, public ::testing::WithParamInterface<ThiefCase> {};

TEST_P(ThiefClockTest, AThiefComesAfterTenMinutesOnlyForADeskWithMoreThanTenCashAndNoPlayerNear) {
    // Guards against thieves coming for a desk of exactly 10 cash, for a desk the player guards, or before
    // the clock has run its 600 s.
    const ThiefCase& c = GetParam();
    CashierController* desk = cm->desks.empty() ? nullptr : cm->desks.front();
    ASSERT_EQ(desk, nullptr);  // the desk is added by the case below, after Open
    GameObject* thiefTemplate = cm->mart.Add("ThiefTemplate");
    thiefTemplate->SetActive(false);
    D().thiefPrefab = Handle<GameObject>(thiefTemplate);
    GameObject* deskObj = cm->mart.Add("LoneDesk");
    deskObj->SetActive(false);
    desk = deskObj->AddComponent<CashierController>();
    deskObj->SetActive(true);
    desk->cashAmountOnDesk = c.cashOnDesk;
    desk->isPlayerAroundTheSphereCollider = c.playerInSphere;
    D().cashierList = {Handle<CashierController>(desk)};
    D().thiefProbabilty = -1;  // every draw passes
    D().IncreaseTheNumberOfThief();
    cm->mart.StepSeconds(599);
    EXPECT_EQ(D().currentThiefSpawnedOnGame, 0);
    cm->mart.StepSeconds(2);
    EXPECT_EQ(D().currentThiefSpawnedOnGame, c.expectThief ? 1 : 0);
    EXPECT_EQ(D().GetThief() != nullptr, c.expectThief);
    EXPECT_EQ(D().currentNumberOfThiefAppeared, c.expectThief ? 1 : 0);
    if (!c.expectThief) {
        // Without a qualifying desk the clock is not reset: a desk that qualifies later gets one at once.
        EXPECT_GE(D().currentThiefSpawnTimer, 600);
        desk->cashAmountOnDesk = 11;
        desk->isPlayerAroundTheSphereCollider = false;
        cm->mart.StepFrames(2);
        EXPECT_EQ(D().currentThiefSpawnedOnGame, 1);
    } else {
        D().ThiefExits(true);
        EXPECT_EQ(D().currentThiefSpawnedOnGame, 0);
        D().ThiefExits(false);  // reported twice: still no room for two thieves
        EXPECT_EQ(D().currentThiefSpawnedOnGame, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Desks, ThiefClockTest,
                         ::testing::Values(ThiefCase{"ElevenCash", 11, false, true},
                                           ThiefCase{"ExactlyTenCash", 10, false, false},
                                           ThiefCase{"PlayerInTheSphere", 50, true, false}),
                         [](const ::testing::TestParamInfo<ThiefCase>& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, TheCarClockRunsOnlyWhileOrdersAreUnlockedAndNoCarIsThere) {
    // Guards against order cars arriving before orders are unlocked, while one is still there, or while a
    // thief is in the store.
    GameObject* carTemplate = cm->mart.Add("CarTemplate");
    carTemplate->SetActive(false);
    D().carAgentPrefab = Handle<GameObject>(carTemplate);
    GameObject* point = cm->mart.Add("CarPoint");
    point->transform.SetPosition({30, 0, 0});
    D().carPoint = Handle<GameObject>(point);
    EXPECT_GE(D().carSpawnTimer, 90);
    EXPECT_LE(D().carSpawnTimer, 180);
    D().carSpawnTimer = 100;
    cm->mart.StepSeconds(150);
    EXPECT_EQ(D().currentCarSpawnedOnGame, 0);  // locked

    D().IncreasePhoneOrder();
    cm->mart.StepSeconds(99);
    EXPECT_EQ(D().currentCarSpawnedOnGame, 0);
    cm->mart.StepSeconds(2);
    ASSERT_EQ(D().currentCarSpawnedOnGame, 1);
    ASSERT_NE(D().carAgentInstance.Get(), nullptr);
    EXPECT_EQ(D().carAgentInstance->transform.Position(), (Vec3{30, 0, 0}));
    cm->mart.StepSeconds(150);
    EXPECT_EQ(D().currentCarSpawnTimer, 0);  // stands still while the car is there

    D().CompleteCarOrder();
    D().currentThiefSpawnedOnGame = 1;
    cm->mart.StepSeconds(101);
    EXPECT_EQ(D().currentCarSpawnedOnGame, 0);  // the try was refused and the clock starts again
    EXPECT_LT(D().currentCarSpawnTimer, 100);
}

}  // namespace
