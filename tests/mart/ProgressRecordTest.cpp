// The progress record and station registry: a station numbered wrongly reads another station's saved
// amount, a counter raised under the wrong kind reports and unlocks the wrong things, a demand list with a
// good nobody sells sends customers for nothing, and the extra-cash base must never fall or round wrongly.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/mart/GameSingleton.h"
#include "game/mart/ProgressManager.h"
#include "platform/services/Analytics.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/services/PublisherSdk.h"
#include "platform/storage/SaveStore.h"
#include "tests/mart/AppTestEnv.h"
#include "tests/mart/ProgressTestDoubles.h"

namespace {

// Builds a small mart in code, opens it and checks what its ProgressManager numbers, counts,
// reports and saves. Tests place and set up their stations first and call Open afterwards, because
// the numbering and the lists of unlocked stations are made while the mart opens. They then call
// the manager's registration methods or queries and read the outcome from the manager, the
// player's record and the HUD, or from the shared preferences, analytics, publisher and save
// stores. Two table-driven suites cover the counter raised for each good and the extra-cash sum.
class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // Opened on the test's own data directory before the mart is built, so that whatever the
        // mart loads or saves goes there.
        SaveStore::Open(env.Data());
        mart = std::make_unique<PmMartScene>(engine, "Store1", 1);
        player = mart->AddPlayer();
        hud = mart->AddHud();
        camera = mart->AddCamera();
    }
    void TearDown() override {
        // The instance handle is shared between tests, so it must not go on naming this test's
        // manager.
        GameManager::instance.Reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }
    // Creation now, start steps at the next frame.
    void Open() {
        mart->Open();
        engine.Step();
    }
    // Good and kind are set independently of each other, which lets a test pair a good with an
    // unusual kind of factory.
    FactoryController* Factory(const std::string& name, MyObjectType good, FactoryType kind, bool unlocked = false) {
        auto* f = mart->AddFactory(name);
        f->outputObjectTypeToProduce = good;
        f->factoryType = kind;
        f->isUnlocked = unlocked;
        return f;
    }
    ShelfController* Shelf(const std::string& name, MyObjectType good, bool unlocked = false) {
        auto* s = mart->AddShelf(name);
        s->shelfObjectType = good;
        s->isUnlocked = unlocked;
        return s;
    }
    // A worker of that kind, not hired (it switches itself off when created).
    PlayerWorkerAgentController* Worker(const std::string& name, WorkerType type) {
        // Shelf workers use the base class that the chef and farm controllers derive from. A
        // search for the base class therefore finds all three, which is why the manager has to
        // sort chefs and farmers out of its shelf list.
        PlayerWorkerAgentController* w = type == WorkerType::Chef     ? mart->AddStation<PlayerWorkerChefController>(name)
                                         : type == WorkerType::Farmer ? mart->AddStation<PlayerWorkerFarmController>(name)
                                                                      : mart->AddStation<PlayerWorkerAgentController>(name);
        w->gameObject().AddComponent<NavMeshAgent>();
        return w;
    }
    // The price goes into objectTypeReq. Unlocked and completed are separate flags: an unlocked
    // mat that is not completed is open and waiting to be paid.
    PmMat* Mat(const std::string& name, int price, bool unlocked, bool completed = false) {
        auto* m = mart->AddStation<PmMat>(name);
        m->objectTypeReq = price;
        m->isUnlocked = unlocked;
        m->isCompletedAndShouldBeTurnedOff = completed;
        return m;
    }
    // "category level" of every progression-complete event sent.
    std::vector<std::string> Completed() const {
        std::vector<std::string> out;
        // Other events and other progression states are skipped, and value() returns an empty text
        // for an event without the field instead of throwing. Tests compare the whole list, so an
        // extra or repeated event fails them too.
        for (const auto& e : Analytics::Instance().Events())
            if (e.value("event", "") == "progression" && e.value("status", "") == "complete")
                out.push_back(e["levels"][1].get<std::string>() + " " + e["levels"][2].get<std::string>());
        return out;
    }
    bool RatingPrompted() const {
        for (const auto& r : PublisherSdk::Instance().Records())
            if (r.value("event", "") == "ratingPromptShown") return true;
        return false;
    }
    ProgressManager& pm() { return *mart->pm; }

    // Members are destroyed in reverse order: the mart goes before the engine it refers to, and
    // the environment goes last.
    AppTestEnv env;
    Engine engine;
    std::unique_ptr<PmMartScene> mart;
    PlayerHumanController* player = nullptr;
    CanvasManager* hud = nullptr;

    bool DailySpinShown() const { return hud->dailySpinObj->ActiveSelf(); }
    bool RollingOfferShown() const { return hud->rollingOfferObj->ActiveSelf(); }
    // True only if the button says it is badged and its marker is switched on, so the state and
    // the picture have to agree.
    bool UpgradeBadged() const { return hud->upgradeMenuButton->notifOn() && hud->upgradeMenuButton->notifTransform->ActiveSelf(); }
    CameraController* camera = nullptr;
};

