// The unlock chain builder: a wrong activation list hides the next step of a mart for good, a wrong price
// or a stray pre-paid mat changes what the player pays, and a bad table must stop the chain with a message
// naming the mart, the line and the text instead of crashing the mart or building a silent half-chain.

#include <gtest/gtest.h>

#include "game/stations/MatNextStore.h"
#include "game/stations/StoreTileController.h"

#include <memory>
#include <string>
#include <vector>

#include "game/mart/ProgressionData.h"
#include "platform/scenes/ContentDir.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"
#include "tests/mart/AppTestEnv.h"
#include "tests/mart/ProgressTestDoubles.h"
#include "tests/platform/SaveTestDir.h"

namespace {

using Names = std::vector<std::string>;

// Fixture that builds a mart from a small CSV table and reads the result back by station name.
// SetUp prepares a valid configuration but opens nothing, so a test can still add stations, change
// a template or clear a setting. Build then writes the table, opens the mart and runs one step.
// After that Mat, Shows and MatCount inspect the mats hanging under pmObject. Stations must be
// added before Build, because the chain looks its names up while it is being made.
class ChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveStore::Open(env.Data());
        ContentDir::Set(content.Root());
        // The marts' own table, so the mart manager names its files as in the game.
        SaveTestDir::WriteText(content.Root() / "marts.json",
                               SaveTestDir::ReadText(std::filesystem::path(PLUMBURY_CONTENT_DIR) / "marts.json"));
        // Quiet mode still records lines: a test below compares Log::ErrorLines() with the build
        // errors while it is on.
        Log::SetQuiet(true);
        // The name "Store2" comes back in the tests as the "(Store2, line N)" part of messages and
        // as the end of the saved mat keys, so changing it here breaks those expectations.
        mart = std::make_unique<PmMartScene>(engine, "Store2", 2);
        matTemplate = std::make_unique<GameObject>("MatTemplate");
        matTemplate->AddComponent<PmMat>();
        upgradeTemplate = std::make_unique<GameObject>("UpgradeTemplate");
        upgradeTemplate->AddComponent<PmMat>()->progressType = ProgressType::Refund;  // tells the copies apart
        markerTemplate = std::make_unique<GameObject>("Marker");

        GameObject* holder = mart->Add("CustomerManager", mart->root);
        customers = holder->AddComponent<PmCustomers>();
        // The order of these children matters: "cust" tags take the agents as A, B, C. "Info" sits
        // between them to show that a child which is no customer agent is passed over. The last
        // two are what the "thief" and "car" tags switch on.
        for (const char* name : {"A_CustomerAgent", "Info", "B_CustomerAgent", "C_CustomerAgent", "_ActivateThief",
                                 "_ActivateCarCustomer"})
            mart->Add(name, holder)->SetActive(false);

        // The fields are filled after the component is added. That is early enough, since the
        // build runs only once the mart is opened and stepped.
        pd = mart->pmObject->AddComponent<ProgressionData>();
        pd->matActivatePrefab = matTemplate.get();
        pd->matUnlockUpgradePrefab = upgradeTemplate.get();
        pd->matPlaceholderPrefab = markerTemplate.get();
        pd->customerManager = customers;
        // These two addresses come from the chain settings, not from a station, and are checked
        // again on the cards of the hired cashier and of the van.
        pd->cashierIcon = {"icon/cashier"};
        pd->nextMartIcon = {"icon/nextMart"};
    }
    // The log mode, the manager instance and the open store are global, so they are put back here
    // or they would carry over into the next test.
    void TearDown() override {
        Log::SetQuiet(false);
        GameManager::instance.Reset();
        SaveStore::Open({});
    }

    // The component refers to its table by the key "table/T", and assets.json maps that key to the
    // CSV, so both files have to be written before the mart opens. A second call replaces the
    // first table.
    void Table(const std::string& csv) {
        SaveTestDir::WriteText(content.Root() / "progression" / "T.csv", csv);
        SaveTestDir::WriteText(content.Root() / "assets.json", R"({"texts": {"table/T": "progression/T.csv"}})");
        pd->progressionData = {"table/T"};
    }
    // Makes a bare object that has nothing but its name. Tests that need a station with behaviour
    // use AddStation with a component type instead.
    GameObject* Station(const std::string& name) { return mart->Add(name); }
    void Stations(const Names& names) {
        for (const std::string& n : names) Station(n);
    }
    // Opens the mart and runs the start steps, where the chain is built.
    void Build(const std::string& csv) {
        Table(csv);
        mart->Open();
        engine.Step();
    }
    // Finds a mat by the name the builder gives it, for example "Shelf_B_MatActivate" for Shelf_B.
    // Null means no mat was made for that station, which is how the tests check where a chain
    // stopped.
    PmMat* Mat(const std::string& station) const {
        Transform* t = mart->pmObject->transform.Find(station + "_MatActivate");
        return t ? t->gameObject().GetComponent<PmMat>() : nullptr;
    }
    // A missing mat yields a list that no real mat has, so a comparison fails with readable text
    // instead of dereferencing null.
    Names Shows(const std::string& station) const {
        PmMat* mat = Mat(station);
        return mat ? mat->ShownNames() : Names{"<no mat>"};
    }
    // The templates live outside pmObject and so do not add to the count; a build that was stopped
    // at its settings gives 0.
    int MatCount() const { return static_cast<int>(mart->pmObject->GetComponentsInChildren<PmMat>(true).size()); }

    // Members are destroyed in reverse order of declaration. The mart is built on the engine, so
    // the engine has to be declared before it, and both go before the content folder and env.
    AppTestEnv env;
    SaveTestDir content;
    Engine engine;
    std::unique_ptr<PmMartScene> mart;
    std::unique_ptr<GameObject> matTemplate, upgradeTemplate, markerTemplate;
    // Not owned: both components belong to objects inside the mart and are gone once the mart is.
    PmCustomers* customers = nullptr;
    ProgressionData* pd = nullptr;
};

