#include "game/mart/CustomerPool.h"

#include "game/mart/MartLinks.h"

PLUMBURY_REGISTER_COMPONENT(CustomerPool)

void CustomerPool::Start() {
    GameObjectPool::Start();
    AdoptPlacedCustomers();
}

void CustomerPool::AdoptPlacedCustomers() {
    GameObject* original = prefab.Get();
    for (PooledCustomer* customer : Engine::Current().FindObjectsOfType<PooledCustomer>(true)) {
        auto* c = dynamic_cast<Component*>(customer);
        if (!c) continue;
        GameObject& obj = c->gameObject();
        if (&obj == original || (original && obj.transform.IsChildOf(original->transform))) continue;
        AddExisting(&obj);
    }
}
