#pragma once
// The sphere around a cashier desk that notices the player (a PlayerHumanController on layer 8; workers on
// that layer do not count): a desk the player guards gets no thief.

#include "platform/core/Engine.h"

class CashierController;

class PlayerRadarDetector : public Component {
    PLUMBURY_COMPONENT(PlayerRadarDetector, Component)
public:
    static constexpr int kCarrierLayer = 8;

    Handle<CashierController> cashierInstance;  // the desk above it when unset

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static bool IsPlayer(Collider& other);
};