// ---------------------------------------------------------------- Straight chains

TEST_F(ChainTest, StraightChainShowsEachStationWithTheNextMatAndUnlocksOnlyTheFirst) {
    Stations({"Plant_A", "Shelf_B", "Desk_C"});
    Build("Plant_A,5,\nShelf_B,10,\nDesk_C,20,\n");
    ASSERT_TRUE(pd->BuildErrors().empty()) << pd->BuildErrors().front();
    EXPECT_EQ(pd->mode, ProgressionData::Mode::GAME);
    // The order of the list is part of the contract: the station itself comes first, then the mat
    // of the next row. The last mat in a chain has no next row and shows just its station.
    EXPECT_EQ(Shows("Plant_A"), (Names{"Plant_A", "Shelf_B_MatActivate"}));
    EXPECT_EQ(Shows("Shelf_B"), (Names{"Shelf_B", "Desk_C_MatActivate"}));
    EXPECT_EQ(Shows("Desk_C"), (Names{"Desk_C"}));
    EXPECT_EQ(Mat("Plant_A")->objectTypeReq, 5);
    EXPECT_EQ(Mat("Shelf_B")->objectTypeReq, 10);
    EXPECT_EQ(Mat("Desk_C")->objectTypeReq, 20);
    EXPECT_TRUE(Mat("Plant_A")->isUnlocked);
    EXPECT_TRUE(Mat("Plant_A")->gameObject().ActiveSelf());
    EXPECT_FALSE(Mat("Shelf_B")->isUnlocked);
    EXPECT_FALSE(Mat("Desk_C")->isUnlocked);
    for (const char* s : {"Plant_A", "Shelf_B", "Desk_C"}) EXPECT_EQ(Mat(s)->currentProgress, 0) << s;
    // The progress manager numbers the mats after the chain exists.
    EXPECT_EQ(Mat("Plant_A")->matActivateIndex, 0);
    EXPECT_EQ(Mat("Desk_C")->matActivateIndex, 2);
    // The parsed rows stay available after the build in table order, so index 1 is Shelf_B with
    // its price of 10.
    ASSERT_EQ(pd->RootItems().size(), 3u);
    EXPECT_EQ(pd->RootItems()[1]->cost, 10);
}

// The saved record's key is built from the mat's name, so a copy must carry its final name before
// its creation step runs. A copy still named after the template would look under another key and
// lose the saved 7. Being unlocked also proves the record won, as the chain alone leaves a second
// mat locked. The price still comes from the table.
TEST_F(ChainTest, AMatRunsItsCreationStepOnceUnderItsFinalNameAndItsSavedRecordWins) {
    Stations({"Plant_A", "Shelf_B"});
    nlohmann::json record{{"currentProgress", 7}, {"isUnlocked", true}, {"isCompletedAndShouldBeTurnedOff", false}};
    ASSERT_TRUE(SaveStore::Instance().SaveJson("Mat2.es3", "Shelf_B_MatActivate_Store2", record, SaveLocation::Storage));
    Build("Plant_A,5,\nShelf_B,10,\n");
    PmMat* mat = Mat("Shelf_B");
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->awakeCount, 1);
    EXPECT_EQ(mat->nameAtAwake, "Shelf_B_MatActivate");
    EXPECT_EQ(mat->currentProgress, 7);
    EXPECT_TRUE(mat->isUnlocked);
    EXPECT_EQ(mat->objectTypeReq, 10);
    // Making copies must leave the template as it was: its own creation step has not run and it is
    // still active, ready for the next copy.
    EXPECT_EQ(matTemplate->GetComponent<PmMat>()->awakeCount, 0);
    EXPECT_TRUE(matTemplate->ActiveSelf());
}

// The station "Skipped" does exist, so its lack of a mat can only come from the hash and not from
// a failed lookup. B links straight to C across the skipped row. The comment lines and the blank
// line have fewer cells than the rest, yet they do not count as short rows.
TEST_F(ChainTest, HeaderRowCommentLinesAndHashNamesAreSkipped) {
    Stations({"A", "B", "C", "Skipped"});
    Build("name,cost,fork\n# first steps\nA,1,\n\n# the shelf comes later\nB,2,\n\"#Skipped\",9,\nC,3,\n");
    ASSERT_TRUE(pd->BuildErrors().empty()) << pd->BuildErrors().front();
    EXPECT_EQ(Shows("A"), (Names{"A", "B_MatActivate"}));
    EXPECT_EQ(Shows("B"), (Names{"B", "C_MatActivate"}));
    EXPECT_EQ(Shows("C"), (Names{"C"}));
    EXPECT_EQ(Mat("Skipped"), nullptr);
    EXPECT_EQ(MatCount(), 3);
}

