/*
 * Turns off the object's MeshRenderer at start; an object without one is left unchanged.
 */
#include "game/stations/MeshDisablerController.h"

#include "platform/visuals/MeshRenderer.h"

PLUMBURY_REGISTER_COMPONENT(MeshDisablerController)

void MeshDisablerController::Start() {
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
}
