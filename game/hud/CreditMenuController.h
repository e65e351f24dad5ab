#pragma once
// The credits menu, with a hidden field that switches the test mode for the next app start: the exact
// test password turns it on, any other text turns it off. The password is a setting of the menu; it is
// never written to the log.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/hud/MenuController.h"

class Label;

class CreditMenuController : public MenuController {
    PLUMBURY_COMPONENT(CreditMenuController, MenuController)
public:
    static constexpr const char* kTestModePref = "ABMode";
    static constexpr const char* kEnabledText = "AB is enabled. Pls restart the game";

    Handle<Label> passTMP;
    std::string testPassword = "BraveOtterz-3817";  // editor-set
    bool enteringPassword = false;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Opens the on-screen keyboard; its text is checked once it is done or loses focus.
    void OnPressKeyboard();
    void CheckPassword(std::string_view password);
    void OnPressCloseButton();

protected:
    void Update() override;

private:
    uint64_t keyboardSession_ = 0;
};