// The third row reuses the mat made by the first, so its price of 3 is dropped and B points back
// to A's mat. Two mats exist for three rows.
TEST_F(ChainTest, AStationNamedTwiceKeepsItsFirstMatAndPrice) {
    Stations({"A", "B"});
    Build("A,1,\nB,2,\nA,3,\n");
    EXPECT_EQ(MatCount(), 2);
    EXPECT_EQ(Mat("A")->objectTypeReq, 1);
    EXPECT_EQ(Shows("B"), (Names{"B", "A_MatActivate"}));
}

// Here one row is both the first and the last of its branch, so the mat must get its own station
// without a following row to trigger it.
TEST_F(ChainTest, ASingleRowTableShowsItsStation) {
    Stations({"A"});
    Build("A,1,\n");
    EXPECT_EQ(Shows("A"), (Names{"A"}));
}

// ---------------------------------------------------------------- Forks

TEST_F(ChainTest, AForkShowsItsFirstMatWithTheRowsMatAndEndsAtAnEmptyCell) {
    Stations({"Plant_A", "Shelf_B", "Desk_C", "Machine_E", "Plant_D", "Plant_F"});
    // The van needs its real component, since a plain object of that name would get an ordinary
    // mat and not the upgrade one.
    mart->AddStation<MatNextStore>("Van");
    // A branch takes three columns: name, price, fork marker. The marker on Desk_C's row opens a
    // second branch at Plant_D. The mat of the row above, Shelf_B, therefore shows both Desk_C's
    // and Plant_D's mats, followed by the customer that the "cust" tag on Desk_C's row asks for.
    // The right branch goes on to Plant_F and ends there, because its cell on the Van row is
    // empty.
    Build("name,cost,fork,name,cost,fork\n"
          "Plant_A,5,,,,\n"
          "Shelf_B,10,,,,\n"
          "\"Desk_C,cust\",20,-----,Plant_D,25,\n"
          "Machine_E,60,,Plant_F,35,\n"
          "Van,1500,,,,\n");
    ASSERT_TRUE(pd->BuildErrors().empty()) << pd->BuildErrors().front();
    EXPECT_EQ(Shows("Shelf_B"), (Names{"Shelf_B", "Desk_C_MatActivate", "Plant_D_MatActivate", "A_CustomerAgent"}));
    EXPECT_EQ(Shows("Plant_D"), (Names{"Plant_D", "Plant_F_MatActivate"}));
    EXPECT_EQ(Shows("Plant_F"), (Names{"Plant_F"}));
    EXPECT_EQ(Shows("Desk_C"), (Names{"Desk_C", "Machine_E_MatActivate"}));
    EXPECT_EQ(Shows("Machine_E"), (Names{"Machine_E", "Van_MatActivate"}));
    EXPECT_EQ(Shows("Van"), (Names{"Van"}));
    EXPECT_EQ(Mat("Plant_F")->objectTypeReq, 35);
    EXPECT_FALSE(Mat("Plant_D")->isUnlocked);
    // The van gets the upgrade mat with the next-mart card, highlighting the van.
    EXPECT_EQ(Mat("Van")->progressType, ProgressType::Refund);
    EXPECT_EQ(Mat("Van")->upgradeType, "Next Mart");
    EXPECT_EQ(Mat("Van")->upgradeImage.address, "icon/nextMart");
    EXPECT_EQ(Mat("Van")->GetObjectToHighlight()->Name(), "Van");
    EXPECT_EQ(Mat("Machine_E")->progressType, ProgressType::NormalMatActivate);
}

TEST_F(ChainTest, ForksNestThroughTheirOwnMarkerColumn) {
    Stations({"A", "B", "F1", "F2", "G1"});
    // The main branch ends at B, as its cell on the third row is empty. The branch of F1 goes on
    // and has its own marker beside F2, so F1 shows F2 and then G1, just as A shows B and then F1.
    Build("A,1,,,,,,,\n"
          "B,2,-----,F1,3,,,,\n"
          ",,,F2,4,-----,G1,5,\n");
    ASSERT_TRUE(pd->BuildErrors().empty()) << pd->BuildErrors().front();
    EXPECT_EQ(Shows("A"), (Names{"A", "B_MatActivate", "F1_MatActivate"}));
    EXPECT_EQ(Shows("F1"), (Names{"F1", "F2_MatActivate", "G1_MatActivate"}));
    EXPECT_EQ(Shows("G1"), (Names{"G1"}));
    EXPECT_EQ(Shows("B"), (Names{"B"}));
}

TEST_F(ChainTest, AForkInARowLongerThanTheLastLineIsBuilt) {
    // The last line is the shortest: the cells past its width still belong to the rows above.
    Stations({"A", "B", "C", "F1", "F2"});
    Build("A,5,,,,,\n"
          "B,6,-----,F1,2,,\n"
          "C,3,,F2,4,,\n");
    ASSERT_TRUE(pd->BuildErrors().empty()) << pd->BuildErrors().front();
    EXPECT_EQ(Shows("A"), (Names{"A", "B_MatActivate", "F1_MatActivate"}));
    EXPECT_EQ(Shows("F1"), (Names{"F1", "F2_MatActivate"}));
    EXPECT_EQ(Mat("F2")->objectTypeReq, 4);
}

