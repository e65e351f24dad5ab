#pragma once
// What the player's character reads of a joystick: the on-screen joystick of the HUD (Joystick), or any
// other steering source such as the autoplayer. Kept apart from the UI toolkit so that the character's
// code needs none of it.

class JoystickInput {
public:
    virtual ~JoystickInput() = default;

    // Output, each axis -1 to 1; the vector's length is at most 1.
    virtual float Horizontal() const = 0;
    virtual float Vertical() const = 0;
    // A finger is down on the joystick (inside its dead zone too).
    virtual bool IsPointerDown() const = 0;

    // Releasing
    // Before a menu or popup: the finger counts as lifted even if it stays on the screen.
    virtual void ResetControlForMenu() = 0;
    // Before a rewarded video: the input is zeroed; the finger stays down.
    virtual void ResetControl() = 0;
    // The joystick shown or hidden on the HUD.
    virtual void SetShown(bool shown) = 0;
};
