// Mart descriptions and the mart generator: the shipped scenes and tables must be exactly what their
// descriptions give (one source of truth), and a designer's slip in a description (an unknown good, a good
// no shelf sells, a first price the starting cash cannot pay, the van before the end) must be told with
// the mart, the line and the name before a player meets a mart that cannot be finished.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "game/goods/GoodsCatalogueFile.h"
#include "game/mart/ContentCheck.h"
#include "game/mart/MartDescription.h"
#include "tests/platform/SaveTestDir.h"
#include "tools/martgen/MartGenerator.h"

namespace {

namespace fs = std::filesystem;

// Resolves the name against the PLUMBURY_CONTENT_DIR macro, so a test that calls this follows the
// real content and can change its outcome when that content is edited. Tests that need fixed input
// write their own text or fill a SaveTestDir.
std::string Shipped(const std::string& file) { return SaveTestDir::ReadText(fs::path(PLUMBURY_CONTENT_DIR) / file); }

// Ends each entry with a newline, so a failure message shows one fault per line; an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The 1-based line of `text` that is exactly `line`; 0 when none is.
int LineOf(const std::string& text, const std::string& line) {
    // Counts from 1, as the fault messages do. For "a\nb" the first pass compares "a" with n = 1,
    // the second starts at 2 and compares "b" with n = 2, and the next start, 4, is past the size
    // 3 and ends the loop.
    int n = 0;
    size_t start = 0;
    // The test is <= so that the empty line after a final newline is compared too; compare accepts
    // a start equal to the size.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++n;
        // Whole lines are compared, so "step Shelf_Egg 8" does not match "step Shelf_Egg 80". The
        // first match wins.
        if (text.compare(start, end - start, line) == 0) return n;
        start = end + 1;
    }
    return 0;
}

// Changes the first occurrence only, and works on its own copy, so the caller keeps the undamaged
// text.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // EXPECT and not ASSERT, since a fatal gtest assertion needs a function that returns void. The
    // function therefore goes on, and the next line must check again because replace throws for a
    // position past the end.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Gives the kinds in the order of the catalogue's rows; the scene's enumeration value is the index
// into marts.
std::vector<MyObjectType> CatalogueGoods(MySceneType scene) {
    GoodsCatalogueData data;
    std::vector<std::string> errors;
    EXPECT_TRUE(GoodsCatalogueFile::Parse(Shipped("goods/catalogue.json"), data, errors));
    std::vector<MyObjectType> out;
    for (const MartGoodsRow& row : data.marts[static_cast<size_t>(scene)]) out.push_back(row.kind);
    return out;
}

TEST(MartGenerator, ShippedScenesAndTablesAreWhatTheirDescriptionsGive) {
    const std::vector<GeneratedMart> marts = MartGenerator::GenerateAll(PLUMBURY_CONTENT_DIR);
    // Without this an empty result would let the loop pass with nothing compared.
    ASSERT_FALSE(marts.empty());
    // Proves that the first mart was among those compared; a list of other marts alone would
    // satisfy every check in the loop.
    bool store1 = false;
    for (const GeneratedMart& mart : marts) {
        store1 = store1 || mart.scene == "Store1";
        EXPECT_TRUE(mart.faults.empty()) << Joined(mart.faults);
        // The texts are compared whole, so a change in the generator's spacing or field order
        // fails here just like a changed value, until the content is generated again.
        EXPECT_EQ(mart.sceneText, Shipped(mart.sceneFile))
            << mart.sceneFile << " was edited by hand or not regenerated: run plumbury-martgen";
        EXPECT_EQ(mart.tableText, Shipped(mart.tableFile))
            << mart.tableFile << " was edited by hand or not regenerated: run plumbury-martgen";
    }
    EXPECT_TRUE(store1);
}

