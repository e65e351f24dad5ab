#pragma once
// The fish pond: a one-input factory whose fish grows from nothing while it flies to its output place and
// splashes when taken. No production effect or animator flag; its record has no output amount (the
// progress record restores it).

#include "game/stations/FactoryInputProduceController.h"

class FactoryFishPond : public FactoryInputProduceController {
    PLUMBURY_COMPONENT(FactoryFishPond, FactoryInputProduceController)
public:
    // Editor-set: the splash effect copied where a fish leaves the pond.
    Handle<GameObject> pickUpParticlePS;

    void Fields(FieldVisitor& v) override;

    // A copy of the splash at (x, -1, z) of the position, played.
    void PlayFishPickUpParticle(Vec3 position) override;

protected:
    bool UsesProductionPS() const override { return false; }
    bool UsesAnimatorFlag() const override { return false; }
    bool SavesOutputAmount() const override { return false; }
    // Grows from scale 0 to 1 in 0.25 s (out-back) after 0.15 s.
    void OnOutputSent(MyObjectController& good) override;
};
