#pragma once
// The HUD's experience bar: the rank number, the points towards the next rank as "{0}/{1}" and a fill.
// At mart start the player's record sets it without animation; the animated update counts the points up,
// pops the bar and, on a rank-up, shows the new rank and then opens the rank screen through the hub.

#include <functional>

#include "platform/core/Engine.h"
#include "platform/motion/Ease.h"

class Image;
class Label;

class XPController : public Component {
    PLUMBURY_COMPONENT(XPController, Component)
public:
    // Editor-set
    Handle<Label> levelText;      // the rank number
    Handle<Label> currentXPText;  // "{0}/{1}"
    Handle<Image> progressImage;  // the fill
    float fillAmountSpeed = 0.5f;  // fill units per second
    float scaleDuration = 0.1f;    // seconds of the bar's pop
    float scaleUpSize = 1.2f;
    float scaleDownSize = 1.1f;

    // State
    int currentXP = 0;         // the points last shown
    int originalXPAmount = 0;  // where the count-up starts

    static constexpr float kStartDelay = 0.25f;
    static constexpr float kCountSeconds = 1.35f;

    void Fields(FieldVisitor& v) override;

    void UpdateFillAmountNoAnim(int progressTo, int currentXPRequirement, float progress, int level);
    // `progress` is the fill to reach (0 to 1); with `includeLevelUpgrade` the fill first runs full, the rank
    // number changes to `level` and the hub opens the rank screen.
    void UpdateFillAmountTo(int progressTo, int currentXPRequirement, float progress, bool includeLevelUpgrade, int level);
    void UpdateLevelTextTo(int level);

private:
    void WritePoints(int points, int requirement);
    // Moves the fill to `to` at fillAmountSpeed after `delay`, then runs `done`.
    void FillTo(float to, float delay, std::function<void()> done);
    void StartPulse(float size, float delay);
    void StopPulseBackToOne(Ease ease);
    void RankUp(float progress, int level);
};
