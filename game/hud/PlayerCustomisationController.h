#pragma once
// The HUD portrait of the player: the worn skin's and hat's icons, set by the hat and skin managers.

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

class PlayerCustomisationController : public Component {
    PLUMBURY_COMPONENT(PlayerCustomisationController, Component)
public:
    Handle<Image> skinImage;
    Handle<Image> hatImage;

    void Fields(FieldVisitor& v) override {
        v("skinImage", skinImage);
        v("hatImage", hatImage);
    }
};
