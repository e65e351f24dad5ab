// The mart table: a shipped row that renames a save file would lose the saves already on players' devices,
// a scene of the wrong kind would be stored as the mart to reopen, and a missing or broken table must be
// told once with the file and the row, not leave the game guessing in silence.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/mart/MartTable.h"
#include "game/mart/SaveFiles.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/scenes/ContentDir.h"
#include "tests/platform/SaveTestDir.h"

namespace {

// The shipped rows name the files the game has always written: saves made before the table still load.
TEST(MartTableShipped, EveryRowNamesTheFilesTheGameHasAlwaysWritten) {
    // Drops any folder set by an earlier test, so the table is read from the default content
    // folder.
    ContentDir::Reset();
    const MartTable& table = MartTable::Instance();
    // With as many rows as scenes, and a row found for each scene below, no scene can be missing
    // or have a second row.
    ASSERT_EQ(table.Entries().size(), EnumNames<MySceneType>::names.size());
    for (size_t i = 0; i < EnumNames<MySceneType>::names.size(); ++i) {
        const auto scene = static_cast<MySceneType>(i);
        const std::string name = EnumName(scene);
        SCOPED_TRACE(name);
        const MartEntry* row = table.Find(scene);
        // Stops before the row is dereferenced.
        ASSERT_NE(row, nullptr);
        // The build index must equal the scene's enumeration value, which is also the number used
        // in the mat file's name.
        EXPECT_EQ(row->buildIndex, static_cast<int>(i));
        EXPECT_EQ(row->files.station, name + ".es3");
        // The mat file goes by number while the other three go by the scene's name: Store1 has
        // Mat1.es3, but PMStore1.es3 and CarStore1.es3.
        EXPECT_EQ(row->files.mat, Format("Mat{0}.es3", static_cast<int>(i)));
        EXPECT_EQ(row->files.progress, "PM" + name + ".es3");
        EXPECT_EQ(row->files.car, "Car" + name + ".es3");
    }
}

// A seasonal mart taken for a regular one would become the mart to reopen; the numbers order the map.
TEST(MartTableShipped, KindsAndNumbersFollowTheBuildList) {
    ContentDir::Reset();
    const MartTable& table = MartTable::Instance();
    int number = 0;
    for (const MartEntry& row : table.Entries()) {
        SCOPED_TRACE(EnumName(row.scene));
        const int i = row.buildIndex;
        // The seasonal indexes are written out here rather than taken from the table, so a wrong
        // kind in a row cannot confirm itself.
        const bool seasonal = i == 4 || i == 5 || i == 13 || i == 15 || i == 17 || i == 19;
        const MartKind kind = i == 0    ? MartKind::Loading
                              : i == 21 ? MartKind::Map
                              : seasonal ? MartKind::Seasonal
                                         : MartKind::Regular;
        EXPECT_EQ(row.kind, kind);
        // Regular marts must be numbered 1, 2, 3 and so on without gaps in the order of the rows,
        // and the other kinds must have 0. The count moves on only for a regular row; gtest
        // evaluates the argument once, so the increment is not repeated.
        EXPECT_EQ(row.number, kind == MartKind::Regular ? ++number : 0);
    }
    // Indexes 0 to 21 make 22 rows; less the loading scene, the map and six seasonal marts, 14
    // remain.
    EXPECT_EQ(number, 14);
}

// A well-formed row of the first mart.
std::string Store1Row() {
    // The row names itself as next, so a table holding this row alone passes the check that the
    // next mart has a row.
    return R"({"scene": "Store1", "buildIndex": 1, "kind": "Regular", "number": 1, "name": "Grocer Mart",
        "color": [0.5, 0.5, 0.5], "icon": "icon/mart/Store1", "next": "Store1", "defaultTotal": 100,
        "record": "mart1Completion",
        "files": {"station": "Store1.es3", "mat": "Mat1.es3", "progress": "PMStore1.es3", "car": "CarStore1.es3"}})";
}

