#pragma once
// A pool of copies of one template: preloads inactive copies when the scene starts, hands out the first free
// member, grows by instantiating when none is free, never shrinks, and takes a member back by deactivating
// it. Base of the customer and goods pools.

#include <functional>
#include <vector>

#include "platform/core/Engine.h"

// The policy every pool shares, over a pool's member list. A member is free when its own active flag is
// off: one switched on under a hidden parent (a good on a hidden stack, a customer in a hidden queue) is
// still in use and is not handed out a second time. Members destroyed from outside are dropped from the
// list when a scan meets them.
class PoolPolicy {
public:
    using Members = std::vector<Handle<GameObject>>;
    using FreeTest = std::function<bool(const GameObject&)>;

    // The first free member in list order, or null. `isFree` widens what counts as free (a finished effect).
    static GameObject* FirstFree(Members& members, const FreeTest& isFree = {});
    // A new copy of `original` under `parent` (the active scene's top when null), appended to the list.
    // Null, logged, when there is no template.
    static GameObject* Grow(Members& members, const GameObject* original, Transform* parent, const char* poolName);
    static bool Contains(const Members& members, const GameObject& obj);
    // Empties the list and destroys every member on the next frame of game time, by id: called while the
    // engine tears a scene down, destroying them at once would reach objects it is removing itself, and a
    // member that goes with the scene first is simply gone by then.
    static void DestroyAll(Members& members);
    // Destroys the first member (in use or not). False when the list is empty.
    static bool DestroyFirst(Members& members);
    // A scene sets the preload count; one of a billion would take all memory in one frame. Counts above
    // this are cut to it, with an error naming the pool's object.
    static constexpr int kMaxPreload = 10000;
    static int BoundedPreload(int count, const GameObject& owner, const char* poolName);
};

class GameObjectPool : public Component {
    PLUMBURY_COMPONENT(GameObjectPool, Component)
public:
    // Editor-set
    Handle<GameObject> prefab;
    int preloadAmount = 0;

    // Members in the order they joined; handed out from the front.
    PoolPolicy::Members managed_list;

    void Fields(FieldVisitor& v) override;

    // Using the pool
    // Instantiates the template `count` times, each copy inactive.
    void Preload(int count);
    // The first free member, activated; a new active copy when none is free. Null only without a template.
    GameObject* Get();
    // Deactivates the object.
    void Return(GameObject* obj);
    // Deactivates the first member that is in use, if any.
    void ReturnOldest();
    // Destroys the first member, in use or not (a development tool). Nothing on an empty pool.
    void DestroyOldest();
    // Appends an object made elsewhere, unless it is a member already.
    void AddExisting(GameObject* obj);

protected:
    void Start() override;
    // The members go with the pool (on the next frame of game time).
    void OnDestroy() override;
};
