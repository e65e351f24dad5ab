// The content check: every shipped mart must build its unlock chain offline, and a table naming a station
// that is not there, asking a first price the player cannot pay, or leaving out the van must fail the check
// with the mart's name, before a player meets a mart that cannot be finished.

#include <gtest/gtest.h>

#include "game/stations/MatNextStore.h"
#include "game/stations/StoreTileController.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "game/mart/ContentCheck.h"
#include "platform/scenes/ContentDir.h"
#include "platform/core/Log.h"
#include "tests/mart/ProgressTestDoubles.h"
#include "tests/platform/SaveTestDir.h"

namespace {

namespace fs = std::filesystem;

// The marts that ship: each builds its chain, or has not declared a table yet.
TEST(ContentCheckShipped, EveryShippedMartBuildsItsChainOrDeclaresNoTableYet) {
    // Other tests point ContentDir at their own folder, so it is reset before CheckAll reads the
    // build list.
    ContentDir::Reset();
    std::vector<ContentCheck::MartReport> reports = ContentCheck::CheckAll();
    // With no reports the loop below would pass without having checked a single mart.
    ASSERT_FALSE(reports.empty());
    for (const ContentCheck::MartReport& r : reports) {
        EXPECT_TRUE(r.Ok()) << ContentCheck::Describe({r});
        // Both scenes are in the build list but hold no mart, so CheckAll must leave them out
        // rather than report them as skipped.
        EXPECT_NE(r.scene, "LoadingScene");
        EXPECT_NE(r.scene, "CityMap");
    }
    EXPECT_EQ(ContentCheck::ExitCode(reports), 0) << ContentCheck::Describe(reports);
}

// Runs the built program through the shell instead of calling ContentCheck directly, so the
// command-line switch, the printed report and the exit status are covered together.
TEST(ContentCheckShipped, TheCommandChecksTheShippedContentAndSaysSo) {
    SaveTestDir dir;
    const std::string file = (dir.Root() / "check.txt").string();
    // Only standard output goes to the file that is searched below. Error output is dropped, so
    // log lines there cannot satisfy the text checks.
    const std::string command = std::string(PLUMBURY_BINARY) + " --check-content > " + file + " 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. WEXITSTATUS has a meaning only when
    // the process ended normally, so a run killed by a signal must stop the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = SaveTestDir::ReadText(file);
    EXPECT_NE(text.find("Store1: "), std::string::npos) << text;
    // This matches the end of the summary line, which is printed on success too, as in "1 skipped,
    // 0 failed". It shows that the report was written to its end; the exit code above shows that
    // no mart failed.
    EXPECT_NE(text.find(" failed\n"), std::string::npos) << text;
}

// A small content folder of marts built from fixtures.
class ContentCheckTest : public ::testing::Test {
protected:
    // Prepares what each fixture mart shares: a content folder of its own and the two templates
    // that Mart names as tpl:TestMat and tpl:TestMarker. The scenes, the tables and the build list
    // come later, from Ship.
    void SetUp() override {
        Log::SetQuiet(true);
        ContentDir::Set(content.Root());
        SaveTestDir::WriteText(content.Root() / "templates" / "TestMat.json",
                               R"({"name": "TestMat", "active": false, "components": [{"type": "PmMat"}]})");
        SaveTestDir::WriteText(content.Root() / "templates" / "TestMarker.json", R"({"name": "TestMarker"})");
    }
    // The content folder and the quiet flag outlive the fixture, so both are put back; otherwise
    // later tests would read a folder that belonged to this one.
    void TearDown() override {
        ContentDir::Reset();
        Log::SetQuiet(false);
    }

