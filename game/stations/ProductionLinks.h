#pragma once
// What factories ask of a class not built yet: the HUD hub that runs the machine booster. The interface is
// mixed into the class named in its comment; factories find it on a handle and skip the call when nothing
// implements it.

#include "game/mart/SharedTypes.h"

// The HUD hub (CanvasManager) as factories see it; goes when the HUD hub is built (issue 15).
class MachineBoosterTimerLink {
public:
    virtual ~MachineBoosterTimerLink() = default;
    // Seconds of game time left on the running machine booster; 0 when none runs.
    virtual float GetMachineBoosterTimer() const = 0;
};