// ---------------------------------------------------------------- Numbering

TEST_F(RecordTest, StationsAreNumberedByTheirPlaceUnderTheManagerInactiveOnesIncluded) {
    // The first desk hangs under this group and the second does not, so the numbering has to
    // search below the direct children as well.
    GameObject* group = mart->Add("Floor");
    Factory("Plant_1", MyObjectType::Wheat, FactoryType::Plant);
    ShelfController* s0 = Shelf("Shelf_1", MyObjectType::Wheat);
    auto* d0 = mart->AddStation<CashierController>("Desk_1", group);
    FactoryController* f1 = Factory("Machine_1", MyObjectType::Bread, FactoryType::Machine);
    f1->gameObject().SetActive(false);
    ShelfController* s1 = Shelf("Shelf_2", MyObjectType::Bread);
    s1->gameObject().SetActive(false);
    auto* d1 = mart->AddStation<CashierController>("Desk_2");
    Open();
    EXPECT_EQ(pm().factoryList.size(), 2u);
    EXPECT_EQ(f1->factoryIndex, 1);
    EXPECT_EQ(s0->shelfIndex, 0);
    EXPECT_EQ(s1->shelfIndex, 1);
    EXPECT_EQ(d0->cashierIndex, 0);
    EXPECT_EQ(d1->cashierIndex, 1);
    // Each amount list gets one entry per station, inactive ones included; otherwise a station's
    // number would point past the end of its list.
    EXPECT_EQ(pm().factoryOutputAmountList.size(), 2u);
    EXPECT_EQ(pm().shelfAmountList.size(), 2u);
    EXPECT_EQ(pm().cashierDeskAmountList.size(), 2u);
}

TEST_F(RecordTest, WorkersAreNumberedPerKindAndTheShelfListLosesChefsAndFarmers) {
    // The kinds are placed in mixed order so that the number within a kind differs from the place:
    // the second shelf worker is the third one placed but must get number 1.
    PlayerWorkerAgentController* shelver0 = Worker("Worker_Shelf_1", WorkerType::Shelf);
    PlayerWorkerAgentController* chef0 = Worker("Worker_Chef_1", WorkerType::Chef);
    PlayerWorkerAgentController* shelver1 = Worker("Worker_Shelf_2", WorkerType::Shelf);
    PlayerWorkerAgentController* farmer0 = Worker("Worker_Farmer_1", WorkerType::Farmer);
    PlayerWorkerAgentController* chef1 = Worker("Worker_Chef_2", WorkerType::Chef);
    chef1->gameObject().SetActive(false);  // placed switched off
    mart->AddStation<WorkerCashierController>("HiredCashier_1");
    Open();
    EXPECT_EQ(shelver0->workerIndex, 0);
    EXPECT_EQ(shelver1->workerIndex, 1);
    EXPECT_EQ(chef0->workerIndex, 0);
    EXPECT_EQ(chef1->workerIndex, 1);
    EXPECT_EQ(farmer0->workerIndex, 0);
    EXPECT_EQ(pm().workerShelfList.size(), 2u);
    EXPECT_EQ(pm().workerChefList.size(), 2u);
    EXPECT_EQ(pm().workerFarmerList.size(), 1u);
    EXPECT_EQ(pm().workerCashierList.size(), 1u);
    // Five workers were placed and one is switched off, 5 - 1 = 4; the hired cashier is not
    // counted here.
    EXPECT_EQ(pm().allWorkerList.size(), 4u);  // only those active at creation
    ASSERT_EQ(pm().workerChefList.size(), 2u);
    EXPECT_EQ(pm().workerChefList[0].Get(), chef0);
    EXPECT_EQ(pm().workerChefList[1].Get(), chef1);
}

