// The progression table reader: a cell split wrongly, a comment line that truncates the table, or a
// carriage return that turns a price into 0 (a free mat) would change which unlock chain a mart gets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mart/TextArray.h"

namespace {

struct SplitCase {
    const char* name;
    const char* line;
    std::vector<std::string> cells;
};

class QuotedSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(QuotedSplitTest, CellsFollowCommasOutsideQuotes) {
    EXPECT_EQ(TextArray::GetQuotedSplit(GetParam().line), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, QuotedSplitTest,
    ::testing::Values(SplitCase{"ThreeWords", "alpha,beta,gamma", {"alpha", "beta", "gamma"}},
                      // The quotes go, the inner comma stays, and the line's final comma gives an empty cell.
                      SplitCase{"QuotedPair", "\"Shelf_1,cust\",5,", {"Shelf_1,cust", "5", ""}},
                      SplitCase{"TrimmedButLast", "  a , b ,  c  ", {"a", "b", "  c  "}},
                      SplitCase{"CarriageReturnStaysInLastCell", "a,b\r", {"a", "b\r"}},
                      SplitCase{"Empty", "", {""}},
                      SplitCase{"OnlyCommas", ",,", {"", "", ""}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(TextArray, GridHasKeptLinesAndTheLastLinesWidth) {
    TextArray t("name,cost,fork\nShelf,10,\n\"Desk,cust\",20,\n");
    EXPECT_EQ(t.GetHeight(), 3);  // the trailing line feed's empty line is skipped
    EXPECT_EQ(t.GetWidth(), 3);
    EXPECT_EQ(t.Get(0, 1), "Shelf");
    EXPECT_EQ(t.Get(0, 2), "Desk,cust");
    EXPECT_EQ(t.Get(1, 2), "20");
    EXPECT_EQ(t.Get(2, 2), "");
}

TEST(TextArray, OutsideTheGridAndMissingCellsReadEmpty) {
    TextArray t("a,b\nc\nd,e,f\n");
    EXPECT_EQ(t.GetWidth(), 3);
    EXPECT_EQ(t.Get(3, 0), "");
    EXPECT_EQ(t.Get(0, 3), "");
    EXPECT_EQ(t.Get(-1, 0), "");
    EXPECT_EQ(t.Get(1, 1), "");  // row 1 has one cell only
    EXPECT_EQ(t.GetRowWidth(1), 1);
    EXPECT_EQ(t.GetRowWidth(2), 3);
}

TEST(TextArray, CommentAndBlankLinesAreLeftOutWithoutLosingTheRowsAfterThem) {
    // Addressed by file line, row 2 would read as empty and the last row would fall past the height.
    TextArray t("# a comment first\nname,cost,fork\nA,1,\n\n# between rows\nB,2,\nC,3,\n");
    ASSERT_EQ(t.GetHeight(), 4);
    EXPECT_EQ(t.Get(0, 0), "name");
    EXPECT_EQ(t.Get(0, 1), "A");
    EXPECT_EQ(t.Get(0, 2), "B");
    EXPECT_EQ(t.Get(0, 3), "C");
    EXPECT_EQ(t.GetLineNumber(0), 2);
    EXPECT_EQ(t.GetLineNumber(2), 6);
    EXPECT_EQ(t.GetLineNumber(3), 7);
    EXPECT_EQ(t.GetLineNumber(4), 0);
}

TEST(TextArray, CrLfFileKeepsTheCarriageReturnInTheLastCellOnly) {
    TextArray t("A,10,x\r\nB,20,y\r\n");
    EXPECT_EQ(t.GetHeight(), 2);
    EXPECT_EQ(t.Get(1, 0), "10");
    EXPECT_EQ(t.Get(2, 1), "y\r");
}

struct IntCase {
    const char* text;
    bool parses;
    int value;
};

class ConvertIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ConvertIntTest, DecimalIntegersOnly) {
    int out = -77;
    EXPECT_EQ(TextArray::TryParseInt(GetParam().text, out), GetParam().parses);
    if (GetParam().parses) {
        EXPECT_EQ(out, GetParam().value);
    }
    EXPECT_EQ(TextArray::convert_int(GetParam().text), GetParam().parses ? GetParam().value : 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, ConvertIntTest,
                         ::testing::Values(IntCase{"12", true, 12}, IntCase{"abc", false, 0}, IntCase{"", false, 0},
                                           IntCase{" 250\r", true, 250},  // a price in a CR LF file's last column
                                           IntCase{"-1", true, -1}, IntCase{"+7", true, 7}, IntCase{"12a", false, 0},
                                           IntCase{"1.5", false, 0}, IntCase{"-", false, 0},
                                           IntCase{"2147483647", true, 2147483647},
                                           IntCase{"2147483648", false, 0},
                                           IntCase{"99999999999999999999999", false, 0}));

}  // namespace
