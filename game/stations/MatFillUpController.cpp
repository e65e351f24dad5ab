/*
 * Fills a card while startCounting is set and calls FillUpCompleted once the timer is reached.
 * Update runs one clock at a time: the hide clock advances only in frames where no fill is under
 * way, and when it runs out HideMatAds shrinks the mat and switches it off. progressCompleted
 * blocks a second fill until ResetCounter clears it.
 */
#include "game/stations/MatFillUpController.h"

#include "game/hud/CWRequirementController.h"
#include "game/mart/GameManager.h"
#include "platform/motion/Tween.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(MatFillUpController)

void MatFillUpController::Fields(FieldVisitor& v) {
    MasterController::Fields(v);
    v("rvUI", rvUI);
    v("commUISlot", commUISlot);
    v("commUIType", commUIType);
    v("timer", timer);
    v("hideTimer", hideTimer);
}

// After a completed fill the first call only clears the flag and leaves the card's fill as it is,
// since Update has already zeroed the timer. A call during an unfinished fill drops the progress
// and empties the card.
void MatFillUpController::ResetCounter() {
    startCounting = false;
    if (!progressCompleted) {
        currentTimer = 0;
        if (CWRequirementController* card = commUIInstance.Get()) card->FillingUpProgress(0);
    }
    progressCompleted = false;
}

void MatFillUpController::SteppedOnMatFillUp() {
    if (CWRequirementController* card = commUIInstance.Get())
        Tween::Scale(card->transform(), kCardStandingScale, kCardGrowSeconds);
}

void MatFillUpController::SteppedAwayFromMatFillUp() {
    if (CWRequirementController* card = commUIInstance.Get()) Tween::Scale(card->transform(), 1.0f, kCardGrowSeconds);
}

void MatFillUpController::UseCard(CWRequirementController* card) {
    commUIInstance = Handle<CWRequirementController>(card);
    if (!card) return;
    card->transform().SetLocalScale({1, 1, 1});
    const GameObject* slot = commUISlot.Get();
    card->transform().SetPosition(slot ? slot->transform.Position() : transform().Position());
}

void MatFillUpController::Update() {
    if (startCounting && !progressCompleted) {
        currentTimer += Time::DeltaTime();
        if (CWRequirementController* card = commUIInstance.Get()) card->FillingUpProgress(Progress());
        // Summed frame times fall a hair short of the exact time: the frame that reaches it completes.
        if (currentTimer + kTimeTolerance < timer) return;
        // The state is settled before FillUpCompleted runs, so a ResetCounter call made from
        // inside it finds a finished fill.
        currentTimer = 0;
        startCounting = false;
        progressCompleted = true;
        FillUpCompleted();
        return;
    }
    if (!shouldStartCountingHideTimer || hiding_) return;
    currentHideTimer += Time::DeltaTime();
    if (currentHideTimer < hideTimer) return;
    currentHideTimer = 0;
    HideMatAds();
}

void MatFillUpController::HideMatAds() {
    shouldStartCountingHideTimer = false;
    // hiding_ stays set until the shrink ends, so a second call cannot start another puff and
    // shrink.
    if (!gameObject().ActiveSelf() || hiding_) return;
    hiding_ = true;
    Tween::KillTweensOf(gameObject());
    PlaySmokePuff(Particletype::Big);
    // Clearing the flag first makes ResetCounter take the branch that empties the card, even after
    // a completed fill.
    progressCompleted = false;
    ResetCounter();
    // Deactivated once the shrink has been seen, so that the shrink does not run on an inactive mat.
    Handle<MatFillUpController> self(this);
    Tween::Scale(transform(), 0.0f, kShrinkSeconds)->OnComplete([self] {
        if (MatFillUpController* mat = self.Get()) {
            mat->hiding_ = false;
            mat->gameObject().SetActive(false);
        }
    });
}

void MatFillUpController::PlaySmokePuff(Particletype type) {
    GameManager* gm = GameManager::instance.Get();
    ParticleSystem* ps = gm ? gm->GetPooledParticleSystem(type) : nullptr;
    if (!ps) return;
    ps->transform().SetPosition(transform().Position());
    // Stopped and cleared first, so a pooled system that is still playing starts afresh at this
    // mat.
    ps->Stop();
    ps->Clear();
    ps->Play();
}
