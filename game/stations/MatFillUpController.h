#pragma once
// A mat that completes when the player stands on it without leaving for `timer` seconds of game time;
// stepping off before that starts it again from zero. It may also hide itself after a countdown (the
// offer mats set one). The player's contact drives it: StartCountingUp and SteppedOnMatFillUp on entering,
// ResetCounter and SteppedAwayFromMatFillUp on leaving.

#include "game/mart/MasterController.h"
#include "game/mart/SharedTypes.h"

class MatFillUpController : public MasterController {
    PLUMBURY_COMPONENT(MatFillUpController, MasterController)
public:
    Handle<GameObject> commUISlot;  // where the mat's card stands
    float timer = 2.5f;             // seconds of standing to complete
    float currentTimer = 0;         // seconds stood so far
    bool startCounting = false;     // the player stands on it
    bool progressCompleted = false; // completed since the player stepped on
    bool shouldStartCountingHideTimer = false;
    float hideTimer = 0;
    float currentHideTimer = 0;

    static constexpr float kShrinkSeconds = 0.15f;

    void Fields(FieldVisitor& v) override;

    void StartCountingUp() override { startCounting = true; }
    void ResetCounter() override;
    // Hides with the big smoke puff: the countdown stops, the progress resets, the mat deactivates.
    virtual void HideMatAds();
    void PlaySmokePuff(Particletype type);
    // Standing progress, 0 to 1.
    float Progress() const { return timer > 0 ? currentTimer / timer : 0; }

protected:
    void Update() override;
    // The player has stood on the mat for `timer` seconds.
    virtual void FillUpCompleted() {}

    bool hiding_ = false;  // the shrink runs
};
