#pragma once
// A hired farmer: feeds the animal pens it serves, walking straight to its targets.

#include "game/people/PlayerWorkerFeedController.h"

class PlayerWorkerFarmController : public PlayerWorkerFeedController {
    PLUMBURY_COMPONENT(PlayerWorkerFarmController, PlayerWorkerFeedController)
public:
    PlayerWorkerFarmController() { workerType = WorkerType::Farmer; }
    void SetWorkerType() override { workerType = WorkerType::Farmer; }
    // The icons of the served pens themselves.
    std::vector<AssetAddress> GetResponsibilityIcons() override;

protected:
    FactoryType FedFactoryType() const override { return FactoryType::Animal; }
    bool SpreadsWalks() const override { return false; }
    void CountHire(ProgressManager& pm) override;
};
