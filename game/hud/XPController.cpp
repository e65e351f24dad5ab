/*
 * Draws the player's experience either at once or as a chain of tweens. UpdateFillAmountNoAnim
 * sets the texts and the fill directly and leaves currentXP as the start of the next animated
 * update. UpdateFillAmountTo counts the points while the bar pops, then pulses and fills, each
 * stage started by the completion of the one before; a rank-up continues in RankUp. The callbacks
 * hold a Handle and look the component up again, since it can be destroyed while a tween is
 * waiting.
 */
#include "game/hud/XPController.h"

#include <algorithm>
#include <cmath>

#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "platform/core/Text.h"
#include "platform/motion/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(XPController)

namespace {
// A fill from a ratio that may come from a zero or missing requirement.
float SafeFill(float progress) {
    // 0/0 gives NaN, which clamp would pass through unchanged, and 5/0 gives infinity; both become
    // an empty bar. A finite 1.3 is clamped to 1.
    if (!std::isfinite(progress)) return 0;
    return std::clamp(progress, 0.0f, 1.0f);
}
}  // namespace

void XPController::Fields(FieldVisitor& v) {
    v("levelText", levelText);
    v("currentXPText", currentXPText);
    v("progressImage", progressImage);
    v("fillAmountSpeed", fillAmountSpeed);
    v("scaleDuration", scaleDuration);
    v("scaleUpSize", scaleUpSize);
    v("scaleDownSize", scaleDownSize);
}

void XPController::WritePoints(int points, int requirement) {
    if (Label* l = currentXPText.Get()) l->SetText(Format("{0}/{1}", points, requirement));
}

void XPController::UpdateLevelTextTo(int level) {
    if (Label* l = levelText.Get()) l->SetText(std::to_string(level));
}

void XPController::UpdateFillAmountNoAnim(int progressTo, int currentXPRequirement, float progress, int level) {
    currentXP = progressTo;
    WritePoints(progressTo, currentXPRequirement);
    UpdateLevelTextTo(level);
    if (Image* fill = progressImage.Get()) fill->SetFillAmount(SafeFill(progress));
}

void XPController::FillTo(float to, float delay, std::function<void()> done) {
    Image* fill = progressImage.Get();
    if (!fill) {
        // The callback still runs without an image, because the callers' endless pulse is stopped
        // only there.
        if (done) done();
        return;
    }
    // The tween is speed based, so this is a rate and not a duration: from 0.2 to 0.7 at 0.5 takes
    // one second.
    const float speed = fillAmountSpeed > 0 ? fillAmountSpeed : 0.5f;
    Tween::To(*fill, &Image::FillAmount, &Image::SetFillAmount, SafeFill(to), speed)
        ->SetSpeedBased()
        ->SetDelay(delay)
        ->SetEase(Ease::Linear)
        ->OnComplete(std::move(done));
}

// Loops without end, so each start needs a later StopPulseBackToOne or another kill of the
// transform's tweens.
void XPController::StartPulse(float size, float delay) {
    Tween::Scale(transform(), size, scaleDuration)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo)->SetDelay(delay);
}

void XPController::StopPulseBackToOne(Ease ease) {
    // Without the kill the endless pulse would go on scaling the same transform against the tween
    // back to 1.
    Tween::KillTweensOf(transform());
    Tween::Scale(transform(), 1.0f, scaleDuration)->SetEase(ease);
}

void XPController::UpdateFillAmountTo(int progressTo, int currentXPRequirement, float progress,
                                      bool includeLevelUpgrade, int level) {
    if (Image* fill = progressImage.Get()) Tween::KillTweensOf(*fill);
    // Must be read before currentXP is overwritten. Going from 40 to 65, the text counts from 40
    // to 65 while currentXP is 65 at once.
    originalXPAmount = currentXP;
    currentXP = progressTo;
    Handle<XPController> self(this);
    Tween::Count(originalXPAmount, progressTo, kCountSeconds, [self, currentXPRequirement](int shown) {
        if (XPController* xp = self.Get()) xp->WritePoints(shown, currentXPRequirement);
    })->SetTarget(*this)->SetDelay(kStartDelay);
    Tween::KillTweensOf(transform());
    Tween::Scale(transform(), scaleUpSize, scaleDuration)
        ->SetEase(Ease::InQuad)
        ->SetDelay(kStartDelay)
        ->OnComplete([self, progress, includeLevelUpgrade, level] {
            XPController* xp = self.Get();
            if (!xp) return;
            xp->StartPulse(xp->scaleDownSize, 0);
            // On a rank-up the bar runs to 1 first and the leftover progress is handed on to
            // RankUp; otherwise it goes straight to progress and level is not used.
            xp->FillTo(includeLevelUpgrade ? 1.0f : progress, 0, [self, progress, includeLevelUpgrade, level] {
                XPController* x = self.Get();
                if (!x) return;
                if (includeLevelUpgrade) x->RankUp(progress, level);
                else x->StopPulseBackToOne(Ease::InQuart);
            });
        });
}

void XPController::RankUp(float progress, int level) {
    StopPulseBackToOne(Ease::Linear);
    Handle<XPController> self(this);
    if (Label* number = levelText.Get()) {
        Transform& t = number->transform();
        Tween::KillTweensOf(t);
        // The number is changed at scale 0, where the switch cannot be seen, and then grows back.
        Tween::Scale(t, 0.0f, scaleDuration)->OnComplete([self, level, progress] {
            XPController* xp = self.Get();
            Label* n = xp ? xp->levelText.Get() : nullptr;
            if (!n) return;
            xp->UpdateLevelTextTo(level);
            Tween::Scale(n->transform(), 1.0f, 0.25)->SetEase(Ease::OutBack)->SetDelay(0.25)->OnComplete([self, level, progress] {
                XPController* x = self.Get();
                Label* n2 = x ? x->levelText.Get() : nullptr;
                if (!n2) return;
                // The number already stands at 1, so this tween moves nothing; it holds the new
                // rank on view for 0.75 seconds before the rank screen opens.
                Tween::Scale(n2->transform(), 1.0f, 0.25)->SetEase(Ease::InBack)->SetDelay(0.5)->OnComplete([level, progress] {
                    GameManager* gm = GameManager::instance.Get();
                    if (CanvasManager* hub = gm ? gm->canvasManagerInstance.Get() : nullptr)
                        hub->ShowPlayerRankMenu(progress, true, level);
                });
            });
        });
    } else {
        UpdateLevelTextTo(level);
    }
    // The new rank's bar fills from empty to what is left over.
    if (Image* fill = progressImage.Get()) fill->SetFillAmount(0);
    // The delay lets the return to 1 started above finish first: 0.1 against 0.25 seconds with the
    // default settings. A scaleDuration above 0.25 would make the two overlap.
    StartPulse(scaleUpSize, kStartDelay);
    FillTo(progress, kStartDelay, [self] {
        if (XPController* xp = self.Get()) xp->StopPulseBackToOne(Ease::Linear);
    });
}
