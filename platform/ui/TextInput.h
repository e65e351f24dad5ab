#pragma once
// A text field: a click focuses it and opens the on-screen keyboard; what the player types there shows in
// the field (polled each frame in LateUpdate), and the edit ends when the keyboard is done, cancelled
// (the text goes back to what it was) or loses focus, or when the field is deactivated.

#include <string>

#include "platform/ui/Label.h"
#include "platform/services/OnScreenKeyboard.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSignal.h"

class TextInput : public Selectable, public PointerClickHandler {
    PLUMBURY_COMPONENT(TextInput, Selectable)
public:
    enum class LineType { SingleLine, MultiLine };

    // Shows the text (dots when secure); the placeholder shows while the text is empty.
    Handle<Label> textComponent;
    Handle<Graphic> placeholder;
    int characterLimit = 0;  // characters; 0 for no limit
    LineType lineType = LineType::SingleLine;
    OnScreenKeyboard::Layout keyboardLayout = OnScreenKeyboard::Layout::Default;
    bool secure = false;
    UiSignal<std::string> onValueChanged;
    UiSignal<std::string> onEndEdit;

    // Text
    const std::string& Text() const { return text_; }
    // Kept within the limit (and to one line for single-line fields); listeners hear of a change.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

    // Focus
    bool IsFocused() const { return focused_; }
    // Focuses the field and opens the keyboard with its text.
    void ActivateInputField();
    // Ends the edit as it stands (onEndEdit runs).
    void DeactivateInputField();

    void OnPointerClick(const PointerEvent& e) override;

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Set(std::string text, bool notify);
    std::string Limit(std::string text) const;
    void UpdateLabel();
    void EndEdit(bool restore);

    std::string text_;
    bool focused_ = false;
    uint64_t session_ = 0;       // the keyboard session this field opened
    std::string originalText_;  // the text when the edit began, for cancel
};

PLUMBURY_ENUM_NAMES(TextInput::LineType, "SingleLine", "MultiLine");
PLUMBURY_ENUM_NAMES(OnScreenKeyboard::Layout, "Default", "NumberPad", "Email", "Url");
