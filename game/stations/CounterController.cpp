/*
 * Animates a cash counter with a scale pulse and a position shake, either endless or, for the
 * shake, once. Starting or stopping an effect first kills the counter's running tweens, so the
 * newest one has the counter to itself.
 */
#include "game/stations/CounterController.h"

PLUMBURY_REGISTER_COMPONENT(CounterController)

namespace {
constexpr float kPulseScale = 1.25f;
constexpr float kPulseDuration = 0.25f;
constexpr float kShakeDuration = 0.25f;
constexpr float kShakeStrength = 10;
constexpr int kShakeVibrato = 20;
constexpr float kReturnDuration = 0.2f;
}  // namespace

void CounterController::Fields(FieldVisitor& v) {
    v("cashRT", cashRT);
    v("imageHolderRT", imageHolderRT);
    v("cashTMP", cashTMP);
}

void CounterController::Awake() {
    if (RectTransform* rt = cashRT.Get()) {
        const Vec2 p = rt->AnchoredPosition();
        // The resting position, which StopShakingCash returns to.
        originalCashPos = {p.x, p.y, 0};
    }
}

void CounterController::KillCounterTweens() {
    RectTransform* rt = cashRT.Get();
    if (!rt) return;
    // The pulse is registered on the transform, the shake and the return on the RectTransform, so
    // both targets must be cleared.
    Tween::KillTweensOf(rt->transform());
    Tween::KillTweensOf(*rt);
}

void CounterController::PulsatingCash() {
    RectTransform* rt = cashRT.Get();
    if (isPulsatingCash || !rt) return;
    isPulsatingCash = true;
    KillCounterTweens();
    // Loops without end between the starting scale and 1.25, 0.25 s each way.
    Tween::Scale(rt->transform(), kPulseScale, kPulseDuration)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
}

void CounterController::StopPulsatingCash() {
    isPulsatingCash = false;
    RectTransform* rt = cashRT.Get();
    if (!rt) return;
    KillCounterTweens();
    // Killing the pulse can leave the counter at some scale between, such as 1.1, so it is eased
    // back to 1.
    Tween::Scale(rt->transform(), 1.0f, kPulseDuration);
}

// The callbacks hold a handle, so a counter destroyed during the shake is skipped.
TweenHandle CounterController::Shake() {
    Handle<RectTransform> h(cashRT);
    return Tween::Shake(
        Handle<Object>(h),
        [h] {
            RectTransform* rt = h.Get();
            const Vec2 p = rt ? rt->AnchoredPosition() : Vec2{};
            return Vec3{p.x, p.y, 0};
        },
        [h](Vec3 p) {
            if (RectTransform* rt = h.Get()) rt->SetAnchoredPosition({p.x, p.y});
        },
        kShakeDuration, Vec3{kShakeStrength, kShakeStrength, 0}, kShakeVibrato, 0, true);
}

void CounterController::ShakeCashOnce() {
    if (!cashRT) return;
    KillCounterTweens();
    Shake();
}

void CounterController::ShakingCash() {
    if (isShakingCash || !cashRT) return;
    isShakingCash = true;
    KillCounterTweens();
    if (TweenHandle shake = Shake()) shake->SetLoops(-1, LoopType::Yoyo);
}

void CounterController::StopShakingCash() {
    isShakingCash = false;
    if (!cashRT) return;
    KillCounterTweens();
    Handle<RectTransform> h(cashRT);
    // A killed shake can leave the counter off its place, so it glides from where it is to the
    // stored position.
    Tween::To(
        Handle<Object>(h),
        std::function<Vec3()>([h] {
            RectTransform* rt = h.Get();
            const Vec2 p = rt ? rt->AnchoredPosition() : Vec2{};
            return Vec3{p.x, p.y, 0};
        }),
        std::function<void(Vec3)>([h](Vec3 p) {
            if (RectTransform* rt = h.Get()) rt->SetAnchoredPosition({p.x, p.y});
        }),
        originalCashPos, kReturnDuration);
}