TEST_F(RecordTest, AmountsReadZeroOutsideTheListsAndWritingThereExtendsThem) {
    Shelf("Shelf_1", MyObjectType::Wheat);
    Open();
    // The amount comes first, the station number second.
    pm().ShelfAmount(6, 0);
    EXPECT_EQ(pm().GetShelfAmount(0), 6);
    EXPECT_EQ(pm().GetShelfAmount(5), 0);
    EXPECT_EQ(pm().GetFactoryAmount(-1), 0);
    // No desk was placed, so the list starts empty; writing 12 at number 2 fills the places before
    // it with zeros.
    pm().CashierCashAmount(12, 2);
    EXPECT_EQ(pm().cashierDeskAmountList, (std::vector<int>{0, 0, 12}));
    // A negative amount must read back as 0.
    pm().FactoryAmount(-4, 0);
    EXPECT_EQ(pm().GetFactoryAmount(0), 0);
}

// ---------------------------------------------------------------- Registration

struct FactoryCase {
    const char* name;
    MyObjectType good;
    FactoryType kind;
    // A pointer to a member, so that each row can name the counter it expects and the test can
    // compare rows by counter.
    int ProgressManager::*counter;
    const char* event;
};

class FactoryRegistrationTest : public RecordTest, public ::testing::WithParamInterface<FactoryCase> {};

TEST_P(FactoryRegistrationTest, RaisesTheCounterOfItsGoodAndReportsIt) {
    const FactoryCase& c = GetParam();
    FactoryController* f = Factory("F", c.good, c.kind);
    Open();
    f->isUnlocked = true;
    pm().RegisterFactoryUnlock(*f);
    // The counter starts at zero in a new mart, so one registration gives exactly 1.
    EXPECT_EQ(pm().*c.counter, 1);
    EXPECT_EQ(Completed(), (std::vector<std::string>{c.event}));
    EXPECT_TRUE(pm().IsFactoryUnlocked(c.good));
    // The kind is told by the expected counter, not by the factory's own type, since the RedApple
    // row is a plant that counts as a machine.
    const bool machine = c.counter == &ProgressManager::currentNumberOfMachines;
    // Only a machine arms the reminders; plants and animals must leave them off.
    EXPECT_EQ(GameSingleton::ShouldSendNotification(), machine);
    EXPECT_EQ(pm().IsAnyMachineOrAnimalUnlocked(), machine || c.counter == &ProgressManager::currentNumberOfAnimals);
}

INSTANTIATE_TEST_SUITE_P(
    Goods, FactoryRegistrationTest,
    ::testing::Values(
        FactoryCase{"Wheat", MyObjectType::Wheat, FactoryType::Plant, &ProgressManager::currentNumberOfPlantWheat, "Number Of Plant Wheat 1"},
        FactoryCase{"Tomato", MyObjectType::Tomato, FactoryType::Plant, &ProgressManager::currentNumberOfPlantTomato, "Number Of Plant Tomato 1"},
        FactoryCase{"Coffee", MyObjectType::Coffee, FactoryType::Plant, &ProgressManager::currentNumberOfPlantCoffee, "Number Of Plant Coffee 1"},
        FactoryCase{"Carrot", MyObjectType::Carrot, FactoryType::Plant, &ProgressManager::currentNumberOfPlantCarrot, "Number Of Plant Carrot 1"},
        FactoryCase{"Apple", MyObjectType::AppleGreen, FactoryType::Plant, &ProgressManager::currentNumberOfPlantApple, "Number Of Plant Apple 1"},
        FactoryCase{"Rose", MyObjectType::FlowerRose, FactoryType::Plant, &ProgressManager::currentNumberOfPlantRose, "Number Of Plant Rose 1"},
        FactoryCase{"Tulip", MyObjectType::FlowerTulip, FactoryType::Plant, &ProgressManager::currentNumberOfPlantTulip, "Number Of Plant Tulip 1"},
        FactoryCase{"Daisy", MyObjectType::FlowerDaisy, FactoryType::Plant, &ProgressManager::currentNumberOfPlantDaisy, "Number Of Plant Daisy 1"},
        FactoryCase{"Egg", MyObjectType::Egg, FactoryType::Animal, &ProgressManager::currentNumberOfAnimals, "Number Of Animal 1"},
        FactoryCase{"Milk", MyObjectType::Milk, FactoryType::Animal, &ProgressManager::currentNumberOfAnimals, "Number Of Animal 1"},
        FactoryCase{"Bread", MyObjectType::Bread, FactoryType::Machine, &ProgressManager::currentNumberOfMachines, "Number Of Machine 1"},
        // A good outside the plant and animal rows counts as a machine, whatever the factory's own kind.
        FactoryCase{"RedApple", MyObjectType::AppleRed, FactoryType::Plant, &ProgressManager::currentNumberOfMachines, "Number Of Machine 1"}),
    [](const ::testing::TestParamInfo<FactoryCase>& info) { return std::string(info.param.name); });

