// The chain built from a table with real unlock mats: paying a step must show its station and the next
// mat and leave the later ones hidden, a later mat must not appear before its turn, and a restart must
// bring back the paid steps without showing their mats again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/goods/MyObjectController.h"
#include "game/mart/ProgressionData.h"
#include "game/stations/MatActivateController.h"
#include "platform/core/Log.h"
#include "platform/scenes/ContentDir.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "tests/mart/AppTestEnv.h"
#include "tests/mart/ProgressTestDoubles.h"
#include "tests/platform/SaveTestDir.h"

namespace {

// Each row is a station name and its price, followed by an empty third field. The rows run in
// unlock order, and the last price, 70, is checked again after the restart.
const char* const kTable = "Plant_A,30,\nShelf_B,50,\nDesk_C,70,\n";
// Same names and order as the rows of kTable, because the expected vectors in the tests are read
// by position: {false, true, false} means Shelf_B alone.
const char* const kStations[] = {"Plant_A", "Shelf_B", "Desk_C"};

// One start of a small mart whose chain is built from kTable with the real mat as its template.
struct ChainRun {
    // Declared first so that it is destroyed last, after the templates and the mart that was built
    // on it.
    Engine engine;
    std::unique_ptr<PmMartScene> mart;
    std::unique_ptr<GameObject> matTemplate, markerTemplate;

    ChainRun() {
        mart = std::make_unique<PmMartScene>(engine, "Store2", 2);
        matTemplate = std::make_unique<GameObject>("MatTemplate");
        matTemplate->AddComponent<MatActivateController>();
        markerTemplate = std::make_unique<GameObject>("Marker");
        GameObject* holder = mart->Add("CustomerManager", mart->root);
        auto* customers = holder->AddComponent<PmCustomers>();
        // Every run starts with its stations hidden, so one that shows after a restart was brought
        // back from the saved progress.
        for (const char* name : kStations) mart->Add(name)->SetActive(false);
        // The templates, the customer manager and the table key are all set before Open, since the
        // first Step after it already builds the chain from them.
        auto* pd = mart->pmObject->AddComponent<ProgressionData>();
        pd->matActivatePrefab = matTemplate.get();
        pd->matPlaceholderPrefab = markerTemplate.get();
        pd->customerManager = customers;
        pd->progressionData = {"table/T"};
        mart->Open();
        engine.Step();  // the chain is built
        StepSeconds(2);  // the open mat grows in
    }
    void StepSeconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) engine.Step();
    }
    // The built mats are children of the progress manager's object named after their station, such
    // as Plant_A_MatActivate. Hidden mats are found too; null means that no such child or
    // component exists.
    MatActivateController* Mat(const std::string& station) const {
        Transform* t = mart->pmObject->transform.Find(station + "_MatActivate");
        return t ? t->gameObject().GetComponent<MatActivateController>() : nullptr;
    }
    GameObject* Station(const std::string& name) const {
        Transform* t = mart->pmObject->transform.Find(name);
        return t ? &t->gameObject() : nullptr;
    }
    // Pays the whole price in one coin, as the player's last tick does, and lets it sink in.
    void Pay(const std::string& station) {
        // The assertion returns from Pay alone, so after a failure here the calling test still
        // runs on.
        MatActivateController* mat = Mat(station);
        ASSERT_NE(mat, nullptr);
        GameObject* coin = engine.CreateObject("Coin", mart->root);
        coin->AddComponent<MyObjectController>()->myObjectType = MyObjectType::Coin;
        // Hands over exactly what is still owed, 30 for an untouched Plant_A, so one call
        // completes the step.
        mat->ReceiveCash(*coin->GetComponent<MyObjectController>(), mat->RemainingAmountForCash(), false);
        StepSeconds(1);
    }
};

class UnlockChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ContentDir::Set(content.Root());
        SaveTestDir::WriteText(content.Root() / "marts.json",
                               SaveTestDir::ReadText(std::filesystem::path(PLUMBURY_CONTENT_DIR) / "marts.json"));
        SaveTestDir::WriteText(content.Root() / "progression" / "T.csv", kTable);
        // Completes the lookup: the key table/T given to ProgressionData leads to
        // progression/T.csv, which holds kTable. All three files must exist before Reopen, which
        // builds the chain at once.
        SaveTestDir::WriteText(content.Root() / "assets.json", R"({"texts": {"table/T": "progression/T.csv"}})");
        Reopen();
    }
    void TearDown() override {
        // The run goes first, while the stores it uses are still open on the test's data.
        run.reset();
        GameManager::instance.Reset();
        SaveStore::Open({});
        Prefs::Open({});
        Log::SetQuiet(false);
    }
    ChainRun& Reopen() {
        // The old run must be gone before the next is constructed, or two engines and marts would
        // be alive together. Both stores then reopen on the same directory, which makes this a
        // restart and not a fresh game. Pointers taken from the old run are invalid afterwards.
        run.reset();
        SaveStore::Open(env.Data());
        Prefs::Open(env.Data());
        run = std::make_unique<ChainRun>();
        return *run;
    }
    // Whether each step's mat is shown, and each station.
    std::vector<bool> MatsShown() const {
        std::vector<bool> out;
        // A mat that was not built counts as hidden.
        for (const char* s : kStations) out.push_back(run->Mat(s) && run->Mat(s)->gameObject().ActiveSelf());
        return out;
    }
    std::vector<bool> StationsShown() const {
        std::vector<bool> out;
        for (const char* s : kStations) out.push_back(run->Station(s)->ActiveSelf());
        return out;
    }

    AppTestEnv env;
    SaveTestDir content;
    std::unique_ptr<ChainRun> run;
};

TEST_F(UnlockChainTest, PayingAStepShowsItsStationAndTheNextMatOnly) {
    EXPECT_EQ(MatsShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(StationsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(run->Mat("Plant_A")->IsRequestingCash);
    EXPECT_FALSE(run->Mat("Shelf_B")->isUnlocked);

    run->Pay("Plant_A");
    EXPECT_TRUE(run->Mat("Plant_A")->isCompletedAndShouldBeTurnedOff);
    EXPECT_EQ(MatsShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(StationsShown(), (std::vector<bool>{true, false, false}));
    // isUnlocked means that the mat's turn has come, not that it is paid: Shelf_B still owes its
    // 50 here.
    EXPECT_TRUE(run->Mat("Shelf_B")->isUnlocked);
    EXPECT_EQ(run->mart->pm->currentMatUnlockLevel, 1);

    run->Pay("Shelf_B");
    EXPECT_EQ(MatsShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(StationsShown(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(run->mart->pm->currentMatUnlockLevel, 2);
    // The index stays with the last paid mat, although Desk_C is already open.
    EXPECT_EQ(run->mart->pm->lastMatActivateUnlockedIndex, run->Mat("Shelf_B")->matActivateIndex);
}

TEST_F(UnlockChainTest, ARestartBringsBackThePaidStepsWithoutTheirMats) {
    run->Pay("Plant_A");
    run->Pay("Shelf_B");
    // The test makes no save call, so what returns is what the game itself wrote.
    Reopen();
    EXPECT_TRUE(run->Mat("Plant_A")->isCompletedAndShouldBeTurnedOff);
    EXPECT_TRUE(run->Mat("Shelf_B")->isCompletedAndShouldBeTurnedOff);
    EXPECT_EQ(MatsShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(StationsShown(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(run->Mat("Desk_C")->IsRequestingCash);
    // The full price shows that the 30 and 50 paid earlier were not credited to the open step.
    EXPECT_EQ(run->Mat("Desk_C")->RemainingAmountForCash(), 70);
    EXPECT_EQ(run->mart->pm->currentMatUnlockLevel, 2);
}

}  // namespace
