#pragma once
// The HUD extra-cash offer: its amount is the mart's extra-cash amount, taken when the offer shows, and
// that is what it pays for a request made from it.

#include "game/offers/AdsButtonController.h"

class Label;

class ExtraCashAdsButton : public AdsButtonController {
    PLUMBURY_COMPONENT(ExtraCashAdsButton, AdsButtonController)
public:
    Handle<Label> extraCashAmount;
    int extraCash = 0;  // the cash offered

    void Fields(FieldVisitor& v) override;

    void ActivateWithTimer(float seconds) override;
    void UpdateCashText() override;
    // "Earn" with "ExtraCashAdsButton", the cash, and the button hides.
    void RewardPlayerWithExtraCash(int amount) override;

protected:
    // Tells the offer spawner that the extra-cash offer is over.
    void OnHideTimerEnded() override;
};
