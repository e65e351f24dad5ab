/*
 * Drives the badge and the pulse with scale tweens, stopping earlier ones on the same transform
 * first so that two never fight over one scale.
 */
#include "game/hud/MyMenuButton.h"

#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(MyMenuButton)

void MyMenuButton::Fields(FieldVisitor& v) { v("notifTransform", notifTransform); }

void MyMenuButton::TurnOnNotif() {
    notifOn_ = true;
    GameObject* badge = notifTransform.Get();
    if (!badge || badge->ActiveSelf()) return;
    Tween::KillTweensOf(badge->transform);
    badge->transform.SetLocalScale(Vec3::Zero());
    badge->SetActive(true);
    Tween::Scale(badge->transform, 1.0f, kBadgePopSeconds)->SetEase(Ease::OutBack);
}

void MyMenuButton::TurnOffNotif() {
    notifOn_ = false;
    GameObject* badge = notifTransform.Get();
    if (!badge || !badge->ActiveSelf()) return;
    // Stops a pop still in progress from scaling the hidden badge.
    Tween::KillTweensOf(badge->transform);
    badge->SetActive(false);
}

void MyMenuButton::TurnOnAnimation() {
    Tween::KillTweensOf(transform());
    Tween::Scale(transform(), kPulseScale, kPulseSeconds)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
}

void MyMenuButton::TurnOffAnimation() {
    // The pulse loops without end, so it must be stopped before the button can settle at 1.
    Tween::KillTweensOf(transform());
    Tween::Scale(transform(), 1.0f, kPulseBackSeconds);
}
