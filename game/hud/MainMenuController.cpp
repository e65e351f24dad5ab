/*
 * Acts as a front for the HUD's CanvasManager: its menu buttons forward their presses there, and
 * UpdateInternalNotif copies the badges of the HUD's own buttons onto this menu's. Closing is the
 * one press handled here.
 */
#include "game/hud/MainMenuController.h"

#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/SoundManager.h"

PLUMBURY_REGISTER_COMPONENT(MainMenuController)

void MainMenuController::Fields(FieldVisitor& v) {
    v("manageMenuButton", manageMenuButton);
    v("upgradeMenuButton", upgradeMenuButton);
}

void MainMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressCloseButton", &MainMenuController::OnPressCloseButton);
    t.Bind("OnPressManageMenuButton", &MainMenuController::OnPressManageMenuButton);
    t.Bind("OnPressUpgradeMenuButton", &MainMenuController::OnPressUpgradeMenuButton);
    t.Bind("OnPressSettingButton", &MainMenuController::OnPressSettingButton);
    t.Bind("OnPressHatButton", &MainMenuController::OnPressHatButton);
}

// Looked up afresh on every call, and null without a GameManager or canvas manager; a forwarded
// press then does nothing.
CanvasManager* MainMenuController::Hub() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->canvasManagerInstance.Get() : nullptr;
}

void MainMenuController::UpdateInternalNotif() {
    CanvasManager* hub = Hub();
    // Without the hub the badges are left as they were, not switched off.
    if (!hub) return;
    auto copy = [](const Handle<MyMenuButton>& from, const Handle<MyMenuButton>& to) {
        MyMenuButton* target = to.Get();
        if (!target) return;
        MyMenuButton* source = from.Get();
        // A missing HUD button counts as unbadged, so its counterpart here is switched off instead
        // of keeping an old badge.
        if (source && source->notifOn()) target->TurnOnNotif();
        else target->TurnOffNotif();
    };
    copy(hub->upgradeMenuButton, upgradeMenuButton);
    copy(hub->manageMenuButton, manageMenuButton);
}

void MainMenuController::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    // The sound manager is told that play resumes as part of closing. The menu is then hidden, not
    // destroyed, so the same object can be shown again.
    SoundManager::GameIsInGameplayMode();
    gameObject().SetActive(false);
}

void MainMenuController::OnPressManageMenuButton() {
    if (CanvasManager* hub = Hub()) hub->OnPressManageMenuButton();
}

void MainMenuController::OnPressUpgradeMenuButton() {
    if (CanvasManager* hub = Hub()) hub->OnPressUpgradeButton();
}

void MainMenuController::OnPressSettingButton() {
    if (CanvasManager* hub = Hub()) hub->OnPressSettingMenuButton();
}

void MainMenuController::OnPressHatButton() {
    if (CanvasManager* hub = Hub()) hub->OnPressHatButton();
}
