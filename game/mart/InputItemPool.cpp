/*
 * Takes an active member from the base pool, then resets it before giving it the asked kind.
 */
#include "game/mart/InputItemPool.h"

#include "game/goods/MyObjectController.h"
#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(InputItemPool)

GameObject* InputItemPool::GetObject(MyObjectType type) {
    GameObject* obj = GameObjectPool::Get();
    if (!obj) return nullptr;
    if (auto* goods = obj->GetComponent<MyObjectController>()) {
        goods->ResetObjectForPooling();
        goods->SetType(type);
    } else {
        // The member is still returned, active but neither reset nor given a kind.
        Log::Warning("InputItemPool \"" + gameObject().Name() + "\": member \"" + obj->Name() + "\" is no goods object");
    }
    return obj;
}