TEST_F(RecordTest, TheBlenderSwitchesOnTheDailySpinAndAsksForARating) {
    // The blender is recognised by its good, tomato sauce, and not by the object's name.
    FactoryController* blender = Factory("Machine_Blender", MyObjectType::TomatoSauce, FactoryType::Machine);
    Open();
    EXPECT_FALSE(pm().HasUnlockedBlender());
    blender->isUnlocked = true;
    pm().RegisterFactoryUnlock(*blender);
    EXPECT_TRUE(pm().HasUnlockedBlender());
    EXPECT_TRUE(DailySpinShown());
    // The default passed in is the opposite of the expected value, here and for the menu flag
    // below, so a flag that was never written fails the check.
    EXPECT_TRUE(Prefs::Instance().GetFlag("ShouldShowDailySpin", false));
    EXPECT_TRUE(UpgradeBadged());
    EXPECT_TRUE(RatingPrompted());
    EXPECT_FALSE(Prefs::Instance().GetFlag("HasSeenFactoryUpgradeMenu", true));
}

TEST_F(RecordTest, AnAnimalPenClearsItsUpgradeMenuFlagAndAPlantNeither) {
    // Both flags start as seen, so a later false can only come from a registration.
    Prefs::Instance().SetFlag("HasSeenAnimalUpgradeMenu", true);
    Prefs::Instance().SetFlag("HasSeenFactoryUpgradeMenu", true);
    FactoryController* pen = Factory("Pen", MyObjectType::Egg, FactoryType::Animal);
    FactoryController* plot = Factory("Plant", MyObjectType::Wheat, FactoryType::Plant);
    Open();
    ASSERT_FALSE(UpgradeBadged());
    // The plant goes first: had it raised the badge, the pen's result below would prove nothing.
    pm().RegisterFactoryUnlock(*plot);
    EXPECT_FALSE(UpgradeBadged());
    EXPECT_FALSE(DailySpinShown());
    pm().RegisterFactoryUnlock(*pen);
    EXPECT_FALSE(Prefs::Instance().GetFlag("HasSeenAnimalUpgradeMenu", true));
    // The factory menu's flag stays as it was, because the pen clears only the animal menu's.
    EXPECT_TRUE(Prefs::Instance().GetFlag("HasSeenFactoryUpgradeMenu", false));
    EXPECT_TRUE(UpgradeBadged());
    EXPECT_FALSE(RatingPrompted());
}

TEST_F(RecordTest, AGoodIsDemandedOnceBothItsShelfAndItsFactoryAreUnlockedInEitherOrder) {
    ShelfController* wheatShelf = Shelf("Shelf_Wheat", MyObjectType::Wheat);
    FactoryController* wheatPlot = Factory("Plant_Wheat", MyObjectType::Wheat, FactoryType::Plant);
    FactoryController* breadMachine = Factory("Machine_Bread", MyObjectType::Bread, FactoryType::Machine);
    ShelfController* breadShelf = Shelf("Shelf_Bread", MyObjectType::Bread);
    Open();
    EXPECT_TRUE(pm().GetObjectDemandAvailableList().empty());

    // The flag is set and then registered, for shelf and factory alike. With just one half
    // unlocked the demand list must stay empty, or customers would ask for a good that cannot be
    // supplied.
    wheatShelf->isUnlocked = true;
    pm().RegisterShelfUnlock(*wheatShelf);  // before its plot
    EXPECT_TRUE(pm().GetObjectDemandAvailableList().empty());
    wheatPlot->isUnlocked = true;
    pm().RegisterFactoryUnlock(*wheatPlot);
    EXPECT_EQ(pm().GetObjectDemandAvailableList(), (std::vector<MyObjectType>{MyObjectType::Wheat}));

    breadMachine->isUnlocked = true;
    pm().RegisterFactoryUnlock(*breadMachine);  // before its shelf
    EXPECT_EQ(pm().GetObjectDemandAvailableList().size(), 1u);
    breadShelf->isUnlocked = true;
    pm().RegisterShelfUnlock(*breadShelf);
    // Bread follows wheat although its machine came before its shelf; the entry appears when the
    // second half is registered.
    EXPECT_EQ(pm().GetObjectDemandAvailableList(), (std::vector<MyObjectType>{MyObjectType::Wheat, MyObjectType::Bread}));
    pm().RegisterShelfUnlock(*breadShelf);  // again: no second entry
    EXPECT_EQ(pm().GetObjectDemandAvailableList().size(), 2u);
    // The counter rises with each call, also the repeated one: wheat once and bread twice make 3,
    // while the demand list holds only two goods.
    EXPECT_EQ(pm().currentNumberOfShelves, 3);
    // The first mart's wheat shelf switches the rolling offer on.
    EXPECT_TRUE(RollingOfferShown());
    EXPECT_TRUE(Prefs::Instance().GetFlag("ShouldShowRollingOffer", false));
}

