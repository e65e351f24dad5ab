/*
 * Closes the booster info screen: the cancel sound plays, then the object is hidden and destroyed
 * rather than kept for reuse.
 */
#include "game/hud/InfoBoosterMenuController.h"

#include "game/mart/SoundManager.h"

PLUMBURY_REGISTER_COMPONENT(InfoBoosterMenuController)

void InfoBoosterMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressCloseButton", &InfoBoosterMenuController::OnPressCloseButton);
}

void InfoBoosterMenuController::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    gameObject().SetActive(false);
    Destroy(&gameObject());
}
