#pragma once
// The HUD's info screen: a title and a body over the HUD (a failed save, a refused purchase).

#include <string_view>

#include "game/hud/MenuController.h"

class Label;

class PurchaseResultScreen : public MenuController {
    PLUMBURY_COMPONENT(PurchaseResultScreen, MenuController)
public:
    Handle<Label> titleTMP;
    Handle<Label> bodyTMP;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Shows the screen with these texts.
    void UpdateContent(std::string_view title, std::string_view body);
    void OnPressCloseButton();
};
