#pragma once
// A pool of goods objects that hands each one out reset and of the asked kind. The game's goods come from
// MyObjectPool; this one is kept for scenes that place their own.

#include "game/mart/GameObjectPool.h"
#include "game/mart/SharedTypes.h"

class MyObjectController;

class InputItemPool : public GameObjectPool {
    PLUMBURY_COMPONENT(InputItemPool, GameObjectPool)
public:
    // A pooled good, activated, reset for reuse and given `type`. Null without a template.
    GameObject* GetObject(MyObjectType type);
    // The same, as the store layer's goods class (instantiated there).
    template <class Goods = MyObjectController>
    Goods* Get(MyObjectType type) {
        GameObject* obj = GetObject(type);
        return obj ? obj->GetComponent<Goods>() : nullptr;
    }
};
