/*
 * Answers what the canvas groups on and above an object do to it. The three queries share one
 * upward walk: the two yes/no queries end it at the first group that refuses, while the alpha
 * query multiplies to the end. The enable and disable hooks keep a count that lets the yes/no
 * queries skip the walk.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/ui/UiKind.h"

PLUMBURY_REGISTER_COMPONENT(CanvasGroup)

namespace {
// Calls f on every enabled group from obj upward, stopping after a group that ignores its parents or when
// f returns false.
template <class F>
void WalkGroups(const GameObject& obj, F&& f) {
    for (const GameObject* o = &obj; o; o = o->Parent()) {
        bool stop = false;
        for (auto& c : o->Components()) {
            auto* g = UiKind::As<CanvasGroup>(c.get());
            if (!g || !g->Enabled()) continue;
            if (!f(*g)) return;
            // Takes effect after this object's remaining components, so sibling groups still
            // count.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::OnEnable() { ++active_; }
void CanvasGroup::OnDisable() { --active_; }

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
    // Groups on inactive parents are not in the count, so an inactive object still needs the walk.
    if (active_ == 0 && obj.ActiveInHierarchy()) return true;
    bool allowed = true;
    WalkGroups(obj, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& obj) {
    if (active_ == 0 && obj.ActiveInHierarchy()) return true;
    bool allowed = true;
    WalkGroups(obj, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

float CanvasGroup::InheritedAlpha(const GameObject& obj) {
    float a = 1;
    WalkGroups(obj, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25.
        a *= MathF::Clamp01(g.alpha);
        return true;
    });
    return a;
}

void CanvasGroup::Fields(FieldVisitor& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
}
