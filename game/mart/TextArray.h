#pragma once
// A comma-separated text read into a grid of text cells: the reader of the marts' progression tables.
//
// Lines end at a line feed (a carriage return stays in its line). Empty lines and lines starting with '#'
// are skipped, and the kept lines are stored one after another, so a comment or blank line between data
// rows is simply left out (rows are not addressed by their line in the file: that would read a skipped
// line as an empty row and push the last rows past the height). Cells split at commas outside double
// quotes; quotes are dropped; every cell but the last of its line loses its surrounding white space.

#include <string>
#include <string_view>
#include <vector>

class TextArray {
public:
    // Reading
    TextArray() = default;
    // Parses at once.
    explicit TextArray(std::string_view text) { ParseFile(text); }
    // Replaces the grid with that of `text`.
    void ParseFile(std::string_view text);

    // Cells
    // The cell in column x of kept row y; "" outside the grid, and for a cell a short row lacks.
    const std::string& Get(int x, int y) const;
    // The width is the cell count of the last kept line; the height the number of kept lines.
    int GetWidth() const { return x_size; }
    int GetHeight() const { return y_size; }
    // Cells of kept row y itself (0 outside the grid): a row shorter than the width lacks some.
    int GetRowWidth(int y) const;
    // The cell count of the longest kept row, and the cell in column x of kept row y read from the row
    // itself ("" for a cell it lacks): a table whose last line is shorter than the rows above keeps the
    // cells past that line's width.
    int GetMaxWidth() const { return maxWidth_; }
    const std::string& GetCell(int x, int y) const;
    // The line of the file (from 1) that kept row y came from, for messages; 0 outside the grid.
    int GetLineNumber(int y) const;

    // Numbers
    // The text as a decimal integer (white space around it allowed), or 0 when it does not parse.
    static int convert_int(std::string_view text);
    // The same, telling a failure apart: false for anything but an optional sign and digits that fit.
    static bool TryParseInt(std::string_view text, int& out);

    // Splitting
    // One line into cells, as the parser does.
    static std::vector<std::string> GetQuotedSplit(std::string_view line, char quote = '"', char delimiter = ',');
    // Space, tab, carriage return, line feed, vertical tab and form feed removed from both ends.
    static std::string Trim(std::string_view text);

private:
    std::vector<std::vector<std::string>> array;  // the kept rows, in file order
    std::vector<int> lineNumbers_;                // file line of each kept row
    int x_size = 0;
    int y_size = 0;
    int maxWidth_ = 0;
};