    // A mart scene whose ProgressManager object holds `stations` (JSON nodes) and `coins` initial cash piles,
    // with its table at "table/<scene>" when one is given.
    std::string Mart(const std::string& scene, const std::string& stations, int coins, const std::string& table,
                     const std::string& coinPrefix = "") {
        std::string piles, pileRefs;
        for (int i = 0; i < coins; ++i) {
            // The prefix takes the place of the scene name, so two marts given "Shared" both get a
            // pile called Shared_Cash0. Without it the names differ by mart: Store1_Cash0,
            // Store2_Cash0.
            const std::string name = (coinPrefix.empty() ? scene : coinPrefix) + "_Cash" + std::to_string(i);
            // Each pile starts with a comma because it is appended after the stations in the
            // children list. A mart with piles therefore needs at least one station, or the JSON
            // would be malformed.
            piles += ",{\"name\": \"" + name + "\"}";
            // The path repeats the hierarchy that Ship writes: the root Mart, then
            // ProgressManager, then the pile. Renaming either object means changing this reference
            // as well.
            pileRefs += std::string(i ? "," : "") + "\"@/Mart/ProgressManager/" + name + "\"";
        }
        std::string components = R"({"type": "ProgressManager", "fields": {"initialCashList": [)" + pileRefs + "]}}";
        // An empty table leaves out the whole ProgressionData component, which is how a test makes
        // a mart that has declared no table and is to be skipped.
        if (!table.empty()) {
            components += R"(, {"type": "ProgressionData", "fields": {"progressionData": "table/)" + scene +
                          R"(", "matActivatePrefab": "tpl:TestMat", "matUnlockUpgradePrefab": "tpl:TestMat",
                              "matPlaceholderPrefab": "tpl:TestMarker", "customerManager": "@/Mart/Customers#PmCustomers"}})";
            // Besides returning the node, Mart records the table for Ship to write. It must run
            // before Ship's body does, which holds when the call is written inside Ship's
            // argument.
            tables.push_back({scene, table});
        }
        return R"({"name": "ProgressManager", "components": [)" + components + R"(], "children": [)" + stations +
               piles + "]}";
    }
    // Writes the whole content folder for the given marts, each a pair of scene name and
    // ProgressManager node. LoadingScene takes build index 0, so the marts get 1, 2 and so on in
    // the order given. Tests that damage a file do so after this call, since Ship would overwrite
    // their change.
    void Ship(const std::vector<std::pair<std::string, std::string>>& marts) {
        std::string build = R"({"scenes": [{"name": "LoadingScene", "file": "scenes/LoadingScene.json"})";
        SaveTestDir::WriteText(content.Root() / "scenes" / "LoadingScene.json",
                               R"({"scene": "LoadingScene", "roots": [{"name": "Loading"}]})");
        for (const auto& [scene, pmNode] : marts) {
            build += R"(, {"name": ")" + scene + R"(", "file": "scenes/)" + scene + R"(.json"})";
            // The Customers object is placed beside the ProgressManager because the
            // customerManager reference written by Mart points to /Mart/Customers.
            SaveTestDir::WriteText(content.Root() / "scenes" / (scene + ".json"),
                                   R"({"scene": ")" + scene + R"(", "roots": [{"name": "Mart", "children": [)" + pmNode +
                                       R"(, {"name": "Customers", "components": [{"type": "PmCustomers"}]}]}]})");
        }
        SaveTestDir::WriteText(content.Root() / "build.json", build + "]}");
        WriteMartTable(marts);
        std::string texts;
        // Each recorded table becomes a CSV file plus a catalogue entry, for example
        // "table/Store1" leading to "progression/Store1.csv". The scene refers to the key, not to
        // the file.
        for (const auto& [scene, table] : tables) {
            texts += std::string(texts.empty() ? "" : ", ") + "\"table/" + scene + "\": \"progression/" + scene + ".csv\"";
            SaveTestDir::WriteText(content.Root() / "progression" / (scene + ".csv"), table);
        }
        // The icon/mart sprite is listed because every mart row written by WriteMartTable uses it
        // as its icon.
        SaveTestDir::WriteText(content.Root() / "assets.json",
                               "{\"texts\": {" + texts + "}, \"sprites\": {\"icon/mart\": {\"size\": [64, 64]}}}");
    }
    // A well-formed mart table for the shipped scenes: each mart regular, numbered in build order, its van
    // going to the first.
    void WriteMartTable(const std::vector<std::pair<std::string, std::string>>& marts, const std::string& extraRow = "") {
        // Gives each row four save files that no other row shares: Store1 at index 1 gets
        // Store1.es3, Mat1.es3, PMStore1.es3 and CarStore1.es3. The mat file alone is named by
        // index, so LoadingScene has Mat0.es3.
        auto files = [](const std::string& scene, int index) {
            return R"("files": {"station": ")" + scene + R"(.es3", "mat": "Mat)" + std::to_string(index) +
                   R"(.es3", "progress": "PM)" + scene + R"(.es3", "car": "Car)" + scene + R"(.es3"})";
        };
        const std::string first = marts.empty() ? std::string("Store1") : marts.front().first;
        std::string rows = R"({"scene": "LoadingScene", "buildIndex": 0, "kind": "Loading", "next": ")" + first +
                           R"(", )" + files("LoadingScene", 0) + "}";
        for (size_t i = 0; i < marts.size(); ++i) {
            const std::string& scene = marts[i].first;
            // One number serves as both build index and mart number, because LoadingScene occupies
            // index 0 and the first mart is number 1.
            const std::string n = std::to_string(i + 1);
            rows += R"(, {"scene": ")" + scene + R"(", "buildIndex": )" + n + R"(, "kind": "Regular", "number": )" + n +
                    R"(, "name": "Mart )" + n + R"(", "color": [1, 1, 1], "icon": "icon/mart", "next": ")" + first +
                    R"(", )" + files(scene, static_cast<int>(i + 1)) + "}";
        }
        SaveTestDir::WriteText(content.Root() / "marts.json", R"({"marts": [)" + rows + extraRow + "]}");
    }
    // An unlisted scene gives a default report, not a test failure.
    static ContentCheck::MartReport Find(const std::vector<ContentCheck::MartReport>& reports, const std::string& scene) {
        for (const auto& r : reports)
            if (r.scene == scene) return r;
        return {};
    }
    // Looks for a part of any one failure text, so a case need only quote the words that identify
    // its fault, and other failures in the same report do not matter.
    static bool Says(const ContentCheck::MartReport& r, const std::string& part) {
        for (const std::string& f : r.failures)
            if (f.find(part) != std::string::npos) return true;
        return false;
    }

    SaveTestDir content;
    // Filled by Mart and read by Ship. GoogleTest builds a new fixture for each test, so no table
    // carries over.
    std::vector<std::pair<std::string, std::string>> tables;
};