TEST_F(ChainTest, AShortLastLineAfterAForkIsReportedAndTheForkStillBuilt) {
    Stations({"A", "B", "C", "F1"});
    Build("A,5,,,\n"
          "B,6,-----,F1,2\n"
          "C,3\n");
    // The short row lies below both branches but is reported once. It stops the main branch at B,
    // so C gets no mat, while F1 on the full row above is still built.
    ASSERT_EQ(pd->BuildErrors().size(), 1u);
    EXPECT_EQ(pd->BuildErrors()[0], "ProgressionData: a short row, 2 cells where the longest row has 5 (Store2, line 3)");
    EXPECT_EQ(Shows("A"), (Names{"A", "B_MatActivate", "F1_MatActivate"}));
    EXPECT_EQ(Mat("F1")->objectTypeReq, 2);
    EXPECT_EQ(Mat("C"), nullptr);
}

// A fork is normally shown by the mat of the row above. On the first row there is none, so F1
// would stay hidden unless it started unlocked together with A. A therefore does not list F1, and
// the two branches run on side by side.
TEST_F(ChainTest, AForkOnTheRootsFirstRowOpensWithTheRoot) {
    Stations({"A", "B", "F1", "F2"});
    Build("name,cost,fork,name,cost,fork\n"
          "A,5,-----,F1,7,\n"
          "B,6,,F2,8,\n");
    ASSERT_TRUE(pd->BuildErrors().empty()) << pd->BuildErrors().front();
    EXPECT_TRUE(Mat("A")->isUnlocked);
    EXPECT_TRUE(Mat("F1")->isUnlocked);
    EXPECT_FALSE(Mat("B")->isUnlocked);
    EXPECT_FALSE(Mat("F2")->isUnlocked);
    EXPECT_EQ(Shows("A"), (Names{"A", "B_MatActivate"}));
    EXPECT_EQ(Shows("F1"), (Names{"F1", "F2_MatActivate"}));
}

// Unlike an unknown name or a bad price, this error does not end the branch: B still leads to C.
TEST_F(ChainTest, AForkMarkerWithNothingToItsRightIsReportedAndTheBranchGoesOn) {
    Stations({"A", "B", "C"});
    Build("A,1,\nB,2,-----\nC,3,\n");
    ASSERT_EQ(pd->BuildErrors().size(), 1u);
    EXPECT_EQ(pd->BuildErrors()[0], "ProgressionData: a fork marker with no branch to its right (Store2, line 2)");
    EXPECT_EQ(Shows("A"), (Names{"A", "B_MatActivate"}));
    EXPECT_EQ(Shows("B"), (Names{"B", "C_MatActivate"}));
}

// An empty cell counts as 0 and raises no error, whereas text such as "ten" in the same place is
// rejected.
TEST_F(ChainTest, AnEmptyPriceIsAFreeStep) {
    Stations({"A", "B", "C"});
    Build("A,1,\nB,,\nC,3,\n");
    ASSERT_TRUE(pd->BuildErrors().empty()) << pd->BuildErrors().front();
    EXPECT_EQ(Mat("B")->objectTypeReq, 0);
    EXPECT_EQ(Shows("B"), (Names{"B", "C_MatActivate"}));
}

// ---------------------------------------------------------------- Tags

TEST_F(ChainTest, TagsHandOutCustomersThiefCarAndHighlights) {
    Stations({"A", "B", "C", "D", "E", "F", "Decor_1"});
    // Customers, thief and car go to the mat of the row above, so B's two "cust" tags add two
    // agents to A's list. A plain object such as Decor_1 goes to the mat of its own row. "CUST"
    // must be read as a tag whatever its case: taken as an object name, it would fail the lookup
    // and leave an error. Running out of agents is no error either.
    Build("A,1,\n"
          "\"B,cust,cust\",2,\n"
          "\"C,thief,car,zoom\",3,\n"
          "\"D,CUST,cust\",4,\n"
          "\"E,Decor_1,zoomobject\",5,\n"
          "F,6,\n");
    ASSERT_TRUE(pd->BuildErrors().empty()) << pd->BuildErrors().front();
    EXPECT_EQ(Shows("A"), (Names{"A", "B_MatActivate", "A_CustomerAgent", "B_CustomerAgent"}));
    EXPECT_EQ(Shows("B"), (Names{"B", "C_MatActivate", "_ActivateThief", "_ActivateCarCustomer"}));
    // One customer was left for D's two tags.
    EXPECT_EQ(Shows("C"), (Names{"C", "D_MatActivate", "C_CustomerAgent"}));
    EXPECT_EQ(Shows("D"), (Names{"D", "E_MatActivate"}));
    EXPECT_EQ(Shows("E"), (Names{"E", "F_MatActivate", "Decor_1"}));
    // "zoom": the paid mat highlights the next one; "zoomobject": the mat highlights the object before it.
    ASSERT_NE(Mat("B")->GetObjectToHighlight(), nullptr);
    // The "zoom" stands on C's row but sets the highlight on B, the mat paid just before C's mat
    // appears. No row after A carries such a tag directly, so A's highlight stays null.
    EXPECT_EQ(Mat("B")->GetObjectToHighlight()->Name(), "C_MatActivate");
    ASSERT_NE(Mat("E")->GetObjectToHighlight(), nullptr);
    EXPECT_EQ(Mat("E")->GetObjectToHighlight()->Name(), "Decor_1");
    EXPECT_EQ(Mat("A")->GetObjectToHighlight(), nullptr);
}

