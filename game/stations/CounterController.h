#pragma once
// A HUD counter (the wallet's cash) with its effects: an endless pulse while cash drains into a mat, and a
// shake, once or endless, when the player cannot pay.

#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/motion/Tween.h"

class CounterController : public Component {
    PLUMBURY_COMPONENT(CounterController, Component)
public:
    // Editor-set
    Handle<RectTransform> cashRT;         // the part that pulses and shakes
    Handle<RectTransform> imageHolderRT;  // not used
    Handle<Label> cashTMP;

    bool isPulsatingCash = false;
    bool isShakingCash = false;
    Vec3 originalCashPos{};  // the counter's anchored position at creation (z 0)

    void Fields(FieldVisitor& v) override;

    // Pulse: scale 1.25 and back, 0.25 s each way, until stopped; a second call while it runs does nothing.
    void PulsatingCash();
    // Always back to scale 1 in 0.25 s.
    void StopPulsatingCash();
    // A 0.25 s shake of the anchored position, strength 10, fading out.
    void ShakeCashOnce();
    // The same shake back and forth until stopped; a second call while it runs does nothing.
    void ShakingCash();
    // Back to the creation position in 0.2 s.
    void StopShakingCash();
    Label* GetCashText() const { return cashTMP.Get(); }

protected:
    void Awake() override;

private:
    void KillCounterTweens();
    TweenHandle Shake();
};
