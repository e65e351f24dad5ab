#pragma once
// A HUD offer button: shown for a number of seconds of game time, then hidden by itself. The component's
// enabled state is the shown state. It shows the coupon icon while the player holds coupons, else the
// video icon.

#include "platform/core/Engine.h"

class CanvasGroup;

class AdsButtonController : public Component {
    PLUMBURY_COMPONENT(AdsButtonController, Component)
public:
    Handle<GameObject> adObj;      // the video icon
    Handle<GameObject> couponObj;  // the coupon icon
    Handle<CanvasGroup> myCanvasGroup;
    bool shouldStartCountingHideTimer = false;
    float hideTimer = 0;         // seconds the offer stays
    float currentHideTimer = 0;  // seconds it has been shown

    void Fields(FieldVisitor& v) override;

    // Slot 4: shown for `seconds`, the hide clock at 0.
    virtual void ActivateWithTimer(float seconds);
    // Slot 5: the offered amount, for buttons that offer one.
    virtual void UpdateCashText() {}
    // Slot 6: pays an extra-cash reward of `amount` (the extra-cash button).
    virtual void RewardPlayerWithExtraCash(int amount) {}
    void SetCouponVisibility(bool hasCoupons);
    void HideButton();
    bool IsShown() const { return Enabled(); }

protected:
    void Update() override;
    // The hide clock ran out; the button hides right after.
    virtual void OnHideTimerEnded() {}
};
