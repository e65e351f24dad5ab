/*
 * Loads the mesh descriptor behind an address, caches it, and fits the renderer's bounds to it.
 */
#include "platform/visuals/MeshRenderer.h"

#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v("mesh", mesh);
    v("tint", tint);
}

void MeshRenderer::Awake() {
    Resolve();
}

void MeshRenderer::SetMesh(const AssetAddress& address) {
    mesh = address;
    isResolved_ = false;
    Resolve();
}

const MeshAsset& MeshRenderer::Mesh() const {
    if (!isResolved_) Resolve();
    return resolved_;
}

void MeshRenderer::Resolve() const {
    // Set before loading, so a failed address is not loaded again by every Mesh() call; the
    // default descriptor stands in.
    isResolved_ = true;
    resolved_ = MeshAsset{};
    if (!mesh.Empty()) {
        AssetLoad load = Assets::Load(mesh.address);
        if (load.Succeeded() && load.asset && load.asset->Mesh()) resolved_ = *load.asset->Mesh();
        else Log::Warning("MeshRenderer on \"" + Name() + "\": mesh \"" + mesh.address + "\" did not load");
    }
    // The bounds follow the mesh so that visibility matches the drawing.
    auto* self = const_cast<MeshRenderer*>(this);
    // Overwrites half extents read from content; centre is untouched.
    self->halfExtents = resolved_.size * 0.5f;
    // Flat shapes get a thin box, 0.02 high before scaling.
    if (resolved_.shape == MeshShape::Plane || resolved_.shape == MeshShape::Quad) self->halfExtents.y = 0.01f;
}