// A bare list of nodes without brackets, because Mart places it inside the children array and adds
// the piles behind it.
const char* kStations = R"({"name": "Plant_A"}, {"name": "Shelf_B"}, {"name": "Van", "components": [{"type": "MatNextStore"}]})";

// Five piles give a starting cash of 5, so each pile counts as one. The first price is also 5, the
// highest that passes; the bad cases below show 6 failing.
TEST_F(ContentCheckTest, AGoodMartPassesAndAMartWithoutATableIsSkipped) {
    Ship({{"Store1", Mart("Store1", kStations, 5, "Plant_A,5,\nShelf_B,10,\nVan,100,\n")},
          {"Store2", Mart("Store2", R"({"name": "Shelf_X"})", 0, "")}});
    std::vector<ContentCheck::MartReport> reports = ContentCheck::CheckAll();
    // Two marts give two reports although the build list has three scenes, since LoadingScene gets
    // none.
    ASSERT_EQ(reports.size(), 2u);
    ContentCheck::MartReport good = Find(reports, "Store1");
    EXPECT_TRUE(good.Ok()) << ContentCheck::Describe(reports);
    EXPECT_FALSE(good.skipped);
    EXPECT_EQ(good.steps, 3);
    EXPECT_EQ(good.firstPrice, 5);
    EXPECT_EQ(good.startingCash, 5);
    EXPECT_TRUE(Find(reports, "Store2").skipped);
    // A skipped mart does not turn the exit code into a failure.
    EXPECT_EQ(ContentCheck::ExitCode(reports), 0);
    const std::string text = ContentCheck::Describe(reports);
    EXPECT_NE(text.find("Store1: ok, 3 stations, first price 5 of 5 starting cash"), std::string::npos) << text;
    EXPECT_NE(text.find("Store2: no progression table (skipped)"), std::string::npos) << text;
    EXPECT_NE(text.find("2 marts: 1 ok, 1 skipped, 0 failed"), std::string::npos) << text;
}

struct BadMartCase {
    const char* name;
    // CSV rows of name, price and a third cell. The comma at the end of "Plant_A,5," supplies that
    // last cell, left empty.
    const char* table;
    int coins;
    // Part of the failure text that the report must contain.
    const char* says;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ContentCheckBadMartTest : public ContentCheckTest, public ::testing::WithParamInterface<BadMartCase> {};

TEST_P(ContentCheckBadMartTest, FailsNamingTheFault) {
    Ship({{"Store1", Mart("Store1", kStations, GetParam().coins, GetParam().table)}});
    std::vector<ContentCheck::MartReport> reports = ContentCheck::CheckAll();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].Ok());
    EXPECT_TRUE(Says(reports[0], GetParam().says)) << ContentCheck::Describe(reports);
    EXPECT_EQ(ContentCheck::ExitCode(reports), 1);
    EXPECT_NE(ContentCheck::Describe(reports).find("Store1: FAILED"), std::string::npos);
}

