#include "game/mart/InputItemPool.h"

#include "game/mart/MartLinks.h"
#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(InputItemPool)

GameObject* InputItemPool::GetObject(MyObjectType type) {
    GameObject* obj = GameObjectPool::Get();
    if (!obj) return nullptr;
    if (auto* goods = obj->GetComponent<PooledGoods>()) {
        goods->ResetObjectForPooling();
        goods->SetType(type);
    } else {
        Log::Warning("InputItemPool \"" + gameObject().Name() + "\": member \"" + obj->Name() + "\" is no goods object");
    }
    return obj;
}
