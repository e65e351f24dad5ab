/*
 * Parses text markup into styled runs in one pass from left to right. Plain characters gather in a
 * buffer; a tag that changes the style first flushes that buffer as a run in the style still in
 * force, then updates the parser's stacks and counters. A tag that is malformed, unknown or closes
 * nothing stays in the text as written, so parsing has no error result. Stripping runs the same
 * parser and joins the text of the runs, which keeps both views of a text in agreement.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

namespace {
// One tag as read, before the parser decides whether it means anything. A failed read can leave it
// half filled, so the caller starts each tag with a new one.
struct Tag {
    bool closing = false;
    std::string name;   // lower case
    std::string value;  // after "name="
    bool hasValue = false;
    std::vector<std::pair<std::string, std::string>> attributes;  // lower-case keys
    size_t length = 0;  // characters from '<' to '>' inclusive
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values, which a plain char can hold
    // outside ASCII.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A value after '=': quoted (either quote) or up to the next blank.
bool ReadValue(std::string_view s, size_t& i, std::string& out) {
    // On success i ends just past the value, closing quote included. A quoted value may be empty;
    // an unquoted one may not.
    if (i >= s.size()) return false;
    if (s[i] == '"' || s[i] == '\'') {
        char q = s[i];
        size_t end = s.find(q, i + 1);
        if (end == std::string_view::npos) return false;
        out = std::string(s.substr(i + 1, end - i - 1));
        i = end + 1;
        return true;
    }
    size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    out = std::string(s.substr(start, i - start));
    return !out.empty();
}

// Reads the tag starting at text[pos] == '<'.
bool ReadTag(std::string_view text, size_t pos, Tag& tag) {
    // The first '>' ends the tag even inside quotes, so a value cannot contain one.
    size_t end = text.find('>', pos + 1);
    if (end == std::string_view::npos) return false;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    // In "a < b <i>" the first '<' is rejected here and stays text, which leaves the second free
    // to open its own tag.
    if (body.find('<') != std::string_view::npos) return false;
    tag.length = end - pos + 1;
    size_t i = 0;
    if (i < body.size() && body[i] == '/') {
        tag.closing = true;
        ++i;
    }
    size_t nameStart = i;
    while (i < body.size() && std::isalpha(static_cast<unsigned char>(body[i]))) ++i;
    if (i == nameStart) return false;
    tag.name = Lower(body.substr(nameStart, i - nameStart));
    if (tag.closing) {
        while (i < body.size() && body[i] == ' ') ++i;
        // A closing tag may have trailing blanks but no value or attributes.
        return i == body.size();
    }
    if (i < body.size() && body[i] == '=') {
        ++i;
        if (!ReadValue(body, i, tag.value)) return false;
        tag.hasValue = true;
    }
    while (i < body.size()) {
        if (body[i] == ' ') {
            ++i;
            continue;
        }
        size_t keyStart = i;
        while (i < body.size() && std::isalpha(static_cast<unsigned char>(body[i]))) ++i;
        // An attribute needs the form key=value; a bare word makes the whole tag plain text.
        if (i == keyStart || i >= body.size() || body[i] != '=') return false;
        std::string key = Lower(body.substr(keyStart, i - keyStart));
        ++i;
        std::string value;
        if (!ReadValue(body, i, value)) return false;
        tag.attributes.emplace_back(std::move(key), std::move(value));
    }
    return true;
}

std::optional<float> ParseFloat(std::string_view s) {
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must use up the whole string, so "12x" is refused rather than read as 12.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool SameStyle(const TextRun& a, const TextRun& b) {
    // Sprite runs never match, so two sprites in a row stay separate and text is not appended to
    // one.
    return !a.isSprite && !b.isSprite && a.color == b.color && a.size == b.size && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline && a.strikethrough == b.strikethrough;
}

// Holds the open styles while one text is read. Colours and sizes are stacks, the four flags are
// depth counters, and alpha is a single override.
class Parser {
public:
    explicit Parser(const TextStyle& base) : base_(base) {}

    std::vector<TextRun> Run(std::string_view text) {
        for (size_t i = 0; i < text.size();) {
            if (text[i] == '<') {
                if (noparse_) {
                    // Inside noparse only this exact closing tag, in either case, is recognised.
                    // It is 10 characters long, and substr shortens itself near the end of the
                    // text.
                    if (Lower(text.substr(i, 10)) == "</noparse>") {
                        noparse_ = false;
                        i += 10;
                        continue;
                    }
                } else {
                    Tag tag;
                    if (ReadTag(text, i, tag) && Apply(tag)) {
                        i += tag.length;
                        continue;
                    }
                }
            }
            // After a refused tag only its '<' is copied; the characters after it are then read as
            // ordinary text.
            buffer_ += text[i++];
        }
        Flush();
        // The runs are moved out and the open styles are not reset, so a Parser serves a single
        // text.
        return std::move(runs_);
    }

private:
    TextRun Current() const {
        TextRun r;
        r.color = colors_.empty() ? base_.color : colors_.back();
        // An alpha tag overrides the alpha of whichever colour is in force, including a colour
        // opened after it.
        if (alpha_) r.color.a = *alpha_;
        r.size = sizes_.empty() ? base_.size : sizes_.back();
        r.bold = base_.bold || bold_ > 0;
        r.italic = base_.italic || italic_ > 0;
        r.underline = underline_ > 0;
        r.strikethrough = strike_ > 0;
        return r;
    }

    void Push(TextRun run) {
        // Joins neighbours whose style came out equal: "a<b></b>b" gives one run, "ab".
        if (!runs_.empty() && SameStyle(runs_.back(), run)) runs_.back().text += run.text;
        else runs_.push_back(std::move(run));
    }

    void Flush() {
        // Call this before changing any style, because the buffered text takes the style current
        // at this moment. Calling it with nothing buffered adds no empty run.
        if (buffer_.empty()) return;
        TextRun r = Current();
        r.text = std::move(buffer_);
        buffer_.clear();
        Push(std::move(r));
    }

    static bool Close(int& depth) {
        // A close without an open one is refused, which leaves it visible in the text.
        if (depth == 0) return false;
        --depth;
        return true;
    }

    // Applies a tag; false leaves it in the text.
    bool Apply(const Tag& t) {
        const std::string& n = t.name;
        // Counters rather than switches let tags nest: in "<b><b>x</b>y</b>" the y is still bold.
        int* flag = n == "b" ? &bold_ : n == "i" ? &italic_ : n == "u" ? &underline_ : n == "s" ? &strike_ : nullptr;
        if (flag) {
            if (!t.closing && (t.hasValue || !t.attributes.empty())) return false;
            Flush();
            if (t.closing) return Close(*flag);
            ++*flag;
            return true;
        }
        if (n == "color") {
            if (t.closing) {
                if (colors_.empty()) return false;
                Flush();
                colors_.pop_back();
                return true;
            }
            Color c;
            // The colour is checked before the flush, so a bad value leaves the parser's state
            // untouched.
            if (!t.hasValue || !RichText::ParseColor(t.value, c)) return false;
            Flush();
            colors_.push_back(c);
            return true;
        }
        if (n == "alpha") {
            if (t.closing) {
                if (!alpha_) return false;
                Flush();
                // Alpha does not nest: one closing tag drops the override however many were
                // opened.
                alpha_.reset();
                return true;
            }
            if (!t.hasValue || t.value.size() != 3 || t.value[0] != '#') return false;
            int hi = HexDigit(t.value[1]), lo = HexDigit(t.value[2]);
            if (hi < 0 || lo < 0) return false;
            Flush();
            // "#80" gives 8 * 16 + 0 = 128, or about 0.5.
            alpha_ = static_cast<float>(hi * 16 + lo) / 255.0f;
            return true;
        }
        if (n == "size") return ApplySize(t);
        if (n == "br") {
            if (t.closing || t.hasValue) return false;
            // The style does not change, so the line break joins the buffered text without a
            // flush.
            buffer_ += '\n';
            return true;
        }
        if (n == "sprite") return ApplySprite(t);
        if (n == "noparse") {
            if (t.closing || t.hasValue) return false;
            noparse_ = true;
            return true;
        }
        return false;
    }

    bool ApplySize(const Tag& t) {
        if (t.closing) {
            if (sizes_.empty()) return false;
            Flush();
            sizes_.pop_back();
            return true;
        }
        if (!t.hasValue || t.value.empty()) return false;
        // Relative sizes build on the innermost open size. From a base of 36, "150%" gives 54, and
        // "50%" nested in it gives 27.
        float current = sizes_.empty() ? base_.size : sizes_.back();
        std::string_view v = t.value;
        float size = 0;
        if (v.back() == '%') {
            auto p = ParseFloat(v.substr(0, v.size() - 1));
            if (!p) return false;
            size = current * *p / 100.0f;
        } else if (v.front() == '+' || v.front() == '-') {
            // The sign is cut off and applied by hand, because from_chars does not accept a
            // leading '+'. From 36, "+10" gives 46 and "-10" gives 26.
            auto p = ParseFloat(v.substr(1));
            if (!p) return false;
            size = current + (v.front() == '+' ? *p : -*p);
        } else {
            // "20px" and "20" mean the same; a lone "px" is left whole and fails as a number.
            if (v.size() > 2 && v.substr(v.size() - 2) == "px") v = v.substr(0, v.size() - 2);
            auto p = ParseFloat(v);
            if (!p) return false;
            size = *p;
        }
        Flush();
        // A decrease larger than the current size ends at 0 instead of going negative.
        sizes_.push_back(size < 0 ? 0 : size);
        return true;
    }

    bool ApplySprite(const Tag& t) {
        if (t.closing) return false;
        // A sprite takes the style around it, so the style is read even though there is no text.
        TextRun r = Current();
        r.isSprite = true;
        if (t.hasValue) {
            int index = 0;
            auto [p, ec] = std::from_chars(t.value.data(), t.value.data() + t.value.size(), index);
            // A value that is wholly a number is a sprite index; otherwise it names the atlas.
            if (ec == std::errc() && p == t.value.data() + t.value.size()) r.spriteIndex = index;
            else r.spriteAtlas = t.value;
        }
        for (auto& [key, value] : t.attributes) {
            if (key == "name") {
                r.spriteName = value;
            } else if (key == "index") {
                int index = 0;
                auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
                if (ec != std::errc() || p != value.data() + value.size()) return false;
                r.spriteIndex = index;
            } else if (key != "tint" && key != "color") {
                // The keys tint and color are accepted without effect; another unknown key refuses
                // the whole tag.
                return false;
            }
        }
        // With neither a name nor an index of 0 or more there is nothing to draw, and the tag
        // stays in the text.
        if (r.spriteName.empty() && r.spriteIndex < 0) return false;
        Flush();
        runs_.push_back(std::move(r));
        return true;
    }

    // A reference, so the base style must outlive the parser.
    const TextStyle& base_;
    std::vector<TextRun> runs_;
    std::string buffer_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::optional<float> alpha_;
    int bold_ = 0, italic_ = 0, underline_ = 0, strike_ = 0;
    bool noparse_ = false;
};
}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, const TextStyle& base) { return Parser(base).Run(text); }

// Sprites vanish, br tags become line breaks, and refused tags remain as written.
std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const TextRun& r : Parse(text))
        if (!r.isSprite) out += r.text;
    return out;
}

// Takes a colour name in any case, or '#' with 3, 4, 6 or 8 hex digits. On failure out is left
// unchanged.
bool RichText::ParseColor(std::string_view value, Color& out) {
    static const std::pair<const char*, Color> names[] = {
        {"black", {0, 0, 0, 1}},       {"blue", {0, 0, 1, 1}},      {"green", {0, 1, 0, 1}},
        {"orange", {1, 0.5f, 0, 1}},   {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"red", {1, 0, 0, 1}},         {"white", {1, 1, 1, 1}},     {"yellow", {1, 1, 0, 1}},
    };
    if (value.empty()) return false;
    if (value[0] != '#') {
        std::string lower = Lower(value);
        for (auto& [name, c] : names)
            if (lower == name) {
                out = c;
                return true;
            }
        return false;
    }
    std::string_view hex = value.substr(1);
    // Checking every digit first keeps the -1 of HexDigit out of the sums below.
    for (char c : hex)
        if (HexDigit(c) < 0) return false;
    auto pair = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
    // Times 17 doubles the digit: 'f' gives 255 and '8' gives 136, the same as "88".
    auto single = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f; };
    // Three and six digits carry no alpha, so the colour is opaque.
    switch (hex.size()) {
        case 3: out = {single(0), single(1), single(2), 1}; return true;
        case 4: out = {single(0), single(1), single(2), single(3)}; return true;
        case 6: out = {pair(0), pair(2), pair(4), 1}; return true;
        case 8: out = {pair(0), pair(2), pair(4), pair(6)}; return true;
        default: return false;
    }
}
