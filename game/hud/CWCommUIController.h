#pragma once
// The speech icon over a thief or a waiting customer: a bubble with the cashier icon, a happy, thief or
// sad face. Driven by its owner; faces the camera once when it starts.

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

class Image;

class CWCommUIController : public Component {
    PLUMBURY_COMPONENT(CWCommUIController, Component)
public:
    static constexpr double kPopSeconds = 0.25;
    static constexpr double kCaughtWaitSeconds = 0.5;
    static constexpr double kCaughtShrinkSeconds = 0.05;
    static constexpr double kCaughtGrowSeconds = 0.2;

    Handle<GameObject> commHolderObj;  // the bubble
    Handle<GameObject> commIcon;       // the cashier icon
    Handle<Image> communicationIcon;
    AssetAddress happyIcon;
    AssetAddress thiefIcon;
    AssetAddress sadIcon;

    void Fields(FieldVisitor& v) override;
    void TurnOnCashier();
    void TurnOnHappyFace();
    void TurnOnThiefFace();
    // The bubble shrinks away after 0.5 s and comes back with the sad face.
    void TurnOnCaughtFace();

protected:
    void Start() override;

private:
    void ShowFace(const AssetAddress& face);
};

// One icon of a speech bubble.
class CWHolderCommController : public Component {
    PLUMBURY_COMPONENT(CWHolderCommController, Component)
public:
    Handle<Image> commIcon;
    void Fields(FieldVisitor& v) override { v("commIcon", commIcon); }
};
