#pragma once
// Rich-text markup of labels, parsed into styled runs for drawing and stripped to plain text for reading.
//
// Tags: <b> <i> <u> <s> (bold, italic, underline, strike-through), <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name>
// (names: black, blue, green, orange, purple, red, white, yellow), <alpha=#AA>, <size=N> (canvas units),
// <size=N%> and <size=+N>/<size=-N> (relative to the enclosing size), each closed by </tag>; <br> (a line
// break); <sprite=N>, <sprite name="icon">, <sprite="atlas" name="icon"> and <sprite="atlas" index=N>
// (an inline icon); <noparse>...</noparse> (markup shown as it stands). Values may be quoted. A tag that
// is unknown or malformed, or a closing tag with nothing open, stays in the text as written.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

// A stretch of text in one style, or one inline icon.
struct TextRun {
    std::string text;  // UTF-8; empty for an icon
    Color color = Color::White();
    float size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    // Inline icon: the sprite's name or index (-1 when named) within the atlas (empty for the default one).
    bool isSprite = false;
    std::string spriteAtlas;
    std::string spriteName;
    int spriteIndex = -1;
};

// The style a text starts in.
struct TextStyle {
    Color color = Color::White();
    float size = 36;
    bool bold = false;
    bool italic = false;
};

class RichText {
public:
    // Styled runs in reading order; neighbours in the same style are merged.
    static std::vector<TextRun> Parse(std::string_view text, const TextStyle& base = {});
    // The text as read: tags removed, <br> as a line break, icons left out.
    static std::string Strip(std::string_view text);
    // A colour value as tags write it ("#FF8800", "#F80C", "red"); false when it is not one.
    static bool ParseColor(std::string_view value, Color& out);
};
