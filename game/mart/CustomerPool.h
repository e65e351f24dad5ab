#pragma once
// The mart's pool of customer agents: preloads like any pool, then adopts every customer agent already placed
// in the scene, so that those are reused too.

#include "game/mart/GameObjectPool.h"

class CustomerAgentController;

class CustomerPool : public GameObjectPool {
    PLUMBURY_COMPONENT(CustomerPool, GameObjectPool)
public:
    // The customer component of a pooled customer (Agent is the characters layer's agent class; this is
    // instantiated there). Null without a template.
    template <class Agent = CustomerAgentController>
    Agent* Get() {
        GameObject* obj = GameObjectPool::Get();
        return obj ? obj->GetComponent<Agent>() : nullptr;
    }

    // Adds every customer agent of the running scenes, active or not, except the
    // template itself.
    void AdoptPlacedCustomers();

protected:
    void Start() override;
};
