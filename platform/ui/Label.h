#pragma once
// A text on a canvas. The text is kept as written, markup included (see RichText.h); PlainText() is what a
// reader sees, Runs() what the window draws.

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

class Label : public Graphic {
    PLUMBURY_COMPONENT(Label, Graphic)
public:
    enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
    enum class FontStyle { Normal, Bold, Italic, BoldItalic };

    std::string text;
    float fontSize = 36;  // canvas units
    Alignment alignment = Alignment::TopLeft;
    FontStyle fontStyle = FontStyle::Normal;
    // Off shows markup as it stands.
    bool richText = true;
    // Wrap at the rectangle's width (drawing only).
    bool wordWrap = true;

    void SetText(std::string value) { text = std::move(value); }
    // The text without markup.
    std::string PlainText() const;
    // Styled runs, starting from this label's colour, size and style.
    std::vector<TextRun> Runs() const;

    void Fields(FieldVisitor& v) override;
};

PLUMBURY_ENUM_NAMES(Label::Alignment, "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft",
                    "Bottom", "BottomRight");
PLUMBURY_ENUM_NAMES(Label::FontStyle, "Normal", "Bold", "Italic", "BoldItalic");
