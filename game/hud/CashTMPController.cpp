/*
 * Builds one scale sequence when the component wakes and replays it for each showing of the text.
 * The last step deactivates the object, so whoever shows the text again has to activate it as well
 * as play the sequence.
 */
#include "game/hud/CashTMPController.h"

#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(CashTMPController)

void CashTMPController::Fields(FieldVisitor& v) { v("myTMP", myTMP); }

void CashTMPController::RegisterMethods(MethodTable& t) { t.Bind("DisableGO", &CashTMPController::DisableGO); }

void CashTMPController::Awake() { BuildSequence(); }

void CashTMPController::BuildSequence() {
    Handle<CashTMPController> self(this);
    // SetAutoKill(false) keeps the finished sequence alive for the next replay, and Pause stops it
    // from running as soon as it is built. One run lasts 0.15 + 0.25 + 1.5 + 0.25 = 2.15 s.
    scaleSequence = Tween::Sequence()
                        ->AppendInterval(kWait)
                        ->Append(Tween::Scale(transform(), Vec3::One(), kPopSeconds)->SetEase(Ease::OutBack))
                        ->AppendInterval(kHold)
                        ->Append(Tween::Scale(transform(), Vec3::Zero(), kPopSeconds)->SetEase(Ease::InBack))
                        ->AppendCallback([self] {
                            if (CashTMPController* t = self.Get()) t->DisableGO();
                        })
                        ->SetAutoKill(false)
                        ->SetTarget(*this)
                        ->Pause();
}

void CashTMPController::SetTextAndFontSize(const std::string& inputText, float inputFontSize) {
    // Without a label the call does nothing.
    if (Label* l = myTMP.Get()) {
        l->SetText(inputText);
        l->fontSize = inputFontSize;
    }
}

void CashTMPController::PlayScaleSequence() {
    // Killing the text's tweens ends the sequence too (it drives the text's scale); make it again then.
    if (!scaleSequence) BuildSequence();
    scaleSequence.Restart();
    scaleSequence.Play();
}

void CashTMPController::DisableGO() { gameObject().SetActive(false); }
