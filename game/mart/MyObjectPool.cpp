/*
 * Keeps copies of one goods template and hands them out by kind. Start fills the pool with
 * inactive copies; GetObject takes a free member or grows the pool, activates it and has Prepare
 * reset it and set its kind.
 */
#include "game/mart/MyObjectPool.h"

#include "game/goods/MyObjectController.h"
#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(MyObjectPool)

void MyObjectPool::Fields(FieldVisitor& v) {
    v("prefab", prefab);
    v("preloadAmount", preloadAmount);
}

void MyObjectPool::Start() { Preload(PoolPolicy::BoundedPreload(preloadAmount, gameObject(), "MyObjectPool")); }

void MyObjectPool::OnDestroy() { PoolPolicy::DestroyAll(managed_list); }

void MyObjectPool::Preload(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* copy = PoolPolicy::Grow(managed_list, prefab.Get(), nullptr, "MyObjectPool");
        // A failed copy ends the preload, since the next try would use the same template.
        if (!copy) return;
        copy->SetActive(false);
    }
}

GameObject* MyObjectPool::GetObject(MyObjectType type) {
    GameObject* obj = PoolPolicy::FirstFree(managed_list);
    if (!obj) obj = PoolPolicy::Grow(managed_list, prefab.Get(), nullptr, "MyObjectPool");
    if (!obj) return nullptr;
    obj->SetActive(true);
    Prepare(*obj, type);
    return obj;
}

void MyObjectPool::Prepare(GameObject& obj, MyObjectType type) {
    auto* goods = obj.GetComponent<MyObjectController>();
    // GetObject still returns such a member, active but neither reset nor given a kind.
    if (!goods) {
        Log::Warning("MyObjectPool: member \"" + obj.Name() + "\" is no goods object");
        return;
    }
    goods->ResetObjectForPooling();
    goods->SetType(type);
}

void MyObjectPool::DestroyOldest() { PoolPolicy::DestroyFirst(managed_list); }

void MyObjectPool::AddExisting(GameObject* goods) {
    // A second entry for the same object would list it twice.
    if (goods && !PoolPolicy::Contains(managed_list, *goods)) managed_list.emplace_back(goods);
}
