#pragma once
// A model drawn from a mesh descriptor in content/ (a primitive shape, size and colour). Its bounds follow
// the mesh, so visibility tests match what the window draws.

#include "platform/scenes/Assets.h"
#include "platform/visuals/Renderer.h"

class MeshRenderer : public Renderer {
    PLUMBURY_COMPONENT(MeshRenderer, Renderer)
public:
    AssetAddress mesh;               // a Mesh asset; empty: a unit box in `tint`
    Color tint = Color::White();     // multiplies the mesh colour

    void Fields(FieldVisitor& v) override;

    // The mesh to draw (loaded on first use; a unit box when the address does not load).
    const MeshAsset& Mesh() const;
    // Replaces the mesh at run time.
    void SetMesh(const AssetAddress& address);

protected:
    void Awake() override;

private:
    void Resolve() const;
    mutable MeshAsset resolved_;
    mutable bool isResolved_ = false;
};