// A worker's mat already uses its first highlight for the worker itself. The zoom from the next
// row must not overwrite that, so it goes into the second slot.
TEST_F(ChainTest, ZoomOnAnUpgradeMatGoesToTheSecondHighlight) {
    Stations({"B"});
    auto* worker = mart->AddStation<PlayerWorkerAgentController>("Worker_1");
    worker->gameObject().AddComponent<NavMeshAgent>();
    worker->workerStackSpriteIcon = AssetAddress{"icon/worker"};
    worker->workerName = "Shelver";
    Build("Worker_1,1,\n\"B,zoom\",2,\n");
    PmMat* mat = Mat("Worker_1");
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->GetObjectToHighlight()->Name(), "Worker_1");
    ASSERT_NE(mat->GetSecondObjectToHighlight(), nullptr);
    EXPECT_EQ(mat->GetSecondObjectToHighlight()->Name(), "B_MatActivate");
}

// A shelf, then a worker object, then a customer: the previous mat shows the shelf's mat and a customer;
// the shelf's mat shows the worker only because a later row follows.
TEST_F(ChainTest, ObjectsOnARowComeWithItsMatOnlyWhenARowFollows) {
    Stations({"A", "Shelf_S", "Worker_W", "C"});
    // One row feeds two mats: its customer goes to A, the mat above, while Worker_W goes to the
    // mat of Shelf_S itself.
    Build("A,1,\n\"Shelf_S,Worker_W,cust\",2,\nC,3,\n");
    EXPECT_EQ(Shows("A"), (Names{"A", "Shelf_S_MatActivate", "A_CustomerAgent"}));
    EXPECT_EQ(Shows("Shelf_S"), (Names{"Shelf_S", "C_MatActivate", "Worker_W"}));
}

// With no row after C, nothing hands Decor_1 over, so C shows only its station. The warning is
// searched for the object and the place instead of being compared whole, so its wording may change
// without breaking this test.
TEST_F(ChainTest, ObjectsOnABranchsLastRowAreDroppedWithAWarning) {
    Stations({"A", "C", "Decor_1"});
    Build("A,1,\n\"C,Decor_1\",3,\n");
    EXPECT_EQ(Shows("C"), (Names{"C"}));
    ASSERT_EQ(pd->BuildWarnings().size(), 1u);
    EXPECT_NE(pd->BuildWarnings()[0].find("Decor_1"), std::string::npos);
    EXPECT_NE(pd->BuildWarnings()[0].find("Store2, line 2"), std::string::npos);
}

// ---------------------------------------------------------------- Pre-paid mats

struct StarCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    const char* table;
    std::vector<bool> paid;  // per row A..E
};

class ChainStarTest : public ChainTest, public ::testing::WithParamInterface<StarCase> {};

// The starred row itself is not paid: with the star on D, the mats of A, B and C start full while
// D and E start empty. Stations are looked up without the star.
TEST_P(ChainStarTest, MatsBeforeTheFirstStarredNameStartPaid) {
    Stations({"A", "B", "C", "D", "E"});
    Build(GetParam().table);
    ASSERT_TRUE(pd->BuildErrors().empty()) << pd->BuildErrors().front();
    const char* rows[] = {"A", "B", "C", "D", "E"};
    for (size_t i = 0; i < 5; ++i) {
        PmMat* mat = Mat(rows[i]);
        ASSERT_NE(mat, nullptr) << rows[i];
        // Paid means that progress equals price. The prices run from 1 to 5, so an unpaid mat at 0
        // can't match by chance.
        EXPECT_EQ(mat->currentProgress == mat->objectTypeReq, GetParam().paid[i]) << rows[i];
    }
    // An already paid first mat is switched off again at once.
    EXPECT_EQ(Mat("A")->gameObject().ActiveSelf(), !GetParam().paid[0]);
    // The mark and A's paid state agree in these tables because none of them stars A itself, which
    // would leave no row before the star.
    EXPECT_EQ(pd->TableHasPrePaidMark(), GetParam().paid[0]);
}