TEST(MartGenerator, TheShippedFirstMartIsAsLongAsItsDesignAsks) {
    std::vector<std::string> faults;
    const MartDescription mart = MartDescription::Parse(Shipped("marts/Store1.mart"), "Store1.mart", faults);
    ASSERT_TRUE(faults.empty()) << Joined(faults);
    // A lower limit, so demands can be added without touching the test.
    EXPECT_GE(mart.demands.size(), 25u);
    for (MyObjectType t : {MyObjectType::Tomato, MyObjectType::Wheat, MyObjectType::Egg})
        EXPECT_NE(std::find(mart.goods.begin(), mart.goods.end(), t), mart.goods.end()) << EnumName(t);
    auto has = [&](const char* kind) {
        return std::any_of(mart.stations.begin(), mart.stations.end(), [&](const auto& s) { return s.kind == kind; });
    };
    EXPECT_TRUE(has("pen"));
    EXPECT_TRUE(has("machine"));
    // front and back are undefined on an empty vector, so the test must stop here when there is no
    // chain.
    ASSERT_FALSE(mart.chain.empty());
    EXPECT_EQ(mart.FindStation(mart.chain.front().station)->kind, "plot");
    EXPECT_EQ(mart.FindStation(mart.chain.back().station)->kind, "van");
    // Equality is allowed: the first step may cost all of the starting cash, but one more and a
    // new player could not pay for it.
    EXPECT_LE(mart.chain.front().price, mart.cash);
}

// One damage to the shipped description and the message it must cause. `from` may be part of a
// line, or span two as in VanNotLast, but `faultLine` must be a complete line of the damaged text,
// because LineOf compares whole lines.
struct DamageCase {
    const char* name;
    const char* from;      // a line of the shipped description
    const char* to;        // what it becomes
    const char* faultLine; // the line of the damaged text the fault names
    const char* fault;     // what the fault says, naming the name
};

class DamagedDescriptionTest : public ::testing::TestWithParam<DamageCase> {};

// The line number is looked up in the damaged text rather than written in the case, so adding
// lines to the shipped file does not break the cases.
TEST_P(DamagedDescriptionTest, IsReportedWithTheMartTheLineAndTheName) {
    const DamageCase& c = GetParam();
    const std::string shipped = Shipped("marts/Store1.mart");
    // The untouched text must give no fault first, otherwise a fault found later could not be put
    // down to the damage. No goods list is passed here; the catalogue's list goes in with the
    // damaged text.
    ASSERT_TRUE(ContentCheck::CheckDescription("Store1.mart", shipped, nullptr).empty());
    const std::string damaged = Replaced(shipped, c.from, c.to);
    const int line = LineOf(damaged, c.faultLine);
    ASSERT_GT(line, 0) << c.faultLine;
    const std::vector<MyObjectType> goods = CatalogueGoods(MySceneType::Store1);
    const std::vector<std::string> faults = ContentCheck::CheckDescription("Store1.mart", damaged, &goods);
    const std::string expected = "Store1.mart, line " + std::to_string(line) + ": " + c.fault;
    // Searched for rather than compared with the whole list, so further faults caused by the same
    // damage do not fail the case.
    EXPECT_NE(std::find(faults.begin(), faults.end(), expected), faults.end()) << "expected: " << expected << "\ngot:\n"
                                                                                << Joined(faults);
}

