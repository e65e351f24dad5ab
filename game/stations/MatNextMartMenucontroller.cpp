/*
 * Shows and hides the confirm pop-up, and passes a press on its go button to the van through
 * matNextStore, which whoever creates the pop-up must set.
 */
#include "game/stations/MatNextMartMenucontroller.h"

#include "game/stations/MatNextStore.h"
#include "platform/motion/Tween.h"
#include "platform/ui/CanvasGroup.h"

PLUMBURY_REGISTER_COMPONENT(MatNextMartMenucontroller)

void MatNextMartMenucontroller::Fields(FieldVisitor& v) { v("canvasGroup", canvasGroup); }

void MatNextMartMenucontroller::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressGoToNextMart", &MatNextMartMenucontroller::OnPressGoToNextMart);
    t.Bind("OnPressCloseButton", &MatNextMartMenucontroller::OnPressCloseButton);
}

void MatNextMartMenucontroller::Show() {
    if (gameObject().ActiveSelf()) return;
    gameObject().SetActive(true);
    CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    // An earlier Show left alpha at 1, so each opening starts again from 0.
    group->alpha = 0;
    // On real time: the pop-up may open while the game is paused.
    Tween::To(*group, &CanvasGroup::alpha, 1.0f, kFadeSeconds)->SetUpdate(TweenUpdate::Unscaled);
}

void MatNextMartMenucontroller::OnPressGoToNextMart() {
    // The van decides for itself whether it may leave; the pop-up closes either way.
    if (MatNextStore* van = matNextStore.Get()) van->FillUpCompleted();
    gameObject().SetActive(false);
}

void MatNextMartMenucontroller::OnPressCloseButton() { gameObject().SetActive(false); }
