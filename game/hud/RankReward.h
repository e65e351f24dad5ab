#pragma once
// A reward card of the rank screen: it pops in (the reward, then its button) and its button closes the
// screen, which applies the reward. RankRewardCash also shows the sum it pays.

#include "platform/core/Engine.h"

class Label;
class PlayerRankScreenController;

class RankReward : public Component {
    PLUMBURY_COMPONENT(RankReward, Component)
public:
    Handle<PlayerRankScreenController> playerRankInstance;
    Handle<GameObject> rewardTransform;
    Handle<GameObject> buttonTransform;
    Vec3 originalRewardScale{1, 1, 1};

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Both parts from nothing: the reward after 0.25 s, then the button.
    void Appear();
    void OnPressCloseButton();

protected:
    void Awake() override;
};

class RankRewardCash : public RankReward {
    PLUMBURY_COMPONENT(RankRewardCash, RankReward)
public:
    Handle<Label> cashAmountTMP;

    void Fields(FieldVisitor& v) override;
    void UpdateCashAmountTo(int cashAmount);
};
