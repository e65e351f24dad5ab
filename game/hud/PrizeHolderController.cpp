/*
 * Draws one goal row from the numbers handed to it and passes a claim press on to the menu that
 * owns the row. The update methods write to the widgets and keep no progress or claim state, so
 * the caller must refresh the row after each change. A press reaches ClaimRow with this row's
 * index; index and eventMenuInstance are not visited fields, so code has to set them first.
 */
#include "game/hud/PrizeHolderController.h"

#include <algorithm>

#include "game/hud/EventMenuController.h"
#include "game/mart/SoundManager.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(PrizeHolderController)

void PrizeHolderController::Fields(FieldVisitor& v) {
    v("cashTMP", cashTMP);
    v("claimButton", claimButton);
    v("claimedHolderObj", claimedHolderObj);
    v("progressImage", progressImage);
    v("progressTMP", progressTMP);
    v("prizeTypes", prizeTypes);
    v("prizeAmount", prizeAmount);
}

void PrizeHolderController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressClaimButton", &PrizeHolderController::OnPressClaimButton);
}

void PrizeHolderController::UpdateProgress(int currentProgress, int goal) {
    // With 3 of 4 the bar is at 0.75, the text reads "3/4" and the button is dead; with 5 of 4 the
    // fill is held at 1 and the text reads "Completed".
    const bool reached = goal > 0 && currentProgress >= goal;
    const float fill = goal > 0 ? std::clamp(static_cast<float>(currentProgress) / static_cast<float>(goal), 0.0f, 1.0f) : 0.0f;
    if (Image* bar = progressImage.Get()) bar->SetFillAmount(fill);
    if (Label* text = progressTMP.Get()) text->SetText(reached ? "Completed" : Format("{0}/{1}", currentProgress, goal));
    if (Button* b = claimButton.Get()) b->interactable = reached;
}

void PrizeHolderController::UpdateClaimButton(bool claimed) {
    if (Button* b = claimButton.Get()) b->gameObject().SetActive(!claimed);
    if (GameObject* mark = claimedHolderObj.Get()) mark->SetActive(claimed);
}

void PrizeHolderController::UpdateCash(int cashInput) {
    if (Label* text = cashTMP.Get()) text->SetText(Format("{0}", cashInput));
}

void PrizeHolderController::OnPressClaimButton() {
    SoundManager::PlayTapSfx();
    if (EventMenuController* menu = eventMenuInstance.Get()) menu->ClaimRow(index);
}
