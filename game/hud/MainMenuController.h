#pragma once
// The menu behind the main-menu button: copies the hub's manage and upgrade badges each time it is shown and
// forwards its buttons to the hub's menu router.

#include "game/hud/MenuController.h"
#include "game/hud/MyMenuButton.h"

class CanvasManager;

class MainMenuController : public MenuController {
    PLUMBURY_COMPONENT(MainMenuController, MenuController)
public:
    // Editor-set: its own two buttons.
    Handle<MyMenuButton> manageMenuButton;
    Handle<MyMenuButton> upgradeMenuButton;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Its badges take the state of the hub's upgrade and manage buttons.
    void UpdateInternalNotif();

    // Buttons
    void OnPressCloseButton();
    void OnPressManageMenuButton();
    void OnPressUpgradeMenuButton();
    void OnPressSettingButton();
    void OnPressHatButton();

protected:
    void OnEnable() override { UpdateInternalNotif(); }

private:
    static CanvasManager* Hub();
};
