/*
 * Finds or adds an object's rectangle and walks up its parents for a canvas; Awake calls
 * rectTransform() only for that adding.
 */
#include "platform/ui/UiBehaviour.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UiKind.h"

RectTransform& UiBehaviour::rectTransform() {
    if (auto* rt = UiKind::Get<RectTransform>(gameObject())) return *rt;
    return *gameObject().AddComponent<RectTransform>();
}

Canvas* UiBehaviour::GetCanvas() const {
    for (GameObject* o = &gameObject(); o; o = o->Parent())
        if (auto* c = UiKind::Get<Canvas>(*o)) return c;
    return nullptr;
}

void UiBehaviour::Awake() { rectTransform(); }
