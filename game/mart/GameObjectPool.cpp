/*
 * Keeps a list of copies of one template and hands them out again instead of making new ones.
 * PoolPolicy holds the list operations as functions that take the list as an argument, and
 * GameObjectPool applies them to its own. Activity is the only record of use: Get activates a
 * member, Return deactivates it, and an inactive member is free.
 */
#include "game/mart/GameObjectPool.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Text.h"

PLUMBURY_REGISTER_COMPONENT(GameObjectPool)

GameObject* PoolPolicy::FirstFree(Members& members, const FreeTest& isFree) {
    // Dead members are dropped first, which is why the loop below can use each handle without a
    // null test.
    std::erase_if(members, [](const Handle<GameObject>& h) {
        GameObject* o = h.Get();
        return !o || o->IsDestroyQueued();
    });
    for (auto& h : members) {
        GameObject* o = h.Get();
        // The optional test lets a caller treat an active member as free too.
        if (!o->ActiveSelf() || (isFree && isFree(*o))) return o;
    }
    return nullptr;
}

GameObject* PoolPolicy::Grow(Members& members, const GameObject* original, Transform* parent, const char* poolName) {
    if (!original) {
        Log::Error(std::string(poolName) + ": no template to make a new member from");
        return nullptr;
    }
    GameObject* copy = Instantiate(*original, parent);
    members.emplace_back(copy);
    return copy;
}

bool PoolPolicy::Contains(const Members& members, const GameObject& obj) {
    return std::any_of(members.begin(), members.end(), [&](const Handle<GameObject>& h) { return h.Get() == &obj; });
}

void PoolPolicy::DestroyAll(Members& members) {
    // The shortest timed destruction the engine keeps by id.
    constexpr float kNextFrame = 1e-6f;
    Members doomed;
    // The list is emptied before anything is destroyed, so it never holds doomed members.
    doomed.swap(members);
    for (auto& h : doomed)
        if (GameObject* o = h.Get()) Destroy(o, kNextFrame);
}

bool PoolPolicy::DestroyFirst(Members& members) {
    if (members.empty()) return false;
    Handle<GameObject> first = members.front();
    members.erase(members.begin());
    if (GameObject* o = first.Get()) Destroy(o);
    return true;
}

void GameObjectPool::Fields(FieldVisitor& v) {
    v("prefab", prefab);
    v("preloadAmount", preloadAmount);
}

// Negative counts pass through unchanged; the preload loop then makes nothing.
int PoolPolicy::BoundedPreload(int count, const GameObject& owner, const char* poolName) {
    if (count <= kMaxPreload) return count;
    Log::Error(Format("{0} \"{1}\": preloadAmount {2} is above the limit of {3}; {3} are made", poolName, owner.Name(),
                      count, kMaxPreload));
    return kMaxPreload;
}

void GameObjectPool::Start() { Preload(PoolPolicy::BoundedPreload(preloadAmount, gameObject(), "GameObjectPool")); }

void GameObjectPool::OnDestroy() { PoolPolicy::DestroyAll(managed_list); }

void GameObjectPool::Preload(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* copy = PoolPolicy::Grow(managed_list, prefab.Get(), nullptr, "GameObjectPool");
        // Stops at the first failure, so a missing template is logged once rather than once per
        // copy.
        if (!copy) return;
        copy->SetActive(false);
    }
}

GameObject* GameObjectPool::Get() {
    GameObject* obj = PoolPolicy::FirstFree(managed_list);
    if (!obj) obj = PoolPolicy::Grow(managed_list, prefab.Get(), nullptr, "GameObjectPool");
    if (obj) obj->SetActive(true);
    return obj;
}

void GameObjectPool::Return(GameObject* obj) {
    if (obj) obj->SetActive(false);
}

void GameObjectPool::ReturnOldest() {
    // Goes by the order in which members joined the list, not by when they were last handed out.
    for (auto& h : managed_list) {
        GameObject* o = h.Get();
        if (o && o->ActiveSelf()) {
            o->SetActive(false);
            return;
        }
    }
}

// Takes the front member whether or not it is in use.
void GameObjectPool::DestroyOldest() { PoolPolicy::DestroyFirst(managed_list); }

void GameObjectPool::AddExisting(GameObject* obj) {
    // A member listed twice would be preloaded stock counted double, so duplicates and null are
    // ignored.
    if (obj && !PoolPolicy::Contains(managed_list, *obj)) managed_list.emplace_back(obj);
}
