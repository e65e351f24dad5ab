/*
 * Runs a password entry by polling: a press opens the shared on-screen keyboard and notes its
 * session, Update watches that session until it ends, and CheckPassword turns the finished text
 * into a stored preference flag.
 */
#include "game/hud/CreditMenuController.h"

#include "game/mart/SoundManager.h"
#include "platform/services/OnScreenKeyboard.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(CreditMenuController)

void CreditMenuController::Fields(FieldVisitor& v) {
    v("passTMP", passTMP);
    v("testPassword", testPassword);
}

void CreditMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressKeyboard", &CreditMenuController::OnPressKeyboard);
    t.Bind("OnPressCloseButton", &CreditMenuController::OnPressCloseButton);
}

void CreditMenuController::OnPressKeyboard() {
    OnScreenKeyboard& keyboard = OnScreenKeyboard::Current();
    keyboard.Open("", OnScreenKeyboard::Layout::Default, false, false, false);
    // Read after Open, so the number belongs to this opening; Update compares it to notice that
    // the keyboard has since been opened for something else.
    keyboardSession_ = keyboard.Session();
    enteringPassword = true;
}

void CreditMenuController::Update() {
    if (!enteringPassword) return;
    const OnScreenKeyboard& keyboard = OnScreenKeyboard::Current();
    // Another field took the keyboard, or the player backed out: nothing to check.
    if (keyboard.Session() != keyboardSession_ || keyboard.GetStatus() == OnScreenKeyboard::Status::Canceled) {
        enteringPassword = false;
        return;
    }
    const auto status = keyboard.GetStatus();
    // Losing focus counts as finishing. CheckPassword clears enteringPassword, so one opening is
    // checked once.
    if (status == OnScreenKeyboard::Status::Done || status == OnScreenKeyboard::Status::LostFocus)
        CheckPassword(keyboard.Text());
}

void CreditMenuController::CheckPassword(std::string_view password) {
    enteringPassword = false;
    // The whole text must be the password: a text that merely holds it somewhere does not count.
    if (!testPassword.empty() && password == testPassword) {
        Prefs::Instance().SetFlag(kTestModePref, true);
        if (Label* l = passTMP.Get()) l->SetText(kEnabledText);
    } else {
        Prefs::Instance().SetFlag(kTestModePref, false);
    }
}

void CreditMenuController::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    HideMenuWithDelay(0);
}
