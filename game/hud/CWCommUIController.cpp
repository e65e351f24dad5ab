/*
 * Drives one speech bubble by switching objects on and swapping the sprite of a single image.
 * Start pops the component's own transform from zero to full size and hides the bubble, so a face
 * must be turned on after Start to stay visible. Only the caught face is animated.
 */
#include "game/hud/CWCommUIController.h"

#include "game/hud/CWRequirementController.h"
#include "platform/motion/Tween.h"
#include "platform/ui/Image.h"

PLUMBURY_REGISTER_COMPONENT(CWCommUIController)
PLUMBURY_REGISTER_COMPONENT(CWHolderCommController)

void CWCommUIController::Fields(FieldVisitor& v) {
    v("commHolderObj", commHolderObj);
    v("commIcon", commIcon);
    v("communicationIcon", communicationIcon);
    v("happyIcon", happyIcon);
    v("thiefIcon", thiefIcon);
    v("sadIcon", sadIcon);
}

void CWCommUIController::Start() {
    transform().SetLocalScale({0, 0, 0});
    Tween::Scale(transform(), 1.0f, kPopSeconds)->SetEase(Ease::OutBack);
    CWRequirementController::FaceCamera(transform());
    if (GameObject* bubble = commHolderObj.Get()) bubble->SetActive(false);
}

void CWCommUIController::TurnOnCashier() {
    if (GameObject* bubble = commHolderObj.Get()) bubble->SetActive(true);
    if (GameObject* icon = commIcon.Get()) icon->SetActive(true);
}

void CWCommUIController::ShowFace(const AssetAddress& face) {
    if (GameObject* bubble = commHolderObj.Get()) bubble->SetActive(true);
    if (Image* image = communicationIcon.Get()) image->sprite = face;
}

void CWCommUIController::TurnOnHappyFace() { ShowFace(happyIcon); }
void CWCommUIController::TurnOnThiefFace() { ShowFace(thiefIcon); }

void CWCommUIController::TurnOnCaughtFace() {
    GameObject* bubble = commHolderObj.Get();
    if (!bubble) return;
    bubble->SetActive(true);
    Handle<CWCommUIController> self(this);
    Handle<GameObject> held(bubble);
    // Ends a caught sequence still running from an earlier call, so two never scale the bubble at
    // once.
    Tween::KillTweensOf(bubble->transform);
    TweenHandle seq = Tween::Sequence();
    seq->AppendInterval(kCaughtWaitSeconds);
    seq->Append(Tween::Scale(bubble->transform, 0.0f, kCaughtShrinkSeconds));
    // Runs 0.55 s in, at zero scale, so the face changes unseen. The component may be gone by
    // then, hence the handle.
    seq->AppendCallback([self] {
        CWCommUIController* ui = self.Get();
        Image* image = ui ? ui->communicationIcon.Get() : nullptr;
        if (image) image->sprite = ui->sadIcon;
    });
    seq->Append(Tween::Scale(bubble->transform, 1.0f, kCaughtGrowSeconds));
    // Lets the KillTweensOf above find the whole sequence by this transform.
    seq->SetTarget(bubble->transform);
}