// The faults are set against the passing table of Plant_A 5, Shelf_B 10 and Van 100, with five
// piles. Some are easy to overlook: UnknownObject has one quoted cell naming two objects of which
// only Shelf_B exists, BadPrice has the letter O in "1O", ShortRow lacks just the closing comma,
// and PrePaidMats marks Shelf_B with a star. EmptyTable holds only a # line, which gives no step.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentCheckBadMartTest,
    ::testing::Values(
        BadMartCase{"UnknownName", "Plant_A,5,\nShelf_Typo,10,\nVan,100,\n", 5,
                    "ProgressionData: Couldn't find Shelf_Typo (Store1, line 2)"},
        BadMartCase{"UnknownObject", "Plant_A,5,\n\"Shelf_B,Decor_9\",10,\nVan,100,\n", 5, "Couldn't find Decor_9"},
        BadMartCase{"FirstPriceAboveStartingCash", "Plant_A,6,\nShelf_B,10,\nVan,100,\n", 5,
                    "the first price 6 is above the starting cash 5"},
        BadMartCase{"FreeFirstMat", "Plant_A,0,\nShelf_B,10,\nVan,100,\n", 5, "the first price is 0"},
        BadMartCase{"NoVan", "Plant_A,5,\nShelf_B,10,\n", 5, "no van to the next mart"},
        BadMartCase{"BadPrice", "Plant_A,5,\nShelf_B,1O,\nVan,100,\n", 5, "the price \"1O\" of Shelf_B is not a whole number"},
        BadMartCase{"ShortRow", "Plant_A,5,\nShelf_B,10\nVan,100,\n", 5, "a short row"},
        BadMartCase{"PrePaidMats", "Plant_A,5,\nShelf_B*,10,\nVan,100,\n", 5, "starts mats paid"},
        BadMartCase{"EmptyTable", "# nothing yet\n", 5, "the chain has no step"},
        BadMartCase{"VanNotLast", "Plant_A,5,\nVan,100,\nShelf_B,10,\n", 5,
                    "the van is not the last step of the chain: Shelf_B comes after it"}),
    [](const ::testing::TestParamInfo<BadMartCase>& info) { return std::string(info.param.name); });

TEST_F(ContentCheckTest, AMartsDescriptionIsCheckedByLineAndItsVanCountsInTheChain) {
    // The van here is a plain object: the description says which station it is.
    Ship({{"Store1", Mart("Store1", R"({"name": "Plant_A"}, {"name": "Shelf_B"}, {"name": "NextMartVan"})", 5,
                          "Plant_A,5,\nShelf_B,10,\nNextMartVan,100,\n")}});
    const std::string description =
        "mart Store1\ncash 5\ngoods Tomato\n"
        "station Plant_A plot good=Tomato\nstation Shelf_B shelf good=Tomato\nstation NextMartVan van\n"
        "step Plant_A 5\nstep Shelf_B 10\nstep NextMartVan 100\ndemand Tomato:2\n";
    // Written after Ship, next to the table it must agree with: the same three stations and the
    // same prices in the same order.
    SaveTestDir::WriteText(content.Root() / "marts" / "Store1.mart", description);
    std::vector<ContentCheck::MartReport> reports = ContentCheck::CheckAll();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].Ok()) << ContentCheck::Describe(reports);

    SaveTestDir::WriteText(content.Root() / "marts" / "Store1.mart",
                           description.substr(0, description.find("demand")) + "demand Tomato:2 Bread:1\n");
    reports = ContentCheck::CheckAll();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(Says(reports[0], "Store1.mart, line 10: no shelf sells Bread")) << ContentCheck::Describe(reports);
    EXPECT_TRUE(Says(reports[0], "Store1.mart, line 10: nothing produces Bread")) << ContentCheck::Describe(reports);
    EXPECT_EQ(ContentCheck::ExitCode(reports), 1);
}

TEST_F(ContentCheckTest, MartsWhoseInitialCashPilesShareANameFail) {
    Ship({{"Store1", Mart("Store1", kStations, 5, "Plant_A,5,\nShelf_B,10,\nVan,100,\n", "Shared")},
          {"Store2", Mart("Store2", kStations, 5, "Plant_A,5,\nShelf_B,10,\nVan,100,\n", "Shared")}});
    std::vector<ContentCheck::MartReport> reports = ContentCheck::CheckAll();
    ASSERT_EQ(reports.size(), 2u);
    // The clash is reported in both marts, and each report lists both scenes, so either one leads
    // to the other.
    for (const auto& r : reports) EXPECT_TRUE(Says(r, "the initial cash pile Shared_Cash0 has the name of a pile in Store1, Store2"));
}

