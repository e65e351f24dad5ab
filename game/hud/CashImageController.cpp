/*
 * Chains three tweens on the icon: a pop, a scatter and a flight, after which the object is
 * deactivated. Their callbacks run on later frames, so they hold handles instead of pointers and
 * stop quietly if the icon has been destroyed meanwhile.
 */
#include "game/hud/CashImageController.h"

#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(CashImageController)

void CashImageController::Fields(FieldVisitor& v) { v("myRT", myRT); }

RectTransform* CashImageController::Rect() {
    if (RectTransform* rt = myRT.Get()) return rt;
    return &rectTransform();
}

void CashImageController::MoveToWithDelay(Transform* newTransform, Vec2 anchorPos, float firstDelay, float secondDelay) {
    Handle<CashImageController> self(this);
    Handle<GameObject> parent(newTransform ? &newTransform->gameObject() : nullptr);
    // The scatter hangs on OnStart, so it runs during the pop and ends halfway through it. With
    // delays of 0.2 and 0.3 the flight starts at about 0.2 + 0.05 + 0.3 = 0.55 s and lands at 1.05
    // s.
    Tween::Scale(transform(), 1.0f, kPopSeconds)->SetDelay(firstDelay)->OnStart([self, parent, anchorPos, secondDelay] {
        CashImageController* icon = self.Get();
        if (!icon) return;
        const int x = Random::Range(-kScatter, kScatter);
        const int y = Random::Range(-kScatter, kScatter);
        RectTransform& rt = *icon->Rect();
        Tween::To(rt, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition,
                  Vec2{static_cast<float>(x), static_cast<float>(y)}, kScatterSeconds)
            ->OnComplete([self, parent, anchorPos, secondDelay] {
                CashImageController* icon = self.Get();
                if (!icon) return;
                // Must precede the flight, because anchorPos is measured under the new parent. If
                // that parent is null or gone, the icon flies within its present one.
                if (GameObject* p = parent.Get()) icon->transform().SetParent(&p->transform, true);
                RectTransform& rt = *icon->Rect();
                Tween::To(rt, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, anchorPos,
                          kFlightSeconds)
                    ->SetDelay(secondDelay)
                    ->OnComplete([self] {
                        if (CashImageController* icon = self.Get()) icon->gameObject().SetActive(false);
                    });
            });
    });
}
