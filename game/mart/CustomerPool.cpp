/*
 * Preloads through the base class, then adds the customers found in the scene to the same pool.
 */
#include "game/mart/CustomerPool.h"

#include "game/people/CustomerAgentController.h"

PLUMBURY_REGISTER_COMPONENT(CustomerPool)

void CustomerPool::Start() {
    GameObjectPool::Start();
    AdoptPlacedCustomers();
}

void CustomerPool::AdoptPlacedCustomers() {
    GameObject* original = prefab.Get();
    for (CustomerAgentController* customer : Engine::Current().FindObjectsOfType<CustomerAgentController>(true)) {
        GameObject& obj = customer->gameObject();
        // An agent nested under the template belongs to it, so it is skipped too.
        if (&obj == original || (original && obj.transform.IsChildOf(original->transform))) continue;
        AddExisting(&obj);
    }
}
