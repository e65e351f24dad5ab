/*
 * Shows a mat's offer and passes the player's choice back to the mat that opened it. Each opening
 * reports a screen view and plays the entrance; the watch button leads to the mat's
 * StartWatchingAds, the close button to its ResumeCountdown.
 */
#include "game/offers/MatRVMenuController.h"

#include "game/mart/GameSingleton.h"
#include "game/offers/MatRVController.h"
#include "platform/motion/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(MatRVMenuController)

void MatRVMenuController::Fields(FieldVisitor& v) {
    v("infoTMP", infoTMP);
    v("matRVType", matRVType);
    v("canvasGroup", canvasGroup);
    v("iconTransform", iconTransform);
}

void MatRVMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressWatchAds", &MatRVMenuController::OnPressWatchAds);
    t.Bind("OnPressCloseButton", &MatRVMenuController::OnPressCloseButton);
}

void MatRVMenuController::OnEnable() {
    GameSingleton::SubmitDesignEvent("ScreenView", EnumName(matRVType), "", "", "");
    GameObject* icon = iconTransform.Get();
    if (icon) icon->transform.SetLocalScale(Vec3::Zero());
    CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    group->alpha = 0;
    // A menu reopened during its fade would otherwise have two tweens working on the same alpha.
    Tween::KillTweensOf(*group);
    Handle<GameObject> iconHandle(icon);
    Tween::To(*group, &CanvasGroup::alpha, 1.0f, kFadeSeconds)
        ->SetUpdate(TweenUpdate::Unscaled)
        ->OnComplete([iconHandle] {
            // The icon pops up only after the fade, so the whole entrance takes 0.25 + 0.25 = 0.5
            // s. The handle covers an icon destroyed in the meantime.
            if (GameObject* o = iconHandle.Get())
                Tween::Scale(o->transform, 1.0f, kFadeSeconds)->SetEase(Ease::OutBack)->SetUpdate(TweenUpdate::Unscaled);
        });
}

void MatRVMenuController::OnPressWatchAds() {
    GameSingleton::SubmitDesignEvent("ButtonClick_Ads", EnumName(matRVType), "", "", "");
    MatRVController* mat = matRVExtraCashInstance.Get();
    // The menu closes before the request starts. If the request is refused, the mat stays and
    // resumes its own countdown, so nothing is left to do here.
    gameObject().SetActive(false);
    if (mat) mat->StartWatchingAds();
}

void MatRVMenuController::OnPressCloseButton() {
    if (MatRVController* mat = matRVExtraCashInstance.Get()) mat->ResumeCountdown();
    gameObject().SetActive(false);
}

void MatRVMenuController::SetExtraCashText(const std::string& text) {
    if (Label* label = infoTMP.Get()) label->SetText(text);
}
