#pragma once
// The trigger behind the order car: its lid opens while a player character (layer 8) is inside and closes
// when the last one has left.

#include "platform/core/Engine.h"

class CarAgentController;

class CarTrunkRadarController : public Component {
    PLUMBURY_COMPONENT(CarTrunkRadarController, Component)
public:
    static constexpr int kCarrierLayer = 8;

    Handle<CarAgentController> carAgentInstance;  // the car above it when unset
    int numberOfPlayersOrCustomers = 0;

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};