// The fault is not always on the changed line. MissingShelf changes a station, but the goods
// statement that lists Bread is named; CarNeverSwitchedOn changes a step, but the car statement is
// named. ThiefTagWithoutThieves removes the statement itself, so the fault falls on the mart line.
// Each case's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Store1, DamagedDescriptionTest,
    ::testing::Values(
        DamageCase{"UnknownGood", "station Shelf_Egg shelf good=Egg", "station Shelf_Egg shelf good=Eggs",
                   "station Shelf_Egg shelf good=Eggs", "unknown good Eggs"},
        DamageCase{"MissingShelf", "station Shelf_Bread shelf good=Bread", "station Shelf_Bread shelf good=Egg",
                   "goods Tomato Wheat Egg TomatoSauce FlourBag Bread", "no shelf sells Bread"},
        DamageCase{"DemandWithoutShelf", "demand Bread:2", "demand Bread:2 Cookie:1", "demand Bread:2 Cookie:1",
                   "no shelf sells Cookie"},
        DamageCase{"InputWithoutProducer", "in=FlourBag,Egg out=Bread", "in=FlourBag,Milk out=Bread",
                   "station Machine_Oven machine in=FlourBag,Milk out=Bread name=\"Bakery Oven\" cycle=2.5",
                   "nothing produces Milk, the input of Machine_Oven"},
        DamageCase{"PriceAboveStartingCash", "step Plant_Tomato_1 5", "step Plant_Tomato_1 50", "step Plant_Tomato_1 50",
                   "the first price 50 of Plant_Tomato_1 is above the initial cash 30"},
        DamageCase{"VanNotLast", "step Worker_Shelver_2 50\nstep NextMartVan 150",
                   "step NextMartVan 150\nstep Worker_Shelver_2 50", "step NextMartVan 150",
                   "the van NextMartVan is not the last step of the chain"},
        DamageCase{"WorkerServesWhatNoStationOfItsKindNeeds", "role=Farmer serves=Egg", "role=Farmer serves=Tomato",
                   "station Worker_Farmer_1 worker role=Farmer serves=Tomato",
                   "the worker Worker_Farmer_1 serves Tomato, which no station of its kind needs"},
        DamageCase{"HiredCashierWithoutItsDesk", "desk=Cashier_1", "desk=Cashier_3",
                   "station Worker_Cashier_1 worker role=Cashier desk=Cashier_3",
                   "the hired cashier Worker_Cashier_1 has no desk Cashier_3"},
        DamageCase{"ThiefTagWithoutThieves", "thief timer=90 chance=0.5", "", "mart Store1",
                   "a thief tag in the chain of Store1 without a thief statement"},
        DamageCase{"CarNeverSwitchedOn", "step Shelf_Bread 6 cust car", "step Shelf_Bread 6 cust", "car timer=90-180",
                   "the car of Store1 is never switched on: no step has the car tag"},
        DamageCase{"TaskOnAStationTheMartLacks", "CheckoutCustomer Cashier_1", "CheckoutCustomer Cashier_9",
                   "task CheckoutCustomer Cashier_9 event=TutorialServe text=\"Serve the customer at the desk\"",
                   "the task TutorialServe points at an unknown station Cashier_9"},
        DamageCase{"UnknownStation", "step Shelf_Egg 8", "step Shelf_Eggs 8", "step Shelf_Eggs 8",
                   "unknown station Shelf_Eggs"},
        DamageCase{"NotInTheCatalogueList", "demand Bread:2", "demand Bread:2 Pizza:1", "demand Bread:2 Pizza:1",
                   "Pizza is not on the goods list of Store1 in the catalogue"},
        DamageCase{"FewerCustomersThanTags", "customers 8", "customers 3", "customers 3",
                   "3 customers for 8 cust tags in the chain of Store1"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(MartGenerator, ForksTakeTheFirstFreeColumnsToTheRightOfTheirMarker) {
    std::vector<std::string> faults;
    // The inner fork belongs to F1, and F2 after its end carries on A's branch, so A's fork holds
    // F1 and F2 while G1 hangs from F1. The price "-" of C must come out as cost 0, and the cust
    // tag of B joins its name in one cell, which needs quotes because of the comma.
    const MartDescription mart = MartDescription::Parse(
        "mart Store2\ncash 5\n"
        "station A plot good=Tomato\nstation B plot good=Tomato\nstation C plot good=Tomato\n"
        "station F1 plot good=Tomato\nstation F2 plot good=Tomato\nstation G1 plot good=Tomato\n"
        "station H1 plot good=Tomato\nstation Van van\n"
        "step A 5\n"
        "fork\n step F1 3\n fork\n  step G1 4\n end\n step F2 6\nend\n"
        "step B 7 cust\n"
        "step C -\n"
        "fork\n step H1 8\nend\n"
        "step Van 100\n",
        "Store2.mart", faults);
    ASSERT_TRUE(faults.empty()) << Joined(faults);
    // H1 cannot take the cell under F2, which ends F2's branch.
    EXPECT_EQ(MartGenerator::Table(mart, faults),
              "name,cost,fork,name,cost,fork,name,cost,fork\n"
              "A,5,-----,F1,3,-----,G1,4,\n"
              "\"B,cust\",7,,F2,6,,,,\n"
              "C,0,-----,,,,H1,8,\n"
              "Van,100,,,,,,,\n");
    // Table adds its layout faults to the same list, so this second check covers the layout, not
    // the parsing.
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(MartGenerator, AForkThatWouldStartAtAnotherBranchIsAFault) {
    // B's fork would begin at the first cell right of its marker: F2, which is A's fork.
    std::vector<std::string> faults;
    const MartDescription mart = MartDescription::Parse(
        "mart Store2\ncash 5\nstation A plot good=Tomato\nstation B plot good=Tomato\nstation F1 plot good=Tomato\n"
        "station F2 plot good=Tomato\nstation H1 plot good=Tomato\nstation Van van\n"
        "step A 5\nfork\n step F1 3\n step F2 6\nend\nstep B 7\nfork\n step H1 8\nend\nstep Van 100\n",
        "Store2.mart", faults);
    // The description itself is well formed; the clash appears only when Table places the branches
    // in columns.
    ASSERT_TRUE(faults.empty()) << Joined(faults);
    MartGenerator::Table(mart, faults);
    EXPECT_EQ(faults, (std::vector<std::string>{"Store2.mart, line 14: no free columns for the fork of B"}));
}

TEST(MartGenerator, AMartWithWorkersGetsATrashBinAndEveryTemplateMustBeThere) {
    SaveTestDir dir;
    SaveTestDir::WriteText(dir.Root() / "marts" / "Store2.mart",
                           "mart Store2\ncash 5\ncustomers 1\ngoods Tomato\n"
                           "station Plant_A plot good=Tomato\nstation Shelf_B shelf good=Tomato\n"
                           "station Worker_Shelver_1 worker role=Shelver serves=Tomato\nstation Van van\n"
                           "step Plant_A 5\nstep Shelf_B 10 cust\nstep Worker_Shelver_1 50\nstep Van 100\ndemand Tomato:1\n");
    // WorkerShelver and TrashBin are left out on purpose. An empty object is enough for the
    // others, since their presence is what counts here.
    for (const char* t : {"Plot", "Shelf", "Van", "InitialCash", "Customer", "Player", "CameraRig", "Hud", "OfferFillUpMat",
                          "OfferSpawner"})
        SaveTestDir::WriteText(dir.Root() / "templates" / (std::string(t) + ".json"), "{}");
    const std::vector<GeneratedMart> marts = MartGenerator::GenerateAll(dir.Root().string());
    ASSERT_EQ(marts.size(), 1u);
    // The description has no trash bin statement; the worker alone makes the generator add one,
    // and so need its template. The whole list is compared, so both the order and the absence of
    // other faults matter.
    EXPECT_EQ(marts[0].faults, (std::vector<std::string>{"Store2.mart: no template WorkerShelver for Worker_Shelver_1",
                                                         "Store2.mart: no template TrashBin for TrashBin"}));
    // The scene text is built even for a mart with faults, which is why Run has to hold back the
    // writing.
    EXPECT_NE(marts[0].sceneText.find("\"template\": \"TrashBin\""), std::string::npos);
    EXPECT_EQ(MartGenerator::Run(dir.Root().string(), false), marts[0].faults) << "nothing is written for a faulty mart";
    EXPECT_FALSE(fs::exists(dir.Root() / "scenes" / "Store2.json"));
}

// Staff, thieves, the car and the tutorial described but missing from the scene would leave the first mart
// without them and no error anywhere.
TEST(MartGenerator, TheFirstMartsStaffThievesCarAndTutorialAreLaidOut) {
    std::vector<std::string> faults;
    const MartDescription mart = MartDescription::Parse(Shipped("marts/Store1.mart"), "Store1.mart", faults);
    ASSERT_TRUE(faults.empty()) << Joined(faults);
    const GeneratedMart out = MartGenerator::Generate(mart);
    ASSERT_TRUE(out.faults.empty()) << Joined(out.faults);
    const auto scene = nlohmann::json::parse(out.sceneText);
    // Returns a copy of the root, or a null value when no root has the name.
    auto root = [&](const std::string& name) {
        for (const auto& r : scene["roots"])
            if (r.value("name", "") == name) return r;
        return nlohmann::json();
    };
    // A missing child comes back as a null value that can be indexed: its fields read as null, so
    // the comparisons below fail with a message instead of ending the test with an exception.
    auto child = [](const nlohmann::json& node, const std::string& name) {
        for (const auto& c : node["children"])
            if (c.value("name", "") == name) return c;
        return nlohmann::json();
    };
    const nlohmann::json pm = root("ProgressManager");
    // The desk given in the description becomes a reference made of the object's path and, after
    // the #, the component on it.
    EXPECT_EQ(child(pm, "Worker_Cashier_1")["set"]["#WorkerCashierController.cashierInstance"],
              "@/ProgressManager/Cashier_1#CashierController");
    // Two plain strings in braces make a JSON array; the library would build an object only from
    // pairs.
    EXPECT_EQ(child(pm, "Worker_Shelver_1")["set"]["#PlayerWorkerAgentController.responsibleObjectTypeList"],
              (nlohmann::json{"Tomato", "Wheat"}));
    EXPECT_EQ(child(pm, "Worker_Chef_1")["template"], "WorkerChef");
    EXPECT_EQ(child(pm, "Worker_Farmer_1")["template"], "WorkerFarmer");
    EXPECT_EQ(child(pm, "TrashBin")["template"], "TrashBin");

    const nlohmann::json cm = root("CustomerManager");
    // Relies on the director being the second component, so another component placed before it
    // breaks the checks below.
    const nlohmann::json director = cm["components"][1]["fields"];
    EXPECT_EQ(director["thiefPrefab"], "tpl:Thief");
    EXPECT_EQ(director["carAgentPrefab"], "tpl:OrderCar");
    EXPECT_EQ(director["carPoint"], "@/CustomerManager/CarPoint");
    // The two ends of the car statement's timer=90-180.
    EXPECT_EQ(director["carSpawnTimerMin"], 90);
    EXPECT_EQ(director["carSpawnTimerMax"], 180);
    // Both objects must start switched off, as the thief and car tags of the chain's steps switch
    // them on later. They must also have components, or switching them on would do nothing.
    for (const char* name : {"_ActivateThief", "_ActivateCarCustomer"}) {
        EXPECT_EQ(child(cm, name)["active"], false) << name;
        EXPECT_FALSE(child(cm, name)["components"].empty()) << name;
    }

    const nlohmann::json tasks = root("TutorialTasks");
    // These two checks must stop the test, because the lines below take the first element of both
    // lists.
    ASSERT_EQ(tasks["children"].size(), mart.tasks.size());
    ASSERT_FALSE(mart.tasks.empty());
    const auto first = tasks["children"][0]["components"][0]["fields"];
    EXPECT_EQ(first["taskActionType"], EnumName(mart.tasks[0].action));
    EXPECT_EQ(first["focusTaskTransform"], "@/ProgressManager/" + mart.tasks[0].focus);
    EXPECT_EQ(first["eventListener"], mart.tasks[0].event);
    EXPECT_EQ(first["triggerAmount"], mart.tasks[0].count);
}

TEST(MartGenerator, AStatementItDoesNotKnowIsAFaultNamingTheLine) {
    std::vector<std::string> faults;
    MartDescription::Parse("mart Store2\ncash 5\nshelf Shelf_A good=Tomato\nstation X robot\nstep A five\n", "Store2.mart", faults);
    EXPECT_EQ(faults, (std::vector<std::string>{"Store2.mart, line 3: unknown statement shelf",
                                                "Store2.mart, line 4: unknown station kind robot of X",
                                                "Store2.mart, line 5: the price five of A is not a whole number"}));
}

}  // namespace
