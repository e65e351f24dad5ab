/*
 * Combines a graphic's own colour with its widget tint and the alpha inherited from canvas groups,
 * and tests screen points against its rectangle.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/CanvasGroup.h"

Color Graphic::DrawColor() const {
    float a = CanvasGroup::InheritedAlpha(gameObject());
    Color c = color * tint_;
    c.a *= a;
    return c;
}

bool Graphic::Raycast(Vec2 screen) {
    RectTransform& rt = rectTransform();
    Vec2 local;
    return rt.ScreenPointToLocalPoint(screen, local) && rt.Rect().Contains(local);
}

void Graphic::Fields(FieldVisitor& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
}
