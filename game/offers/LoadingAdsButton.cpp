/*
 * Turns the icon with one endless tween that lives from OnEnable to OnDisable.
 */
#include "game/offers/LoadingAdsButton.h"

#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(LoadingAdsButton)

void LoadingAdsButton::OnEnable() {
    Tween::KillTweensOf(gameObject());
    // A relative full turn ends where it began, so at linear speed the restart shows no jump.
    Tween::LocalRotate(transform(), {0, 0, -360}, kTurnSeconds, RotateMode::Beyond360)
        ->SetRelative()
        ->SetEase(Ease::Linear)
        ->SetUpdate(TweenUpdate::Unscaled)
        ->SetLoops(-1, LoopType::Restart);
}

void LoadingAdsButton::OnDisable() { Tween::KillTweensOf(gameObject()); }