// In the last table the star is in B's fork cell. It still counts as a mark, but no name carries
// it, so nothing ends the paid stretch and all five mats start paid.
INSTANTIATE_TEST_SUITE_P(
    Tables, ChainStarTest,
    ::testing::Values(StarCase{"NoStar", "A,1,\nB,2,\nC,3,\nD,4,\nE,5,\n", {false, false, false, false, false}},
                      StarCase{"StarOnRowFour", "A,1,\nB,2,\nC,3,\nD*,4,\nE,5,\n", {true, true, true, false, false}},
                      StarCase{"StarOutsideNames", "A,1,\nB,2,*\nC,3,\nD,4,\nE,5,\n", {true, true, true, true, true}}),
    [](const ::testing::TestParamInfo<StarCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- Bad tables

TEST_F(ChainTest, AnUnknownNameStopsTheChainThereNamingTheMartTheLineAndTheName) {
    // D is a real station, so its missing mat shows that the chain stopped at the row before it.
    Stations({"A", "B", "D"});
    Build("name,cost,fork\nA,1,\nB,2,\nNope,3,\nD,4,\n");
    ASSERT_EQ(pd->BuildErrors().size(), 1u);
    EXPECT_EQ(pd->BuildErrors()[0], "ProgressionData: Couldn't find Nope (Store2, line 4)");
    // The log must hold the same lines in the same order, which rules out an error logged twice or
    // kept only in the list.
    EXPECT_EQ(Log::ErrorLines(), pd->BuildErrors());
    EXPECT_EQ(Shows("A"), (Names{"A", "B_MatActivate"}));
    EXPECT_EQ(Shows("B"), (Names{"B"}));  // the branch's last mat still shows its station
    EXPECT_EQ(Mat("D"), nullptr);
    engine.StepSeconds(1);  // the mart goes on
}

// The extra objects of a row are resolved before its mat is linked: B exists, yet A does not lead
// to it because Ghost can't be found.
TEST_F(ChainTest, AnUnknownObjectOnARowStopsTheChainBeforeThatRow) {
    Stations({"A", "B", "C"});
    Build("A,1,\n\"B,Ghost\",2,\nC,3,\n");
    ASSERT_EQ(pd->BuildErrors().size(), 1u);
    EXPECT_EQ(pd->BuildErrors()[0], "ProgressionData: Couldn't find Ghost (Store2, line 2)");
    EXPECT_EQ(Shows("A"), (Names{"A"}));
    EXPECT_EQ(Mat("C"), nullptr);
}

// Two cases differ here: a missing extra object is dropped and its row stays, while a missing
// station takes its whole row away, so B leads directly to D. The flag must be set before Build,
// which reads it.
TEST_F(ChainTest, WithIgnoreMissingAMissingStationSkipsItsRowAndTheChainGoesOn) {
    Stations({"A", "B", "D"});
    pd->ignoreMissing = true;
    Build("A,1,\n\"B,Ghost\",2,\nNope,3,\nD,4,\n");
    EXPECT_EQ(Shows("A"), (Names{"A", "B_MatActivate"}));
    EXPECT_EQ(Shows("B"), (Names{"B", "D_MatActivate"}));
    EXPECT_EQ(Shows("D"), (Names{"D"}));
    EXPECT_TRUE(Log::ErrorLines().empty());
    // Still reported, so the content check fails on them.
    EXPECT_EQ(pd->BuildErrors().size(), 2u);
}

struct BadTableCase {
    const char* name;
    const char* table;
    // The whole message, compared exactly, including the quoted cell text and the line number.
    const char* error;
};

class ChainBadTableTest : public ChainTest, public ::testing::WithParamInterface<BadTableCase> {};

TEST_P(ChainBadTableTest, IsRejectedAtItsRowWithoutCrashingTheMart) {
    Stations({"A", "B", "C"});
    Build(GetParam().table);
    ASSERT_EQ(pd->BuildErrors().size(), 1u);
    EXPECT_EQ(pd->BuildErrors()[0], GetParam().error);
    EXPECT_EQ(Shows("A"), (Names{"A"}));
    EXPECT_EQ(Mat("B"), nullptr);
    EXPECT_EQ(Mat("C"), nullptr);
    EXPECT_TRUE(Mat("A")->isUnlocked);
    engine.StepSeconds(1);
}

// The price must be a number through its whole cell. A parser that stops at the first odd
// character would accept "1 0" as 1 and "2.5" as 2, and charge the wrong amount. In ShortRow the
// "x" cells only make the other rows three cells wide; text that is not a fork marker causes no
// error there.
INSTANTIATE_TEST_SUITE_P(
    Tables, ChainBadTableTest,
    ::testing::Values(
        BadTableCase{"NonNumericCost", "A,1,\nB,ten,\nC,3,\n",
                     "ProgressionData: the price \"ten\" of B is not a whole number (Store2, line 2)"},
        BadTableCase{"SpaceInCost", "A,1,\nB,1 0,\nC,3,\n",
                     "ProgressionData: the price \"1 0\" of B is not a whole number (Store2, line 2)"},
        BadTableCase{"DecimalCost", "A,1,\nB,2.5,\nC,3,\n",
                     "ProgressionData: the price \"2.5\" of B is not a whole number (Store2, line 2)"},
        BadTableCase{"ShortRow", "A,1,x\nB,2\nC,3,x\n",
                     "ProgressionData: a short row, 2 cells where the longest row has 3 (Store2, line 2)"}),
    [](const ::testing::TestParamInfo<BadTableCase>& info) { return std::string(info.param.name); });

// Every line ends with a comma, so a carriage return that was not stripped would end up as text in
// the fork cell.
TEST_F(ChainTest, ACrLfTableBuildsLikeALfTable) {
    Stations({"A", "B"});
    Build("name,cost,fork\r\nA,5,\r\nB,8,\r\n");
    ASSERT_TRUE(pd->BuildErrors().empty()) << pd->BuildErrors().front();
    EXPECT_EQ(Mat("A")->objectTypeReq, 5);
    EXPECT_EQ(Shows("A"), (Names{"A", "B_MatActivate"}));
    EXPECT_EQ(Shows("B"), (Names{"B"}));
}

// A price below zero means "leave the copied value alone", so A keeps 42. The template is changed
// before Build because the copies are made there, and B shows that its own price still replaces
// the 42.
TEST_F(ChainTest, ANegativePriceKeepsTheTemplatesPrice) {
    Stations({"A", "B"});
    matTemplate->GetComponent<PmMat>()->objectTypeReq = 42;
    Build("A,-1,\nB,2,\n");
    EXPECT_EQ(Mat("A")->objectTypeReq, 42);
    EXPECT_EQ(Mat("B")->objectTypeReq, 2);
}

struct SettingsCase {
    const char* name;
    int missing;  // 0 table, 1 mat template, 2 placeholder, 3 customer manager, 4 table with ignoreMissing
    const char* error;
};

class ChainSettingsTest : public ChainTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(ChainSettingsTest, AMissingSettingStopsTheBuildWithItsMessage) {
    Stations({"A"});
    // Starts from a complete setup, so the one setting taken away below is the only thing wrong.
    // Build can't be used here: it would assign the table again and open the mart at once.
    Table("A,1,\n");
    switch (GetParam().missing) {
        case 0: pd->progressionData = {}; break;
        case 1: pd->matActivatePrefab.Reset(); break;
        case 2: pd->matPlaceholderPrefab.Reset(); break;
        case 3: pd->customerManager.Reset(); break;
        case 4:
            pd->progressionData = {};
            pd->ignoreMissing = true;
            break;
    }
    mart->Open();
    engine.Step();
    // The settings are checked before any mat is made, so a stopped build leaves no partial chain
    // behind.
    EXPECT_EQ(MatCount(), 0);
    // A case whose message has no characters takes the other branch, where the build must stay
    // silent as well as make no mats.
    if (*GetParam().error) {
        ASSERT_EQ(pd->BuildErrors().size(), 1u);
        EXPECT_EQ(pd->BuildErrors()[0], GetParam().error);
    } else {
        EXPECT_TRUE(pd->BuildErrors().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ChainSettingsTest,
    ::testing::Values(
        SettingsCase{"Table", 0, "ProgressionData: CSV not assigned."},
        SettingsCase{"MatTemplate", 1, "ProgressionData: the unlock-mat template (matActivatePrefab) is not assigned."},
        SettingsCase{"Placeholder", 2,
                     "ProgressionData: the mat placeholder template (matPlaceholderPrefab) is not assigned."},
        SettingsCase{"CustomerManager", 3, "ProgressionData: CustomerManager not assigned."},
        SettingsCase{"TableIgnored", 4, ""}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- Placement and cards

struct OffsetCase {
    const char* station;
    Vec3 offset;  // in the station's local space
};

class ChainOffsetTest : public ChainTest, public ::testing::WithParamInterface<OffsetCase> {};

// The mat's place is an offset in the station's local space. The station is moved and turned by 90
// degrees so that an offset wrongly added in world space would miss: for (0, 0, -2) that would
// give (10, 0, 2) instead of the turned point. The item's own matOffset of (1, 0, 3) is set for
// every name, which shows where the name rule overrides it.
TEST_P(ChainOffsetTest, TheMatStandsByTheStationsName) {
    GameObject* station = Station(GetParam().station);
    station->transform.SetLocalPosition({10, 0, 4});
    station->transform.SetLocalEulerAngles({0, 90, 0});
    station->AddComponent<ProgressionDataItem>()->matOffset = {1, 0, 3};
    Build(std::string(GetParam().station) + ",1,\n");
    PmMat* mat = Mat(GetParam().station);
    ASSERT_NE(mat, nullptr);
    Vec3 expected = station->transform.TransformPoint(GetParam().offset);
    Vec3 got = mat->transform().Position();
    EXPECT_NEAR(got.x, expected.x, 1e-4);
    EXPECT_NEAR(got.y, expected.y, 1e-4);
    EXPECT_NEAR(got.z, expected.z, 1e-4);
}

// Names starting with "Machine", in either case, stand 2 behind. Plants and workers use the item's
// own offset, with "Worker" accepted later in the name. The rest stand 6 behind, including
// Desk_MachineRoom, where "Machine" is not at the start.
INSTANTIATE_TEST_SUITE_P(Names, ChainOffsetTest,
                         ::testing::Values(OffsetCase{"Machine_Juicer", {0, 0, -2}}, OffsetCase{"MACHINE2", {0, 0, -2}},
                                           OffsetCase{"Plant_Wheat", {1, 0, 3}}, OffsetCase{"Big_Worker", {1, 0, 3}},
                                           OffsetCase{"Shelf_Tomato", {0, 0, -6}},
                                           OffsetCase{"Desk_MachineRoom", {0, 0, -6}}),
                         [](const ::testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.station); });

// A store tile takes the position of its zoom object and a scale of 1.5. A shelf with a marker
// takes the marker's position and scale, and the marker's local position is copied into matOffset,
// so the place is kept once the marker is gone.
TEST_F(ChainTest, AStoreTilesMatStandsAtItsZoomPointAndAMarkerGivesItsPose) {
    auto* tile = mart->AddStation<StoreTileController>("StoreTile_2");
    GameObject* zoom = mart->Add("Zoom", &tile->gameObject());
    zoom->transform.SetLocalPosition({3, 0, 4});
    tile->zoomOutHighglightTransform = zoom;
    GameObject* shelf = Station("Shelf_M");
    GameObject* marker = mart->Add("Marker", shelf);
    marker->transform.SetLocalPosition({2, 0, 1});
    marker->transform.SetLocalScale({2, 2, 2});
    auto* item = shelf->AddComponent<ProgressionDataItem>();
    item->matPos = marker;
    Build("StoreTile_2,1,\nShelf_M,2,\n");

    PmMat* tileMat = Mat("StoreTile_2");
    EXPECT_NEAR(tileMat->transform().Position().x, 3, 1e-4);
    EXPECT_NEAR(tileMat->transform().Position().z, 4, 1e-4);
    EXPECT_NEAR(tileMat->transform().LocalScale().x, 1.5, 1e-6);
    PmMat* shelfMat = Mat("Shelf_M");
    EXPECT_NEAR(shelfMat->transform().Position().x, 2, 1e-4);
    EXPECT_NEAR(shelfMat->transform().Position().z, 1, 1e-4);
    EXPECT_NEAR(shelfMat->transform().LocalScale().y, 2, 1e-5);
    EXPECT_NEAR(item->matOffset.x, 2, 1e-4);
    // The marker is looked up after one more step, which gives a delayed removal time to finish.
    // Both the child object and the item's reference to it must be gone.
    engine.Step();
    EXPECT_EQ(shelf->transform.Find("Marker"), nullptr);
    EXPECT_FALSE(item->matPos);
}

struct CardCase {
    const char* workerName;
    const char* title;
};

class ChainCardTest : public ChainTest, public ::testing::WithParamInterface<CardCase> {};

// The title is a fixed word found in the worker's name, so "Shelver 1" becomes SHELVER and "Farmer
// Joe" becomes FARMER. A name with no known word, such as Butler, is used unchanged. "Head Chef
// Farmer" holds two known words and gives CHEF alone.
TEST_P(ChainCardTest, AWorkersMatIsAnUpgradeMatTitledByItsName) {
    auto* worker = mart->AddStation<PlayerWorkerAgentController>("Worker_1");
    worker->gameObject().AddComponent<NavMeshAgent>();
    worker->workerStackSpriteIcon = AssetAddress{"icon/worker"};
    worker->workerName = GetParam().workerName;
    Build("Worker_1,1,\n");
    PmMat* mat = Mat("Worker_1");
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->progressType, ProgressType::Refund);
    EXPECT_EQ(mat->upgradeType, GetParam().title);
    EXPECT_EQ(mat->upgradeImage.address, "icon/worker");
    // Compares the object itself and not its name, so a copy or a namesake would fail.
    EXPECT_EQ(mat->GetObjectToHighlight(), &worker->gameObject());
}

// Two cases share the title CHEF, so the index is added to keep the test names unique: CHEF1 and
// CHEF5.
INSTANTIATE_TEST_SUITE_P(Workers, ChainCardTest,
                         ::testing::Values(CardCase{"Shelver 1", "SHELVER"}, CardCase{"Chef", "CHEF"},
                                           CardCase{"Farmer Joe", "FARMER"}, CardCase{"Cleaner", "CLEANER"},
                                           CardCase{"Butler", "Butler"}, CardCase{"Head Chef Farmer", "CHEF"}),
                         [](const ::testing::TestParamInfo<CardCase>& info) { return std::string(info.param.title) +
                                                                                     std::to_string(info.index); });

// No worker name or icon is set here: the title is fixed and the picture comes from the
// cashierIcon of the chain settings.
TEST_F(ChainTest, AHiredCashiersMatShowsTheCashierCard) {
    mart->AddStation<WorkerCashierController>("HiredCashier_1")->gameObject().AddComponent<NavMeshAgent>();
    Build("HiredCashier_1,1,\n");
    EXPECT_EQ(Mat("HiredCashier_1")->upgradeType, "CASHIER");
    EXPECT_EQ(Mat("HiredCashier_1")->upgradeImage.address, "icon/cashier");
}

// ---------------------------------------------------------------- Editor tools

TEST_F(ChainTest, EditorToolsMakeAndClearPlacementMarkers) {
    Stations({"Shelf_A", "Plant_B"});
    Table("name,cost,fork\nShelf_A,4,\nPlant_B,6,\n#Gone,1,\n");
    // Works from the table alone: the mart is not opened, and no mats are needed. Stations without
    // a ProgressionDataItem receive one here, and the row "#Gone" is skipped even though no such
    // station exists.
    pd->CreateMatActivatePositions();
    ASSERT_TRUE(pd->BuildErrors().empty()) << pd->BuildErrors().front();
    auto* shelfItem = mart->pmObject->transform.Find("Shelf_A")->gameObject().GetComponent<ProgressionDataItem>();
    auto* plantItem = mart->pmObject->transform.Find("Plant_B")->gameObject().GetComponent<ProgressionDataItem>();
    ASSERT_TRUE(shelfItem && plantItem);
    EXPECT_EQ(shelfItem->cost, 4);
    ASSERT_TRUE(shelfItem->matPos);
    // The markers follow the same name rule as the mats: a shelf's marker stands at -6, while a
    // plant's uses the offset of its newly added item, which is 0.
    EXPECT_NEAR(shelfItem->matPos->transform.LocalPosition().z, -6, 1e-6);
    ASSERT_TRUE(plantItem->matPos);
    EXPECT_NEAR(plantItem->matPos->transform.LocalPosition().z, 0, 1e-6);
    // Clearing takes effect at once, with no engine step in between: the reference is empty and
    // the child "Shelf_A_MatPos" is already gone from the station.
    pd->ClearMatActivatePositions();
    EXPECT_FALSE(shelfItem->matPos);
    EXPECT_EQ(mart->pmObject->transform.Find("Shelf_A/Shelf_A_MatPos"), nullptr);
}

}  // namespace
