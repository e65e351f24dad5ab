#pragma once
// Base of every station the unlock chain can switch on and of everything the player steps on or activates
// (mats, shelves, store tiles, factories, cashier desks, carriers, customers, rewarded-video mats): one
// interface through which unlock mats and the player drive any of them without knowing the class.

#include "platform/core/Engine.h"

class MasterController : public Component {
    PLUMBURY_COMPONENT(MasterController, Component)
public:
    // Mirrors of the station's own state, written by the station when it loads its record and when it is
    // activated: an unlock mat skips ActivateObject on an unlocked target, and a completed mat re-applying
    // its state at scene start skips targets that are unlocked or completed.
    bool masterIsUnlocked = false;
    bool masterIsCompletedAndShouldBeTurnedOff = false;

    // A neutral offset for subclasses.
    static inline const Vec3 VectorZero{0, 0, 0};

    void Fields(FieldVisitor& v) override;

    // Unlocking (empty here; each station overrides what it takes)
    // Switches the station on because `theActivator` (an unlock mat) was paid, after `anyDelay` seconds.
    virtual void ActivateObject(GameObject* theActivator, float anyDelay) {}
    // The transform of the mat that unlocked a worker becomes its rest place.
    virtual void SetWorkerRestArea(Transform* restArea) {}
    // The price the unlocking mat was paid: the base of the station's upgrade prices.
    virtual void UpdateUpgradePrice(int price) {}
    // Hides the station again, ready to replay its unlock.
    virtual void DeactivateEverything() {}

    // Mats the player stands on (empty here)
    // Opens the station's menu; called each frame the player stands on it.
    virtual void ShowMenu() {}
    virtual void StartCountingUp() {}
    virtual void ResetCounter() {}
    virtual void SteppedOnMatFillUp() {}
    virtual void SteppedAwayFromMatFillUp() {}

    // The unlock sound at the station's world position.
    void PlayUnlockSFX();

    // How an unlock mat switches on one of its targets: a target without a station is only activated;
    // a station gets UpdateUpgradePrice(price) and SetWorkerRestArea(the mat's transform), and then, only
    // while it is not unlocked yet, is activated and gets ActivateObject(mat, delay).
    static void ActivateTarget(GameObject& target, GameObject& mat, int price, float delay);
};