// A table that cannot be read, or a broken row, is told with the file and the row; good rows still serve.
class MartTableFileTest : public ::testing::Test {
protected:
    // The log and the content folder are shared by the whole process. Clearing the kept lines
    // makes the counts below start at zero, and the new folder has no marts.json until a test
    // writes one.
    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearKept();
        ContentDir::Set(content.Root());
    }
    // Undoes SetUp, so that later tests find neither the temporary folder nor the quiet log.
    void TearDown() override {
        ContentDir::Reset();
        Log::ClearKept();
        Log::SetQuiet(false);
    }
    // Counts lines and not occurrences: a line that has the part twice still counts once.
    static int LinesWith(const std::string& part) {
        int n = 0;
        for (const std::string& line : Log::ErrorLines())
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
    // Made before SetUp and destroyed after TearDown, so the folder exists for as long as
    // ContentDir points to it.
    SaveTestDir content;
};

TEST_F(MartTableFileTest, AMissingTableIsToldOnceNamingTheFile) {
    EXPECT_TRUE(MartTable::Instance().Entries().empty());
    // The second call is the point of the test: it must not read the missing file, and report it,
    // again.
    EXPECT_TRUE(MartTable::Instance().Entries().empty());
    EXPECT_EQ(LinesWith("content/marts.json"), 1);
    // Of goes through its own report for a scene without a row, so the repeated lookup is counted
    // apart from the message about the file.
    EXPECT_EQ(MartTable::Of(MySceneType::Store1), nullptr);
    EXPECT_EQ(MartTable::Of(MySceneType::Store1), nullptr);
    EXPECT_EQ(LinesWith("has no row for build index 1 (Store1)"), 1) << "told once, not at every lookup";
}