TEST_F(ContentCheckTest, ATableTheCatalogueDoesNotListFails) {
    Ship({{"Store1", Mart("Store1", kStations, 5, "Plant_A,5,\n")}});
    // Replaces the catalogue that Ship wrote. The CSV file stays on disk, so the failure comes
    // from the missing key, while the sprite is kept for the icon in the mart table.
    SaveTestDir::WriteText(content.Root() / "assets.json", "{\"texts\": {}, \"sprites\": {\"icon/mart\": {}}}");
    std::vector<ContentCheck::MartReport> reports = ContentCheck::CheckAll();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(Says(reports[0], "the table \"table/Store1\" could not be read")) << ContentCheck::Describe(reports);
}

// A mart table that does not match the build list fails the check, naming the table and the row.
struct BadTableCase {
    const char* name;
    // An empty string means that the whole table is replaced by the new text.
    const char* from;  // replaced in the fixture's table
    const char* to;
    const char* says;
};

class ContentCheckBadTableTest : public ContentCheckTest, public ::testing::WithParamInterface<BadTableCase> {};

TEST_P(ContentCheckBadTableTest, FailsNamingTheTableAndTheRow) {
    Ship({{"Store1", Mart("Store1", kStations, 5, "Plant_A,5,\nShelf_B,10,\nVan,100,\n")}});
    const fs::path file = content.Root() / "marts.json";
    std::string table = SaveTestDir::ReadText(file);
    if (*GetParam().from) {
        const size_t at = table.find(GetParam().from);
        // If the fixture's wording changes, the search text is no longer found and the case stops
        // here, printing the table, before replace is called with an invalid position.
        ASSERT_NE(at, std::string::npos) << table;
        table.replace(at, std::string(GetParam().from).size(), GetParam().to);
    } else {
        table = GetParam().to;
    }
    SaveTestDir::WriteText(file, table);
    std::vector<ContentCheck::MartReport> reports = ContentCheck::CheckAll();
    EXPECT_EQ(ContentCheck::ExitCode(reports), 1);
    // Faults of the table are collected in a report whose scene is "marts.json", apart from the
    // reports of the marts.
    EXPECT_TRUE(Says(Find(reports, "marts.json"), GetParam().says)) << ContentCheck::Describe(reports);
    EXPECT_TRUE(Find(reports, "Store1").Ok()) << "the mart itself still builds";
}

// Each replacement hits the first match. "]}" is first found at the very end, because the color
// array closes with "],". NoRowForAScene renames the key, which keeps the JSON valid but leaves
// the row without a scene. The added Store3 row has index 3 while the build list ends at 1.
// ASharedSaveFile turns Mat1.es3 into Mat0.es3, the name already used by the LoadingScene row.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentCheckBadTableTest,
    ::testing::Values(
        BadTableCase{"NotJson", "", "{", "not valid JSON"},
        BadTableCase{"NoRowForAScene", R"(, {"scene": "Store1")", R"(, {"ignored": "Store1")", "no row for Store1, build index 1"},
        BadTableCase{"ARowPastTheBuildList", "]}",
                     R"(, {"scene": "Store3", "buildIndex": 3, "kind": "Seasonal", "name": "Mart 3", "color": [1, 1, 1],
                         "icon": "icon/mart", "next": "Store1", "files": {"station": "Store3.es3", "mat": "Mat3.es3",
                         "progress": "PMStore3.es3", "car": "CarStore3.es3"}}]})",
                     "the row of Store3 has build index 3, past the build list's end"},
        BadTableCase{"AnIconThatIsNoSprite", R"("icon": "icon/mart")", R"("icon": "icon/none")",
                     "the icon icon/none of Store1 is not a sprite of assets.json"},
        BadTableCase{"ASharedSaveFile", R"("mat": "Mat1.es3")", R"("mat": "Mat0.es3")",
                     "save file Mat0.es3 is also LoadingScene's"}),
    [](const ::testing::TestParamInfo<BadTableCase>& info) { return std::string(info.param.name); });

TEST_F(ContentCheckTest, AMissingTableFailsTheCheck) {
    Ship({{"Store1", Mart("Store1", kStations, 5, "Plant_A,5,\nShelf_B,10,\nVan,100,\n")}});
    // Removed after Ship so that the rest of the content stays complete and only the table is
    // absent.
    fs::remove(content.Root() / "marts.json");
    std::vector<ContentCheck::MartReport> reports = ContentCheck::CheckAll();
    EXPECT_EQ(ContentCheck::ExitCode(reports), 1);
    EXPECT_TRUE(Says(Find(reports, "marts.json"), "marts.json")) << ContentCheck::Describe(reports);
}

}  // namespace
