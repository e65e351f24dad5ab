#pragma once
// Base of the HUD buttons that carry a notification badge: the badge pops in and out, and the button can
// pulse to draw the eye. Subclasses refresh their badge and unlock their event in their own way.

#include "platform/core/Engine.h"

class MyMenuButton : public Component {
    PLUMBURY_COMPONENT(MyMenuButton, Component)
public:
    static constexpr float kBadgePopSeconds = 0.25f;
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr float kPulseBackSeconds = 0.1f;

    // Editor-set: the badge object; may be unset, then the badge operations only change notifOn.
    Handle<GameObject> notifTransform;

    void Fields(FieldVisitor& v) override;

    // Badge
    // Whether the badge is logically on, whether or not a badge object exists.
    bool notifOn() const { return notifOn_; }
    // Pops a hidden badge in (scale 0 to 1, out-back); a badge already shown stays as it is.
    void TurnOnNotif();
    void TurnOffNotif();

    // Pulse: the button scales to 1.2 and back endlessly until TurnOffAnimation brings it back to 1.
    void TurnOnAnimation();
    void TurnOffAnimation();

    // Subclass hooks, empty here.
    virtual void UpdateNotifButton() {}
    virtual void UnlockEvent() {}

private:
    bool notifOn_ = false;
};
