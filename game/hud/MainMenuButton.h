#pragma once
// The expandable main-menu button of the HUD: opens and closes a panel of inner buttons, and mirrors the
// badges of the manage and upgrade buttons onto itself and onto their inner copies.

#include "game/hud/MyMenuButton.h"

class MainMenuButton : public MyMenuButton {
    PLUMBURY_COMPONENT(MainMenuButton, MyMenuButton)
public:
    // Editor-set. The watched HUD buttons and their inner copies are the map and upgrade buttons of the
    // menus that come later; any badge-carrying button does.
    Handle<MyMenuButton> manageMenuButton;
    Handle<MyMenuButton> upgradeMenuButton;
    Handle<GameObject> internalButtonHolderObj;  // the panel of inner buttons
    Handle<MyMenuButton> internalManageMenuButton;
    Handle<MyMenuButton> internalUpgradeMenuButton;
    Handle<GameObject> manageMenuTransformButton;  // layout only
    Handle<GameObject> upgradeMenuTransformButton;
    Handle<GameObject> hatTransformButton;
    Handle<GameObject> settingTransformButton;
    Handle<GameObject> menuOffObj;  // the closed icon
    Handle<GameObject> menuOnObj;   // the open icon

    bool isMenuOn = false;
    bool isNotifOn = false;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Button: opens or closes the inner panel.
    void OnPressMenuButton();
    // Copies the watched badges: the manage pair, then the upgrade pair; its own badge goes off only when
    // neither watched button is badged.
    void UpdateNotification();
};
