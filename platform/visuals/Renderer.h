#pragma once
// What the window draws, reduced to what game rules ask of it: a box of bounds and whether the main camera
// sees it. The object's components get OnBecameVisible when the box enters the main camera's view and
// OnBecameInvisible when it leaves, checked once a frame after the camera rig has moved the camera.
// Visibility is geometric (the frustum and the camera's culling mask), so headless runs see the same.

#include <vector>

#include "platform/core/Engine.h"

class Camera;

// A world-space axis-aligned box.
struct Bounds {
    Vec3 centre{};
    Vec3 extents{};  // half size per axis
};

class Renderer : public Component {
    PLUMBURY_COMPONENT(Renderer, Component)
public:
    Vec3 centre{};                        // bounds centre, local to this object
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // local half size before scale (a unit cube by default) [Limit: >= 0]

    void Fields(FieldVisitor& v) override;

    // The box around the rotated and scaled local bounds.
    Bounds WorldBounds() const;
    // Seen by the main camera right now: enabled, active, on a layer the camera draws, inside its frustum.
    bool IsVisible() const;
    bool IsVisibleTo(const Camera& camera) const;
    // The state last announced through OnBecameVisible/OnBecameInvisible (false until first seen).
    bool IsReportedVisible() const { return reportedVisible_; }

protected:
    void OnEnable() override;
    // A visible renderer that is disabled or deactivated announces OnBecameInvisible first, so visibility
    // flags kept by game code never outlive the renderer being shown.
    void OnDisable() override;

private:
    friend class VisibilitySystem;
    void Report(bool visible);

    bool reportedVisible_ = false;
};

// Checks every enabled renderer against the main camera once a frame, just before destruction is flushed.
class VisibilitySystem : public EngineSystem {
public:
    void Step(Phase phase, double scaledDt, double unscaledDt) override;
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

private:
    std::vector<Handle<Renderer>> renderers_;
};