TEST_F(RecordTest, AtStartTheListsAreRebuiltFromUnlockedStationsInGoodsOrder) {
    // Bread is placed before wheat, so a list in placing order would come out the other way round.
    // The egg shelf is open but its pen is locked, so egg counts as an unlocked shelf without
    // being in demand.
    Shelf("Shelf_Bread", MyObjectType::Bread, true);
    Factory("Machine_Bread", MyObjectType::Bread, FactoryType::Machine, true);
    Shelf("Shelf_Wheat", MyObjectType::Wheat, true);
    Factory("Plant_Wheat", MyObjectType::Wheat, FactoryType::Plant, true);
    Shelf("Shelf_Egg", MyObjectType::Egg, true);
    Factory("Pen_Egg", MyObjectType::Egg, FactoryType::Animal, false);
    Open();
    EXPECT_EQ(pm().workerShelfObjectDemandAvailableList, (std::vector<MyObjectType>{MyObjectType::Wheat, MyObjectType::Bread}));
    EXPECT_EQ(pm().factoryUnlockedList.size(), 2u);
    EXPECT_EQ(pm().shelfUnlockedList.size(), 3u);
    EXPECT_TRUE(pm().IsShelfUnlocked(MyObjectType::Egg));
    EXPECT_FALSE(pm().IsFactoryUnlocked(MyObjectType::Egg));
}

TEST_F(RecordTest, DesksAndWorkersRaiseTheirCountersReportAndSave) {
    Open();
    // Set after opening, so that the false read at the end comes from hiring a worker.
    Prefs::Instance().SetFlag("HasSeenWorkerUpgradeMenu", true);
    // Each hired shelf worker, chef and farmer badges the upgrade button again; a cashier does not.
    std::vector<bool> badged;
    // Notes the badge and then switches it off, so that each entry shows the effect of one call
    // and not what an earlier call left on.
    auto look = [&] {
        badged.push_back(UpgradeBadged());
        hud->upgradeMenuButton->TurnOffNotif();
    };
    pm().RegisterCashierUnlock();
    look();
    pm().IncreaseNumberOfWorkerShelf();
    look();
    pm().IncreaseNumberOfWorkerChef();
    look();
    pm().IncreaseNumberOfWorkerCashier();
    look();
    pm().IncreaseNumberOfWorkerFarmer();
    look();
    // The order is desk, shelf worker, chef, cashier, farmer.
    EXPECT_EQ(badged, (std::vector<bool>{false, true, true, false, true}));
    // All four kinds of worker share one running number in the reports, while the desk has its
    // own. Each kind still has its own saved counter, as the farmer's 1 below shows.
    EXPECT_EQ(Completed(), (std::vector<std::string>{"Number Of Cashier 1", "Number Of Worker 1", "Number Of Worker 2",
                                                     "Number Of Worker 3", "Number Of Worker 4"}));
    EXPECT_FALSE(Prefs::Instance().GetFlag("HasSeenWorkerUpgradeMenu", true));
    nlohmann::json saved;
    // Read back through the store with no explicit save in the test, so the registrations must
    // have saved by themselves.
    ASSERT_TRUE(SaveStore::Instance().LoadJson("PMStore1.es3", "ProgressManager", saved));
    EXPECT_EQ(saved["currentNumberOfCashiers"], 1);
    EXPECT_EQ(saved["currentNumberOfWorkerFarmer"], 1);
}

