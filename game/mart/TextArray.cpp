/*
 * Turns delimited text into rows of string cells and reads them back by column and row. ParseFile
 * fills the rows and notes the file line of each, GetQuotedSplit cuts a single line, and the
 * getters answer out-of-range requests with an empty string or 0. Integer parsing stands apart and
 * works on one cell's text.
 */
#include "game/mart/TextArray.h"

#include <charconv>
#include <limits>

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The getters return references, so a missing cell needs a string that outlives the call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}
}  // namespace

std::string TextArray::Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> TextArray::GetQuotedSplit(std::string_view line, char quote, char delimiter) {
    std::vector<std::string> cells;
    std::string cell;
    bool inQuotes = false;
    for (char c : line) {
        // Quote characters only toggle the state and are not copied. With double quotes and a
        // comma as delimiter, the line a,"b, c",d gives the three cells a and b, c and d, the
        // middle one keeping its comma.
        if (c == quote) {
            inQuotes = !inQuotes;
        } else if (c == delimiter && !inQuotes) {
            cells.push_back(Trim(cell));
            cell.clear();
            inQuotes = false;
        } else {
            cell += c;
        }
    }
    // The last cell keeps its white space (a carriage return of a CR LF file among it); readers trim it.
    cells.push_back(std::move(cell));
    return cells;
}

void TextArray::ParseFile(std::string_view text) {
    array.clear();
    lineNumbers_.clear();
    x_size = 0;
    y_size = 0;
    maxWidth_ = 0;
    size_t start = 0;
    int lineNumber = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        // Only a # in the first column skips a line; a line holding just a carriage return is kept
        // as a one-cell row.
        if (!line.empty() && line[0] != '#') {
            array.push_back(GetQuotedSplit(line));
            lineNumbers_.push_back(lineNumber);
            // Holds the width of the last row kept, while maxWidth_ holds the widest. After rows
            // of 5 and 3 cells it is 3, so Get(4, 0) is empty but GetCell(4, 0) returns the cell.
            x_size = static_cast<int>(array.back().size());
            if (x_size > maxWidth_) maxWidth_ = x_size;
            ++y_size;
        }
        start = end + 1;
    }
}

const std::string& TextArray::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= x_size || y >= y_size) return Empty();
    const std::vector<std::string>& row = array[static_cast<size_t>(y)];
    return static_cast<size_t>(x) < row.size() ? row[static_cast<size_t>(x)] : Empty();
}

const std::string& TextArray::GetCell(int x, int y) const {
    if (x < 0 || y < 0 || y >= y_size) return Empty();
    const std::vector<std::string>& row = array[static_cast<size_t>(y)];
    return static_cast<size_t>(x) < row.size() ? row[static_cast<size_t>(x)] : Empty();
}

int TextArray::GetRowWidth(int y) const {
    if (y < 0 || y >= y_size) return 0;
    return static_cast<int>(array[static_cast<size_t>(y)].size());
}

// File lines count from 1, skipped ones included, which leaves 0 free to mean no such row.
int TextArray::GetLineNumber(int y) const {
    if (y < 0 || y >= y_size) return 0;
    return lineNumbers_[static_cast<size_t>(y)];
}

bool TextArray::TryParseInt(std::string_view text, int& out) {
    std::string trimmed = Trim(text);
    std::string_view digits(trimmed);
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return false;
    // Also rejects a second sign: from_chars alone would accept the -5 left over from +-5.
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
    // The wider type lets -2147483648 through, whose digits alone exceed int.
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

// Returns 0 both for a real 0 and for text that does not parse; TryParseInt tells them apart.
int TextArray::convert_int(std::string_view text) {
    int value = 0;
    return TryParseInt(text, value) ? value : 0;
}
