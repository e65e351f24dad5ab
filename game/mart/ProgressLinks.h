#pragma once
// What the progress record (ProgressManager) and the unlock-chain builder (ProgressionData) ask of stations
// and managers not built yet. Each interface is mixed into the class named in its comment beside that
// class's own base (MasterController, MatController...) and goes when that class is built; until then the
// registry reaches it by a cross-cast on the component and passes by components that do not implement it.

#include <string>
#include <string_view>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Fields.h"
#include "platform/core/Handle.h"

class GameObject;
class Transform;

// A hired carrier: shelf stocker, chef or farmer (PlayerWorkerAgentController and its kinds).
// Goes when the hired workers are built (issue 17).
class WorkerLink {
public:
    virtual ~WorkerLink() = default;
    virtual WorkerType GetWorkerType() const = 0;  // Shelf, Chef or Farmer
    virtual int GetStackLevel() const = 0;         // currentStackLevel (the carry level)
    virtual int GetSpeedLevel() const = 0;         // currentSpeedLevel
    virtual void SetWorkerIndex(int index) = 0;    // workerIndex
    virtual std::string GetWorkerName() const = 0;              // workerName
    virtual AssetAddress GetWorkerStackIconSprite() const = 0;  // workerStackSpriteIcon
};

// A hired cashier (WorkerCashierController).
// Goes when the hired cashiers are built (issue 17).
class HiredCashierLink {
public:
    virtual ~HiredCashierLink() = default;
};

// The van to the next mart (MatNextStore).
// Goes when the van is built (issue 18).
class NextMartVanLink {
public:
    virtual ~NextMartVanLink() = default;
};

// A store tile (StoreTileController).
// Goes when the store tiles are built (issue 18).
class StoreTileLink {
public:
    virtual ~StoreTileLink() = default;
    // What the camera frames when the tile unlocks: zoomOutHighglightTransform, or the tile itself.
    virtual Transform& GetZoomOutHighlightTransform() = 0;
};
