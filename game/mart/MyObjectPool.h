#pragma once
// The mart's goods pool (GameManager.itemPool): inactive copies of the goods template made when the scene
// starts, handed out reset and of the asked kind, more made when none is free. Goods destroyed by whoever
// holds them (a cash note at the end of its flight) simply leave the pool.

#include "game/mart/GameObjectPool.h"
#include "game/mart/SharedTypes.h"

class MyObjectController;

class MyObjectPool : public Component {
    PLUMBURY_COMPONENT(MyObjectPool, Component)
public:
    // Editor-set: an object carrying the goods component (MyObjectController).
    Handle<GameObject> prefab;
    int preloadAmount = 0;

    PoolPolicy::Members managed_list;

    void Fields(FieldVisitor& v) override;

    // Handing out
    // The first free good, activated, then ResetObjectForPooling() and SetType(type); a new copy treated
    // the same when none is free. Null only without a template.
    GameObject* GetObject(MyObjectType type);
    // The same, as the store layer's goods class (instantiated there).
    template <class Goods = MyObjectController>
    Goods* Get(MyObjectType type) {
        GameObject* obj = GetObject(type);
        return obj ? obj->GetComponent<Goods>() : nullptr;
    }

    // Members
    void Preload(int count);
    // Destroys the first member, in use or not (a development tool). Nothing on an empty pool.
    void DestroyOldest();
    void AddExisting(GameObject* goods);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Prepare(GameObject& obj, MyObjectType type);
};
