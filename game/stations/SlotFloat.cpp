/*
 * Starts one endless back-and-forth move between the place's starting height and a point yFloatPos
 * above it, after a random delay.
 */
#include "game/stations/SlotFloat.h"

PLUMBURY_REGISTER_COMPONENT(SlotFloat)

void SlotFloat::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("floatDuration", floatDuration);
    v("yFloatPos", yFloatPos);
}

void SlotFloat::Start() {
    const float delay = Random::Range(1.0f, 5.0f);
    // The target is fixed from the height at this moment: starting at y 2 with yFloatPos 1, the
    // place moves between 2 and 3.
    floatTween_ = Tween::MoveY(transform(), transform().Position().y + yFloatPos, floatDuration)
                      ->SetEase(Ease::Linear)
                      ->SetLoops(-1, LoopType::Yoyo)
                      ->SetDelay(delay);
}
