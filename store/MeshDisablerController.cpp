/*
 * Disables the MeshRenderer on the component's own object at Start.
 */
#include "store/MeshDisablerController.h"

#include "platform/MeshRenderer.h"

PLUMBURY_REGISTER_COMPONENT(MeshDisablerController)

void MeshDisablerController::Start() {
    // Without a MeshRenderer, nothing happens.
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
}
