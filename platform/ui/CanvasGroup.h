#pragma once
// Fades and switches a whole UI subtree at once: its alpha multiplies every graphic below, and a group
// that is not interactable or does not block raycasts makes everything below it so too. Groups stack
// down the hierarchy until one ignores its parent groups. A disabled group has no effect.

#include "platform/ui/UiBehaviour.h"

class CanvasGroup : public UiBehaviour {
    PLUMBURY_COMPONENT(CanvasGroup, UiBehaviour)
public:
    float alpha = 1;  // 0..1; values outside are clamped where read
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on an object and above it.
    static bool AllowsInteraction(const GameObject& obj);
    static bool AllowsRaycasts(const GameObject& obj);
    static float InheritedAlpha(const GameObject& obj);

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Groups enabled on active objects, over every engine: while there are none, the walks above have
    // nothing to find (an active object's parents are all active).
    static inline int active_ = 0;
};
