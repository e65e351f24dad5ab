/*
 * Turns a label's text into plain text or styled runs. With markup on, both go through the
 * RichText parser; with it off, the text passes unchanged and becomes a single run in the label's
 * own style.
 */
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(Label)

std::string Label::PlainText() const { return richText ? RichText::Strip(text) : text; }

std::vector<TextRun> Label::Runs() const {
    TextStyle base;
    base.color = color;
    base.size = fontSize;
    base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
    base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
    if (richText) return RichText::Parse(text, base);
    TextRun r;
    r.text = text;
    r.color = base.color;
    r.size = base.size;
    r.bold = base.bold;
    r.italic = base.italic;
    // No run for empty text, which matches what the parser returns.
    if (r.text.empty()) return {};
    return {r};
}

void Label::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("fontStyle", fontStyle);
    v("richText", richText);
    v("wordWrap", wordWrap);
}
