#pragma once
// The segments of the daily prize wheel, children of the spin menu in the order the pick indexes them.
// Each knows the wheel angles at which it is under the pointer and which reward card it shows.

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class DailySpinMenuController;
class DailySpinRewardScreen;
class Image;
class Label;

enum class DailySpinProbability { Low, Medium, High };
PLUMBURY_ENUM_NAMES(DailySpinProbability, "Low", "Medium", "High");

class DailySpin : public Component {
    PLUMBURY_COMPONENT(DailySpin, Component)
public:
    Handle<DailySpinMenuController> dailySpinInstance;
    int dailySpinIndex = 0;
    Handle<DailySpinRewardScreen> dailySpinRewardInstance;
    DailySpinProbability dailySpinProbType = DailySpinProbability::Medium;
    float zRotationMin = 0;  // degrees, 0..360
    float zRotationMax = 0;

    void Fields(FieldVisitor& v) override;
    // Shows this segment's card on the reward screen.
    virtual void Reward() {}
    virtual void AnimateBoosterImage() {}
};

// A booster of a kind drawn from the menu's pool without repeats.
class DailySpinBooster : public DailySpin {
    PLUMBURY_COMPONENT(DailySpinBooster, DailySpin)
public:
    AssetAddress customerBoosterSprite, workerBoosterSprite, revenueBoosterSprite, machineBoosterSprite,
        playerBoosterSprite;
    Handle<Image> boosterImage;
    MatRVType boosterType = MatRVType::WelcomeBack;  // WelcomeBack: none left
    bool updateBoosterImage = false;  // rewarded since the last re-draw

    void Fields(FieldVisitor& v) override;
    void Reward() override;
    void AnimateBoosterImage() override;
    void DrawBooster();

protected:
    void Start() override { DrawBooster(); }
};

class DailySpinBoostCustomer : public DailySpin {
    PLUMBURY_COMPONENT(DailySpinBoostCustomer, DailySpin)
public:
    void Reward() override;
};

class DailySpinBoostMachine : public DailySpin {
    PLUMBURY_COMPONENT(DailySpinBoostMachine, DailySpin)
public:
    void Reward() override;
};

class DailySpinBoostPlayer : public DailySpin {
    PLUMBURY_COMPONENT(DailySpinBoostPlayer, DailySpin)
public:
    void Reward() override;
};

// Cash scaled to the mart's cheapest open price.
class DailySpinExtraCash : public DailySpin {
    PLUMBURY_COMPONENT(DailySpinExtraCash, DailySpin)
public:
    Handle<Label> extraCashTMP;
    float multiplier = 1;
    int extraCashAmount = 0;

    void Fields(FieldVisitor& v) override;
    void Reward() override;

protected:
    void Start() override;
};

class DailySpinExtraCoupon : public DailySpin {
    PLUMBURY_COMPONENT(DailySpinExtraCoupon, DailySpin)
public:
    Handle<Label> extraCouponTMP;
    int extraCouponAmount = 0;

    void Fields(FieldVisitor& v) override;
    void Reward() override;

protected:
    void Start() override;
};

class DailySpinReward : public DailySpin {
    PLUMBURY_COMPONENT(DailySpinReward, DailySpin)
};
