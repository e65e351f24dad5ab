#pragma once
// What factories and shelves ask of classes not built yet: the hired worker that helps a station and the
// HUD hub that runs the machine booster. Each interface is mixed into the class named in its comment; the
// stations find it on a handle and skip the call when nothing implements it.

#include "game/mart/SharedTypes.h"

// A hired shelf stocker, chef or farmer (PlayerWorkerAgentController); goes when the hired workers are
// built (issue 17).
class WorkerHelpLink {
public:
    virtual ~WorkerHelpLink() = default;
    // Fetch goods of this kind for the station that asks.
    virtual void Help(MyObjectType type) = 0;
};

// The HUD hub (CanvasManager) as factories see it; goes when the HUD hub is built (issue 15).
class MachineBoosterTimerLink {
public:
    virtual ~MachineBoosterTimerLink() = default;
    // Seconds of game time left on the running machine booster; 0 when none runs.
    virtual float GetMachineBoosterTimer() const = 0;
};