TEST_F(RecordTest, MatUnlockCarriesTheLevelBeforeTheIncreaseAndOverallLevelThePlayersCount) {
    Mat("Mat_A", 10, true);
    Mat("Mat_B", 20, false);
    // Starts at 4 so that the player's overall level cannot be mistaken for the mart's own level,
    // which starts at 0.
    player->Record().numberOfProgressedLevel = 4;
    Open();
    pm().NextLevelMatUnlock(1, 10);
    pm().NextLevel();
    pm().NextLevelMatUnlock(0, 20);
    // Events carry the level from before the step: the mats report 0 and 1 while the counter ends
    // at 2, and the overall level reports 4 while the record moves to 5.
    EXPECT_EQ(Completed(), (std::vector<std::string>{"MatUnlock 0", "OverallLevel 4", "MatUnlock 1"}));
    EXPECT_EQ(pm().currentMatUnlockLevel, 2);
    // The first argument of the latest call is kept, so 0 replaces the earlier 1.
    EXPECT_EQ(pm().lastMatActivateUnlockedIndex, 0);
    EXPECT_EQ(pm().currentLevel, 1);
    EXPECT_EQ(player->Record().numberOfProgressedLevel, 5);
}

TEST_F(RecordTest, ThePlayersFirstCheckCopiesTheLevelOnce) {
    Open();
    pm().PlayerCheckCopiedLevelProgress();
    // At level 0 there is nothing to copy, and the mark stays off so that a later check can still
    // do it.
    EXPECT_FALSE(pm().hasCopiedAcrossLevel);
    pm().currentLevel = 3;
    pm().PlayerCheckCopiedLevelProgress();
    EXPECT_TRUE(pm().hasCopiedAcrossLevel);
    // The mark has to reach the save file, or the level would be copied again after a restart.
    nlohmann::json saved;
    ASSERT_TRUE(SaveStore::Instance().LoadJson("PMStore1.es3", "ProgressManager", saved));
    EXPECT_EQ(saved["hasCopiedAcrossLevel"], true);
}

TEST_F(RecordTest, AMartThatAlreadyHasAMachineArmsTheRemindersAtItsStart) {
    nlohmann::json record{{"currentNumberOfMachines", 1}};
    // Written before the mart opens, so the manager finds the machine in its loaded record and no
    // factory has to be registered.
    ASSERT_TRUE(SaveStore::Instance().SaveJson("PMStore1.es3", "ProgressManager", record, SaveLocation::Storage));
    // Makes sure that the reminders are still off before opening; a leftover from another test
    // would make the last check pass by itself.
    EXPECT_FALSE(GameSingleton::ShouldSendNotification());
    Open();
    EXPECT_TRUE(GameSingleton::ShouldSendNotification());
}

// ---------------------------------------------------------------- Queries

TEST_F(RecordTest, QueriesWithoutTheirStationAnswerNothingInsteadOfFailing) {
    // The mart has no stations at all, so each query must return false or null, and ShowTrashBin
    // must neither switch the highlight camera on nor give it a target.
    Open();
    EXPECT_FALSE(pm().HasUnlockedWheatShelf());
    EXPECT_FALSE(pm().HasUnlockedBlender());
    EXPECT_FALSE(pm().IsShelfFull(MyObjectType::Wheat));
    EXPECT_EQ(pm().GetShelfFor(MyObjectType::Wheat), nullptr);
    EXPECT_EQ(pm().GetCashierTransform(), nullptr);
    pm().ShowTrashBin();
    EXPECT_FALSE(camera->highlightCam_1->gameObject().ActiveSelf());
    EXPECT_EQ(camera->highlightCam_1->Follow(), nullptr);
}

