/*
 * Holds the text, options and status of one keyboard session and edits the text by whole UTF-8
 * characters, so that the limit and Backspace do not split a valid one. Open makes the session
 * visible; the first of Close, Done, Cancel or LoseFocus ends it, and later ones change nothing
 * until the next Open.
 */
#include "platform/services/OnScreenKeyboard.h"

#include <algorithm>

#include "platform/ui/UiEvents.h"

namespace {
// Bytes in the UTF-8 sequence that starts with `lead`; a stray continuation byte counts as one.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

OnScreenKeyboard& OnScreenKeyboard::Current() { return UiEvents::Current().Keyboard(); }

void OnScreenKeyboard::Open(std::string text, Layout layout, bool autocorrection, bool multiline, bool secure,
                            int characterLimit) {
    layout_ = layout;
    autocorrection_ = autocorrection;
    multiline_ = multiline;
    secure_ = secure;
    characterLimit_ = characterLimit < 0 ? 0 : characterLimit;
    text_ = Truncate(text, characterLimit_);
    status_ = Status::Visible;
    opened_ = true;
    ++session_;
}

void OnScreenKeyboard::Close() {
    if (status_ == Status::Visible) status_ = Status::LostFocus;
}

void OnScreenKeyboard::SetText(std::string text) { text_ = Truncate(text, characterLimit_); }

void OnScreenKeyboard::TypeText(std::string_view text) {
    if (!IsVisible()) return;
    int count = CharacterCount(text_);
    for (size_t i = 0; i < text.size();) {
        // A sequence cut off at the end of the input is taken as the bytes that are left.
        size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        std::string_view ch = text.substr(i, n);
        i += n;
        if (!multiline_ && (ch == "\n" || ch == "\r")) {
            Done();
            return;
        }
        // Skips rather than stops, so a line break past the limit still finishes a single-line
        // keyboard: with limit 1, "ab" and a line break keeps "a" and ends as Done.
        if (characterLimit_ > 0 && count >= characterLimit_) continue;
        text_.append(ch);
        ++count;
    }
}

void OnScreenKeyboard::Backspace() {
    if (!IsVisible() || text_.empty()) return;
    // Steps back over continuation bytes to the lead byte: for C3 A9 it moves from the second byte
    // to the first and erases both.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
}

void OnScreenKeyboard::Finish(Status status) {
    if (status_ == Status::Visible) status_ = status;
}

int OnScreenKeyboard::CharacterCount(std::string_view text) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++count) i += SequenceLength(static_cast<unsigned char>(text[i]));
    return count;
}

std::string OnScreenKeyboard::Truncate(std::string_view text, int limit) {
    if (limit <= 0) return std::string(text);
    size_t i = 0;
    for (int count = 0; i < text.size() && count < limit; ++count)
        i += SequenceLength(static_cast<unsigned char>(text[i]));
    // `i` can pass the end when the last sequence is incomplete, hence the min.
    return std::string(text.substr(0, std::min(i, text.size())));
}
