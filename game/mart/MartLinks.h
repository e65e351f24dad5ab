#pragma once
// What the mart manager, the pools and the goods ask of classes not built yet. Each interface is
// implemented by the class named in its comment and goes when that class is built; until then it is found
// on the object that class registers with GameManager (or in the scene), and a call finds nothing.

#include "game/mart/SceneTypes.h"
#include "game/mart/SharedTypes.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

// The 3D city map (Map3DController, on the map template).
// Goes when the 3D map is built.
class MartMapLink {
public:
    virtual ~MartMapLink() = default;
    // Where the marker of that mart stands on the map.
    virtual Vec3 GetPositionForScene(MySceneType sceneType) const = 0;
};

// The object of `handle` seen through interface L, or null when it is gone or does not implement L.
template <class L, class T>
L* LinkOf(const Handle<T>& handle) {
    return dynamic_cast<L*>(Object::Find(handle.Id()));
}
