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

// The van to the next mart (MatNextStore).
// Goes when the van is built.
class NextMartVanLink {
public:
    virtual ~NextMartVanLink() = default;
};

// A store tile (StoreTileController).
// Goes when the store tiles are built.
class StoreTileLink {
public:
    virtual ~StoreTileLink() = default;
    // What the camera frames when the tile unlocks: zoomOutHighglightTransform, or the tile itself.
    virtual Transform& GetZoomOutHighlightTransform() = 0;
};
