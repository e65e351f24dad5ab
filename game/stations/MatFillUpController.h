#pragma once
// A mat that completes when the player stands on it without leaving for `timer` seconds of game time;
// stepping off before that starts it again from zero. It may also hide itself after a countdown (the
// offer mats set one). The player's contact drives it: StartCountingUp and SteppedOnMatFillUp on entering,
// ResetCounter and SteppedAwayFromMatFillUp on leaving.

#include <algorithm>

#include "game/mart/MasterController.h"
#include "game/mart/SharedTypes.h"

class CWRequirementController;

class MatFillUpController : public MasterController {
    PLUMBURY_COMPONENT(MatFillUpController, MasterController)
public:
    Handle<GameObject> rvUI;        // the card's template; without one the mat's card is a pooled AdsUI card
    Handle<GameObject> commUISlot;  // where the mat's card stands
    CommUItype commUIType = CommUItype::AdsUI;
    float timer = 2.5f;             // seconds of standing to complete
    float currentTimer = 0;         // seconds stood so far
    bool startCounting = false;     // the player stands on it
    bool progressCompleted = false; // completed since the player stepped on
    bool shouldStartCountingHideTimer = false;
    float hideTimer = 0;
    float currentHideTimer = 0;
    Handle<CWRequirementController> commUIInstance;  // the card in use; null while the mat has none

    static constexpr float kShrinkSeconds = 0.15f;
    static constexpr float kTimeTolerance = 1e-4f;  // seconds
    static constexpr float kCardGrowSeconds = 0.2f;
    static constexpr float kCardStandingScale = 1.5f;

    void Fields(FieldVisitor& v) override;

    void StartCountingUp() override { startCounting = true; }
    void ResetCounter() override;
    // The card grows while the player stands on the mat.
    void SteppedOnMatFillUp() override;
    void SteppedAwayFromMatFillUp() override;
    // Hides with the big smoke puff: the countdown stops, the progress resets, the mat deactivates.
    virtual void HideMatAds();
    void PlaySmokePuff(Particletype type);
    // Standing progress, 0 to 1.
    float Progress() const { return timer > 0 ? std::min(currentTimer / timer, 1.0f) : 0; }

protected:
    void Update() override;
    // The player has stood on the mat for `timer` seconds.
    virtual void FillUpCompleted() {}
    // Places `card` at the card slot at its own size and keeps it as the mat's card.
    void UseCard(CWRequirementController* card);

    bool hiding_ = false;  // the shrink runs
};
