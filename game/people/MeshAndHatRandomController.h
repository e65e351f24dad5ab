#pragma once
// A random body and hat for a thief or a shopper: drawn once when the character is made, so a pooled
// character keeps one hat object under its slot however often it is reused. The thief's own hat replaces
// the drawn one while it steals.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"

class MeshRenderer;

class MeshAndHatRandomController : public Component {
    PLUMBURY_COMPONENT(MeshAndHatRandomController, Component)
public:
    static constexpr float kHatSwapSeconds = 0.2f;

    std::vector<AssetAddress> meshList;       // body meshes
    std::vector<Handle<GameObject>> hatList;  // hat templates
    Handle<GameObject> thiefHat;              // template
    Handle<MeshRenderer> skinnedMeshRenderer;
    Handle<GameObject> hatSlotTransform;
    Handle<GameObject> currentHatTransform;   // the drawn hat, made under the slot

    void Fields(FieldVisitor& v) override;

    // The thief's hat grows in and the drawn hat shrinks away. A second call keeps the one thief hat.
    void TurnOnThiefHat();
    GameObject* ThiefHatWorn() const { return thiefHatWorn_.Get(); }

protected:
    void Awake() override;

private:
    Handle<GameObject> thiefHatWorn_;
};
