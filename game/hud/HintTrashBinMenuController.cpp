/*
 * Runs the hint's opening animation each time it is enabled and, on OK, reveals the trash bin and
 * destroys the hint. The fade and the icon's pop run one after the other on unscaled time, 0.25 s
 * each, so the whole opening takes half a second.
 */
#include "game/hud/HintTrashBinMenuController.h"

#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/ProgressManager.h"
#include "platform/motion/Tween.h"
#include "platform/ui/CanvasGroup.h"

PLUMBURY_REGISTER_COMPONENT(HintTrashBinMenuController)

void HintTrashBinMenuController::Fields(FieldVisitor& v) {
    v("canvasGroup", canvasGroup);
    v("iconTransform", iconTransform);
}

void HintTrashBinMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressOkButton", &HintTrashBinMenuController::OnPressOkButton);
}

void HintTrashBinMenuController::OnEnable() {
    GameSingleton::SubmitDesignEvent("ScreenView", "TrashBinHint");
    GameObject* icon = iconTransform.Get();
    // Shrunk to nothing first, so the icon stays unseen during the fade and can then grow to full
    // size.
    if (icon) icon->transform.SetLocalScale(Vec3::Zero());
    CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    group->alpha = 0;
    Tween::KillTweensOf(*group);
    // The hint may be closed during the fade, so the callback holds a handle and skips the pop
    // when the icon is gone.
    Handle<GameObject> iconHandle(icon);
    Tween::To(*group, &CanvasGroup::alpha, 1.0f, kFadeSeconds)
        ->SetUpdate(TweenUpdate::Unscaled)
        ->OnComplete([iconHandle] {
            if (GameObject* o = iconHandle.Get())
                Tween::Scale(o->transform, 1.0f, kFadeSeconds)->SetEase(Ease::OutBack)->SetUpdate(TweenUpdate::Unscaled);
        });
}

void HintTrashBinMenuController::OnPressOkButton() {
    GameManager* gm = GameManager::instance.Get();
    if (ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr) pm->ShowTrashBin();
    // Made anew for every showing.
    gameObject().SetActive(false);
    Destroy(&gameObject());
}
