#pragma once
// Switches off its own object's mesh when the scene starts: a marker seen only in the editor.

#include "platform/core/Engine.h"

class MeshDisablerController : public Component {
    PLUMBURY_COMPONENT(MeshDisablerController, Component)

protected:
    void Start() override;
};