TEST_F(RecordTest, ShelfAndStationQueriesFindTheFirstInOrder) {
    ShelfController* first = Shelf("Shelf_Wheat_1", MyObjectType::Wheat, false);
    Shelf("Shelf_Wheat_2", MyObjectType::Wheat, true);
    auto* closed = mart->AddStation<CashierController>("Desk_Closed");
    closed->gameObject().SetActive(false);
    mart->AddStation<CashierController>("Desk_Open");
    mart->Add("Bin_Hidden")->AddComponent<TrashBinController>()->gameObject().SetActive(false);
    mart->Add("Bin_1")->AddComponent<TrashBinController>();
    Open();
    // Only the first shelf is filled, so IsShelfFull answers for that one and not for the unlocked
    // shelf after it.
    first->UpdateShelfAmountWith(first->shelfMaxAmount);  // stocked to the top, nobody waiting
    // The answer comes from the first shelf of that good alone; the second being unlocked does not
    // change it.
    EXPECT_FALSE(pm().HasUnlockedWheatShelf());  // the first wheat shelf is still locked
    EXPECT_TRUE(pm().IsShelfFull(MyObjectType::Wheat));
    EXPECT_EQ(pm().GetShelfFor(MyObjectType::Wheat)->gameObject().Name(), "Shelf_Wheat_1");
    ASSERT_NE(pm().GetCashierTransform(), nullptr);
    // The switched-off desk is passed over here, although it still takes a number and an entry in
    // the amount lists. The hidden bin is passed over in the same way below.
    EXPECT_EQ(pm().GetCashierTransform()->gameObject().Name(), "Desk_Open");
    pm().ShowTrashBin();
    ASSERT_NE(camera->highlightCam_1->Follow(), nullptr);
    EXPECT_EQ(camera->highlightCam_1->Follow()->gameObject().Name(), "Bin_1");
    EXPECT_TRUE(camera->highlightCam_1->gameObject().ActiveSelf());
}

TEST_F(RecordTest, FactoryRoutesFollowTheGoodsOrderThenTheFactoryList) {
    // None of the three factories is unlocked, yet all of them are expected below: routes are made
    // from what is placed, not from what is open.
    FactoryController* bread1 = Factory("Machine_Bread_1", MyObjectType::Bread, FactoryType::Machine);
    FactoryController* wheat = Factory("Plant_Wheat", MyObjectType::Wheat, FactoryType::Plant);
    FactoryController* bread2 = Factory("Pen_Bread", MyObjectType::Bread, FactoryType::Animal);
    Open();
    std::vector<Handle<FactoryController>> sources;
    // Wheat is asked for first and so comes first, though a bread machine was placed before it.
    // Within a good the placing order holds, and the factory's kind plays no part.
    pm().AssignFactorySourceListFor(sources, {MyObjectType::Wheat, MyObjectType::Bread});
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0].Get(), wheat);
    EXPECT_EQ(sources[1].Get(), bread1);
    EXPECT_EQ(sources[2].Get(), bread2);
    std::vector<Handle<FactoryController>> dropOffs;
    // Drop-offs are also filtered by kind, so the pen that makes bread is left out.
    pm().AssignFactoryDropOffListFor(dropOffs, {MyObjectType::Bread}, FactoryType::Machine);
    ASSERT_EQ(dropOffs.size(), 1u);
    EXPECT_EQ(dropOffs[0].Get(), bread1);
}

TEST_F(RecordTest, TheCompletionRateCountsMatsWorkersAndMachineOrAnimalLevels) {
    Mat("Mat_1", 5, true, true);
    Mat("Mat_2", 5, true, false);
    Mat("Mat_3", 5, false, false);
    PlayerWorkerAgentController* w = Worker("Worker_1", WorkerType::Shelf);
    w->currentSpeedLevel = 2;
    w->currentStackLevel = 1;
    FactoryController* machine = Factory("Machine_1", MyObjectType::Bread, FactoryType::Machine);
    machine->currentFactoryLevel = 1;
    machine->currentFactorySpeedLevel = 3;
    FactoryController* plot = Factory("Plant_1", MyObjectType::Wheat, FactoryType::Plant);
    plot->currentFactoryLevel = 2;  // plant plots count in neither
    Open();
    // One of three mats is completed (the open one does not count), the worker has 2 + 1 = 3 of 6
    // levels and the machine 1 + 3 = 4 of 6, which makes 8 / 15. The conversion to float is needed
    // because whole numbers would divide to 0.
    EXPECT_FLOAT_EQ(player->GetCompletionRate(MySceneType::Store1), (1 + 3 + 4) / float(3 + 6 + 6));
    EXPECT_EQ(player->GetCompletion(MySceneType::Store1), 1 + 3 + 4);
}

