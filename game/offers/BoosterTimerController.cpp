/*
 * Counts a booster's seconds down on its badge, as a shrinking fill and a text. StartTimer sets
 * the time and enables the component, Update takes off each frame's time, and HideTimerInfo ends
 * the run by disabling it again.
 */
#include "game/offers/BoosterTimerController.h"

#include <cmath>

#include "platform/core/Text.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(BoosterTimerController)

void BoosterTimerController::Fields(FieldVisitor& v) {
    v("fillImage", fillImage);
    v("timerTMP", timerTMP);
    v("myCanvasGroup", myCanvasGroup);
    v("currentTimer", currentTimer);
    v("maxTimer", maxTimer);
}

std::string BoosterTimerController::TimerText(float secondsLeft) {
    const auto whole = static_cast<long long>(std::ceil(std::max(secondsLeft, 0.0f)));
    return Format("{0:00}m {1:00}s", whole / 60, whole % 60);
}

void BoosterTimerController::StartTimer(float seconds) {
    // Written as a negated test so that NaN hides the badge too.
    if (!(seconds > 0)) {
        HideTimerInfo();
        return;
    }
    if (CanvasGroup* group = myCanvasGroup.Get()) group->alpha = 1;
    currentTimer = maxTimer = seconds;
    // A running count never rounds up to -1, so the next Refresh is sure to write the text.
    previousSeconds = -1;
    SetEnabled(true);
    Refresh();
}

void BoosterTimerController::HideTimerInfo() {
    if (CanvasGroup* group = myCanvasGroup.Get()) group->alpha = 0;
    // Brought down to 0 so that a badge hidden early does not go on reporting seconds left.
    currentTimer = std::min(currentTimer, 0.0f);
    SetEnabled(false);
}

void BoosterTimerController::Update() {
    currentTimer -= Time::DeltaTime();
    if (currentTimer <= 0) {
        HideTimerInfo();
        return;
    }
    Refresh();
}

void BoosterTimerController::Refresh() {
    if (Image* fill = fillImage.Get()) fill->SetFillAmount(maxTimer > 0 ? currentTimer / maxTimer : 0);
    const auto seconds = static_cast<int>(std::ceil(currentTimer));
    // The fill moves on every call, but the text is rebuilt only when the rounded-up second
    // changes: 12.9 and 12.1 both give 13.
    if (seconds == previousSeconds) return;
    previousSeconds = seconds;
    if (Label* label = timerTMP.Get()) label->SetText(TimerText(currentTimer));
}
