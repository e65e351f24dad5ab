#pragma once
// A hired chef: feeds the machines it serves with their input goods.

#include "game/people/PlayerWorkerFeedController.h"

class PlayerWorkerChefController : public PlayerWorkerFeedController {
    PLUMBURY_COMPONENT(PlayerWorkerChefController, PlayerWorkerFeedController)
public:
    PlayerWorkerChefController() { workerType = WorkerType::Chef; }
    void SetWorkerType() override { workerType = WorkerType::Chef; }
    // The icons of the goods the served machines make.
    std::vector<AssetAddress> GetResponsibilityIcons() override;

protected:
    FactoryType FedFactoryType() const override { return FactoryType::Machine; }
    bool SpreadsWalks() const override { return true; }
    void CountHire(ProgressManager& pm) override;
};
