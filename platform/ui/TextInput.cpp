/*
 * Edits a string through the on-screen keyboard. Activation opens a keyboard session and remembers
 * the starting text; LateUpdate polls that session, copies its text in and ends the edit according
 * to its status. Changes made through Set are limited first, then shown in the label, then
 * announced.
 */
#include "platform/ui/TextInput.h"

PLUMBURY_REGISTER_COMPONENT(TextInput)

std::string TextInput::Limit(std::string text) const {
    // Line breaks go before the cut, so they use up none of the character limit.
    if (lineType == LineType::SingleLine) std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return OnScreenKeyboard::Truncate(text, characterLimit);
}

void TextInput::Set(std::string text, bool notify) {
    text = Limit(std::move(text));
    // Compared after limiting, so input that is cut back to the same text raises no call.
    if (text == text_) return;
    text_ = std::move(text);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void TextInput::UpdateLabel() {
    if (Label* label = textComponent.Get())
        label->text = secure ? std::string(static_cast<size_t>(OnScreenKeyboard::CharacterCount(text_)), '*') : text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void TextInput::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    OnScreenKeyboard& keyboard = OnScreenKeyboard::Current();
    keyboard.Open(text_, keyboardLayout, false, lineType == LineType::MultiLine, secure, characterLimit);
    // The session tells this field's keyboard from one opened later by someone else.
    session_ = keyboard.Session();
    originalText_ = text_;
    focused_ = true;
}

void TextInput::DeactivateInputField() { EndEdit(false); }

void TextInput::EndEdit(bool restore) {
    if (!focused_) return;
    // Cleared before any listener runs, so one that deactivates the field cannot end the edit
    // twice.
    focused_ = false;
    OnScreenKeyboard& keyboard = OnScreenKeyboard::Current();
    if (keyboard.Session() == session_) keyboard.Close();
    // Cancelling announces the restored text, if it differs, before onEndEdit.
    if (restore) Set(originalText_, true);
    onEndEdit.Invoke(text_);
}

void TextInput::OnPointerClick(const PointerEvent& e) {
    if (!IsInteractable()) return;
    ActivateInputField();
}

void TextInput::LateUpdate() {
    if (!focused_) return;
    OnScreenKeyboard& keyboard = OnScreenKeyboard::Current();
    if (keyboard.Session() != session_) {
        // Someone else opened the keyboard: this edit is over.
        EndEdit(false);
        return;
    }
    if (keyboard.Text() != text_) {
        Set(keyboard.Text(), true);
        // When limiting altered the text, the keyboard gets the kept version back; otherwise the
        // two would differ again every frame.
        if (keyboard.Text() != text_) keyboard.SetText(text_);
    }
    // Read after the text is copied, so input arriving together with Done is kept.
    switch (keyboard.GetStatus()) {
        case OnScreenKeyboard::Status::Visible: break;
        case OnScreenKeyboard::Status::Canceled: EndEdit(true); break;
        case OnScreenKeyboard::Status::Done:
        case OnScreenKeyboard::Status::LostFocus: EndEdit(false); break;
    }
}

void TextInput::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("text", text_);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
    v("characterLimit", characterLimit);
    v("lineType", lineType);
    v("keyboardLayout", keyboardLayout);
    v("secure", secure);
    v("onValueChanged", onValueChanged);
    v("onEndEdit", onEndEdit);
}

void TextInput::Awake() {
    Selectable::Awake();
    text_ = Limit(text_);
    onValueChanged.ValidateCalls(*this, "onValueChanged");
    onEndEdit.ValidateCalls(*this, "onEndEdit");
}

void TextInput::OnEnable() { UpdateLabel(); }

void TextInput::OnDisable() {
    Selectable::OnDisable();
    // Disabling in mid-edit keeps what was typed and still raises onEndEdit.
    EndEdit(false);
}
