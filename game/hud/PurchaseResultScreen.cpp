/*
 * Shows a menu and fills its title and body labels, then hides it with a delay of 0 when the close
 * button is pressed; a label that is not set is skipped, and the screen still opens.
 */
#include "game/hud/PurchaseResultScreen.h"

#include <string>

#include "game/mart/SoundManager.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(PurchaseResultScreen)

void PurchaseResultScreen::Fields(FieldVisitor& v) {
    v("titleTMP", titleTMP);
    v("bodyTMP", bodyTMP);
}

void PurchaseResultScreen::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressCloseButton", &PurchaseResultScreen::OnPressCloseButton);
}

void PurchaseResultScreen::UpdateContent(std::string_view title, std::string_view body) {
    ShowMenu();
    if (Label* l = titleTMP.Get()) l->SetText(std::string(title));
    if (Label* l = bodyTMP.Get()) l->SetText(std::string(body));
}

void PurchaseResultScreen::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    HideMenuWithDelay(0);
}
