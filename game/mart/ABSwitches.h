#pragma once
// The small A/B switches placed on single objects of a mart, each applied once when its mart starts, and
// the holder of the objects of the new onboarding variant.

#include <vector>

#include "platform/core/Engine.h"

// On an unlock mat: a lower price under the cheaper-store-tile variants. It applies after the mart's
// progression table has priced the mat, so the table's price does not win over it.
class ABCheaper : public Component {
    PLUMBURY_COMPONENT(ABCheaper, Component)
public:
    int newPrice = 0;     // under AB3DMap CheaperStoreTile2
    int newPriceNew = 0;  // under AB3DMapNew CheaperStoreTile2New; 0 leaves the price as it is

    void Fields(FieldVisitor& v) override;
    // The price the mat takes for `price` under the current A/B values.
    int PriceFor(int price) const;

protected:
    void Start() override;
};

// On an unlock mat of an event fridge: its event opens early.
class ABUnlockEventFridge : public Component {
    PLUMBURY_COMPONENT(ABUnlockEventFridge, Component)
protected:
    void Awake() override;
};

// Marks the event wheat mill; nothing reads more than its presence.
class ABUnlockEventWheatMill : public Component {
    PLUMBURY_COMPONENT(ABUnlockEventWheatMill, Component)
};

// Keeps its object only under the 150% extra-cash 3D offer variant.
class ABVarDisabler : public Component {
    PLUMBURY_COMPONENT(ABVarDisabler, Component)
protected:
    void Awake() override;
};

// Holds the objects of the new onboarding variant.
class AbProgressManager : public Component {
    PLUMBURY_COMPONENT(AbProgressManager, Component)
public:
    std::vector<Handle<GameObject>> abNewOnboardingList;
    void Fields(FieldVisitor& v) override;
};