TEST_F(MartTableFileTest, ABrokenRowIsToldWithItsPlaceAndTheGoodRowsServe) {
    // The second row is broken by its build index, 5 where Store2 needs 2. Rows are counted from
    // 0, so the message calls it row 1.
    SaveTestDir::WriteText(content.Root() / "marts.json",
                           std::string(R"({"marts": [)") + Store1Row() +
                               R"(, {"scene": "Store2", "buildIndex": 5, "kind": "Regular", "number": 2}]})");
    const MartTable& table = MartTable::Instance();
    ASSERT_EQ(table.Entries().size(), 1u);
    EXPECT_EQ(table.Find(MySceneType::Store1)->name, "Grocer Mart");
    // The row gives three colour numbers, and the fourth becomes 1.
    EXPECT_EQ(table.Find(MySceneType::Store1)->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(table.Find(MySceneType::Store2), nullptr);
    EXPECT_EQ(LinesWith("content/marts.json: row 1 (Store2): \"buildIndex\" must be 2"), 1);
}

TEST_F(MartTableFileTest, AnotherContentFolderIsReadAfresh) {
    SaveTestDir::WriteText(content.Root() / "marts.json", std::string(R"({"marts": [)") + Store1Row() + "]}");
    ASSERT_NE(MartTable::Instance().Find(MySceneType::Store1), nullptr);
    // This folder has no marts.json, so finding Store1 after the switch would mean that the old
    // table was still in use.
    SaveTestDir other;
    ContentDir::Set(other.Root());
    EXPECT_EQ(MartTable::Instance().Find(MySceneType::Store1), nullptr);
    // Going back must read the first folder again, and it also stops ContentDir pointing at
    // `other` before that folder's object is destroyed.
    ContentDir::Set(content.Root());
    EXPECT_NE(MartTable::Instance().Find(MySceneType::Store1), nullptr);
}

// Faults found while reading, each naming its row; the text is read from memory, no disk.
struct ParseCase {
    // The text is a std::string because most cases build it at run time with Store1With; `says`
    // need only be part of a message.
    const char* name;
    std::string text;
    const char* says;
};

class MartTableParseTest : public ::testing::TestWithParam<ParseCase> {};

// Wraps the good row, with one change, in a complete table. When `from` is not found the row stays
// good, so a case that expects a fault fails instead of passing unnoticed. To remove a field,
// `from` must take in its comma, or the text is no longer valid JSON.
std::string Store1With(const std::string& from, const std::string& to) {
    std::string row = Store1Row();
    const size_t at = row.find(from);
    if (at != std::string::npos) row.replace(at, from.size(), to);
    return R"({"marts": [)" + row + "]}";
}

// One message with the expected part is enough, since a single change can cause several; all of
// them are gathered and shown when it is missing.
TEST_P(MartTableParseTest, FaultsNameTheRow) {
    MartTable table;
    std::vector<std::string> errors;
    MartTable::Parse(GetParam().text, table, errors);
    bool said = false;
    std::string all;
    for (const std::string& e : errors) {
        all += e + "\n";
        if (e.find(GetParam().says) != std::string::npos) said = true;
    }
    EXPECT_TRUE(said) << all;
}

// Each case but NotJson, NoList and TwoRowsForAScene changes one field of the good row, so the
// other fields cannot be the cause. ColourOutOfRange has the right count of numbers and fails by
// the value 2 alone. NextWithoutARow works because Store2 is a real scene that has no row in this
// table.
INSTANTIATE_TEST_SUITE_P(
    Faults, MartTableParseTest,
    ::testing::Values(
        ParseCase{"NotJson", "{", "not valid JSON"},
        ParseCase{"NoList", R"({"rows": []})", "no \"marts\" list"},
        ParseCase{"UnknownScene", Store1With(R"("scene": "Store1")", R"("scene": "Store99")"), "row 0 (Store99): \"scene\""},
        ParseCase{"UnknownKind", Store1With(R"("kind": "Regular")", R"("kind": "Outlet")"), "row 0 (Store1): \"kind\""},
        ParseCase{"RegularWithoutNumber", Store1With(R"("number": 1,)", ""), "needs a \"number\" from 1 to 14"},
        ParseCase{"MartWithoutName", Store1With(R"("name": "Grocer Mart",)", ""), "a mart needs a \"name\""},
        ParseCase{"ColourOutOfRange", Store1With("[0.5, 0.5, 0.5]", "[2, 0, 0]"), "\"color\" must be 3 or 4 numbers"},
        ParseCase{"MartWithoutIcon", Store1With(R"("icon": "icon/mart/Store1",)", ""), "a mart needs an \"icon\""},
        ParseCase{"RecordThatIsNoCompletion", Store1With(R"("record": "mart1Completion")", R"("record": "cashAmount")"),
                  "\"record\" must name a completion field"},
        ParseCase{"RecordWithoutSteps", Store1With(R"("defaultTotal": 100,)", ""), "needs a \"defaultTotal\" of at least 1"},
        ParseCase{"FileInAFolder", Store1With(R"("car": "CarStore1.es3")", R"("car": "../CarStore1.es3")"),
                  "\"car\" must be a file name without a folder"},
        ParseCase{"ThePlayersFile", Store1With(R"("station": "Store1.es3")", R"("station": "Player.es3")"),
                  "save file Player.es3 is also every mart's"},
        ParseCase{"TwoKindsOfFileOneName", Store1With(R"("mat": "Mat1.es3")", R"("mat": "Store1.es3")"),
                  "save file Store1.es3 is also Store1's"},
        ParseCase{"NextWithoutARow", Store1With(R"("next": "Store1")", R"("next": "Store2")"),
                  "the next mart Store2 has no row of a regular mart"},
        ParseCase{"TwoRowsForAScene",
                  std::string(R"({"marts": [)") + Store1Row() + ", " + Store1Row() + "]}",
                  "row 1 (Store1): a second row for the scene"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

}  // namespace