// Each row traces one sum: the base is the larger of the cheapest open price and the highest base
// so far, capped at twice the idle income, then multiplied by the ratio. For 5000 with an idle
// income of 1000 that is min(5000, 2000) * 0.5 = 1000.
struct ExtraCashCase {
    const char* name;
    std::vector<std::pair<int, int>> mats;  // price, state: 0 locked, 1 open, 2 paid, 3 open but Completed type
    // Matters only when mats exist but none is open: index 1 of prices 70 and 90 gives 90 * 0.5 =
    // 45.
    int lastPaidIndex;
    int highest;
    int maxIdle;
    float ratio;
    int expected;
    // The base kept for next time is stored before cap and ratio: the capped row pays 1000 but
    // keeps 5000.
    int highestAfter;
};

class ExtraCashTest : public RecordTest, public ::testing::WithParamInterface<ExtraCashCase> {};

TEST_P(ExtraCashTest, TheBaseIsTheCheapestOpenMatRatchetedAndCapped) {
    const ExtraCashCase& c = GetParam();
    for (size_t i = 0; i < c.mats.size(); ++i) {
        // Every state but 0 counts as unlocked, and only 2 as completed. State 3 leaves both flags
        // as for an open mat, so the type set below is the only thing that rules it out.
        PmMat* mat = Mat("Mat_" + std::to_string(i), c.mats[i].first, c.mats[i].second != 0, c.mats[i].second == 2);
        if (c.mats[i].second == 3) mat->progressType = ProgressType::Completed;
    }
    player->Record().highestExtraCash = c.highest;
    player->Record().martMaxIdleIncomeList = {c.maxIdle};  // Store1's entry
    mart->pm->ratioForExtraCash = c.ratio;
    Open();
    // Set after opening, so that nothing done while the mart opens can replace it.
    pm().lastMatActivateUnlockedIndex = c.lastPaidIndex;
    EXPECT_EQ(pm().GetCurrentMinimumMatActivateCost(), c.expected);
    // Checked after the call, because asking for the sum is what raises the record.
    EXPECT_EQ(player->Record().highestExtraCash, c.highestAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtraCashTest,
    ::testing::Values(
        ExtraCashCase{"CheapestOpenMat", {{300, 1}, {120, 1}, {50, 0}, {40, 2}}, 0, 0, 1000, 0.5f, 60, 120},
        // The base never falls: an open mat at 50 with 400 reached before gives 400.
        ExtraCashCase{"NeverFalls", {{50, 1}}, 0, 400, 1000, 0.5f, 200, 400},
        ExtraCashCase{"CappedByTwiceTheIdleIncome", {{5000, 1}}, 0, 0, 1000, 0.5f, 1000, 5000},
        ExtraCashCase{"AllPaidUsesTheLastPaidMat", {{70, 2}, {90, 2}}, 1, 0, 1000, 0.5f, 45, 90},
        ExtraCashCase{"NoMatUsesTwiceTheIdleIncome", {}, 0, 0, 300, 0.5f, 300, 600},
        ExtraCashCase{"CompletedTypeIsNotOpen", {{10, 3}, {80, 1}}, 0, 0, 1000, 0.5f, 40, 80},
        ExtraCashCase{"OddPriceRoundsUp", {{101, 1}}, 0, 0, 1000, 0.5f, 51, 101},
        // 0.3 as a float times 100 is 30.000001: the decimal ratio gives exactly 30.
        ExtraCashCase{"DecimalRatio", {{100, 1}}, 0, 0, 1000, 0.3f, 30, 100}),
    [](const ::testing::TestParamInfo<ExtraCashCase>& info) { return std::string(info.param.name); });

TEST_F(RecordTest, MartWideBoostsReachTheStationsOfTheirLists) {
    // The two factories differ in their good and in being unlocked; the boost goes through the
    // list of unlocked factories, so the locked one must stay unboosted.
    FactoryController* on = Factory("Machine_On", MyObjectType::Bread, FactoryType::Machine, true);
    FactoryController* off = Factory("Machine_Off", MyObjectType::Cookie, FactoryType::Machine, false);
    Open();
    pm().SpeedUpAllFactoryBy(2, 30);
    EXPECT_TRUE(on->isBoosted);
    EXPECT_FLOAT_EQ(on->boostedSpeed, 2);
    EXPECT_FALSE(off->isBoosted);
    // The game manager must refer to this very manager, as other code reaches the mart's record
    // through it.
    EXPECT_EQ(GameManager::instance->progressManagerInstance.Get(), &pm());
}

}  // namespace
