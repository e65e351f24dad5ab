/*
 * Passes a tap on to the HUD's CanvasManager, which shows the info screen; without a GameManager
 * or canvas manager the tap only makes its sound.
 */
#include "game/hud/InfoButtonController.h"

#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/SoundManager.h"

PLUMBURY_REGISTER_COMPONENT(InfoButtonController)

void InfoButtonController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressInfoButton", &InfoButtonController::OnPressInfoButton);
}

void InfoButtonController::OnPressInfoButton() {
    SoundManager::PlayTapSfx();
    GameManager* gm = GameManager::instance.Get();
    if (CanvasManager* hub = gm ? gm->canvasManagerInstance.Get() : nullptr) hub->ShowInfoFromInfoButton();
}
