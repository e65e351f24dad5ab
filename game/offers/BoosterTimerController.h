#pragma once
// A running booster's countdown badge: a fill and "{mm}m {ss}s", on game time. The component's enabled
// state is the running state.

#include <string>

#include "platform/core/Engine.h"

class CanvasGroup;
class Image;
class Label;

class BoosterTimerController : public Component {
    PLUMBURY_COMPONENT(BoosterTimerController, Component)
public:
    Handle<Image> fillImage;
    Handle<Label> timerTMP;
    Handle<CanvasGroup> myCanvasGroup;
    float currentTimer = 0;  // seconds left
    float maxTimer = 0;      // seconds at the last start
    int previousSeconds = -1;

    void Fields(FieldVisitor& v) override;

    // Runs for `seconds`; a start at 0 or less hides the badge.
    void StartTimer(float seconds);
    float GetRemainingTimer() const { return currentTimer; }
    void HideTimerInfo();
    bool IsRunning() const { return Enabled(); }

    // The badge text for `secondsLeft`: whole seconds rounded up, then minutes and seconds, so 59.5 s reads
    // "01m 00s" and never "00m 60s"; minutes are not wrapped at an hour.
    static std::string TimerText(float secondsLeft);

protected:
    void Update() override;

private:
    void Refresh();
};
