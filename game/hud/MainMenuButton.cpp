/*
 * Toggles the inner panel with its open and closed icons, and separately copies two watched badges
 * inward. The two jobs share no state: isMenuOn belongs to the press, isNotifOn to
 * UpdateNotification, which has to be called again whenever a watched badge changes.
 */
#include "game/hud/MainMenuButton.h"

PLUMBURY_REGISTER_COMPONENT(MainMenuButton)

namespace {
void SetShown(const Handle<GameObject>& h, bool shown) {
    if (GameObject* o = h.Get()) o->SetActive(shown);
}
}  // namespace

void MainMenuButton::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("manageMenuButton", manageMenuButton);
    v("upgradeMenuButton", upgradeMenuButton);
    v("internalButtonHolderObj", internalButtonHolderObj);
    v("internalManageMenuButton", internalManageMenuButton);
    v("internalUpgradeMenuButton", internalUpgradeMenuButton);
    v("manageMenuTransformButton", manageMenuTransformButton);
    v("upgradeMenuTransformButton", upgradeMenuTransformButton);
    v("hatTransformButton", hatTransformButton);
    v("settingTransformButton", settingTransformButton);
    v("menuOffObj", menuOffObj);
    v("menuOnObj", menuOnObj);
    v("isMenuOn", isMenuOn);
}

void MainMenuButton::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressMenuButton", &MainMenuButton::OnPressMenuButton);
    t.Bind("UpdateNotification", &MainMenuButton::UpdateNotification);
}

void MainMenuButton::OnPressMenuButton() {
    isMenuOn = !isMenuOn;
    SetShown(internalButtonHolderObj, isMenuOn);
    SetShown(menuOnObj, isMenuOn);
    SetShown(menuOffObj, !isMenuOn);
}

void MainMenuButton::UpdateNotification() {
    // Cleared first, because either pair below may set it and neither clears it.
    isNotifOn = false;
    auto mirror = [this](const Handle<MyMenuButton>& watched, const Handle<MyMenuButton>& inner) {
        MyMenuButton* innerButton = inner.Get();
        if (MyMenuButton* w = watched.Get(); w && w->notifOn()) {
            isNotifOn = true;
            TurnOnNotif();
            if (innerButton) innerButton->TurnOnNotif();
        } else if (innerButton) {
            // Only the inner copy goes off here; this button's own badge waits until both pairs
            // have been seen.
            innerButton->TurnOffNotif();
        }
    };
    mirror(manageMenuButton, internalManageMenuButton);
    mirror(upgradeMenuButton, internalUpgradeMenuButton);
    // With manage badged and upgrade not, the flag is still true here, so the badge lit by the
    // first pair stays.
    if (!isNotifOn) TurnOffNotif();
}
