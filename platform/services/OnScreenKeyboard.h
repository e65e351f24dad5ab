#pragma once
// The on-screen keyboard stand-in. The game opens it with a starting text and polls its text and status;
// the player's side (the window's text input, or a test) types into it and finishes it. One keyboard per
// engine (UiEvents owns it); opening it again starts a new session over the old one.

#include <cstdint>
#include <string>
#include <string_view>

class OnScreenKeyboard {
public:
    enum class Layout { Default, NumberPad, Email, Url };
    enum class Status { Visible, Done, Canceled, LostFocus };

    // The running engine's keyboard.
    static OnScreenKeyboard& Current();

    // Game side
    // Shows the keyboard with this text; characterLimit 0 means no limit (counted in characters, not
    // bytes). Single-line keyboards finish on a typed line break.
    void Open(std::string text, Layout layout = Layout::Default, bool autocorrection = true, bool multiline = false,
              bool secure = false, int characterLimit = 0);
    // Hides it as if it lost focus.
    void Close();
    bool IsVisible() const { return status_ == Status::Visible; }
    bool WasOpened() const { return opened_; }
    Status GetStatus() const { return status_; }
    const std::string& Text() const { return text_; }
    // Replaces the text (kept within the limit).
    void SetText(std::string text);
    // Grows with every Open, so a field can tell whether the keyboard is still its own.
    uint64_t Session() const { return session_; }
    Layout GetLayout() const { return layout_; }
    bool Autocorrection() const { return autocorrection_; }
    bool Multiline() const { return multiline_; }
    bool Secure() const { return secure_; }
    int CharacterLimit() const { return characterLimit_; }

    // Player side; ignored while the keyboard is not visible
    // Appends UTF-8 text; characters past the limit are dropped.
    void TypeText(std::string_view text);
    // Removes the last character.
    void Backspace();
    void Done() { Finish(Status::Done); }
    void Cancel() { Finish(Status::Canceled); }
    void LoseFocus() { Finish(Status::LostFocus); }

    // Characters (UTF-8 code points) in a text.
    static int CharacterCount(std::string_view text);
    // The text cut to at most `limit` characters; limit 0 keeps it whole.
    static std::string Truncate(std::string_view text, int limit);

private:
    void Finish(Status status);

    std::string text_;
    Status status_ = Status::LostFocus;
    bool opened_ = false;
    uint64_t session_ = 0;
    Layout layout_ = Layout::Default;
    bool autocorrection_ = true;
    bool multiline_ = false;
    bool secure_ = false;
    int characterLimit_ = 0;
};
