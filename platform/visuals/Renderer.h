#pragma once
// What the window draws, reduced to what game rules ask of it: a box of bounds and whether the main camera
// sees it. The object's components get OnBecameVisible when the box enters the main camera's view and
// OnBecameInvisible when it leaves, checked once a frame after the camera rig has moved the camera.
// Visibility is geometric (the frustum and the camera's culling mask), so headless runs see the same.
//
// Only renderers on objects with a component that overrides one of those hooks are checked each frame,
// and of those only the ones that may have crossed a frustum plane: each check remembers how far the box
// was from the nearest plane that would change its answer, and the box is tested again once it and the
// camera together may have moved that far (or its layer, the camera or the culling mask changed).
// IsReportedVisible follows the callbacks and so is kept only on such objects.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/visuals/Camera.h"

class VisibilitySystem;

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

    ~Renderer() override;
    void Fields(FieldVisitor& v) override;

    // The box around the rotated and scaled local bounds; kept until the object moves or the bounds change.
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
    VisibilitySystem* system_ = nullptr;  // while enabled
    int slot_ = -1;                       // index in the system's list

    mutable Bounds bounds_{};
    mutable bool boundsValid_ = false;
    mutable uint32_t boundsVersion_ = 0;
    mutable Vec3 boundsCentre_{}, boundsHalf_{};

    // The last check: what it saw and how far the box then was from the nearest plane that would change
    // the answer (inside every plane by at least `slack_`, or outside one by that much).
    bool tested_ = false;
    uint64_t testedEpoch_ = 0;
    int testedLayer_ = 0;
    // The pose and local bounds the check saw: while none of them changed, its box is the same and only the
    // camera's drift counts.
    uint32_t testedVersion_ = 0;
    Vec3 testedLocalCentre_{}, testedLocalHalf_{};
    Vec3 testedCentre_{}, testedExtents_{};
    float testedReach_ = 0;  // |centre| + |extents| (L1), how far the box reaches from the world origin
    float slack_ = 0;
    double testedTurn_ = 0, testedShift_ = 0;
};

// Checks the enabled renderers against the main camera once a frame, just before destruction is flushed,
// and keeps the list of enabled renderers that the window draws from.
class VisibilitySystem : public EngineSystem {
public:
    uint32_t Phases() const override { return PhaseBit(Phase::BeforeDestroy); }
    void Step(Phase phase, double scaledDt, double unscaledDt) override;
    // Both O(1), whatever the number of renderers.
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

    // Every enabled renderer in the order it was enabled; an entry is null where one left since the last step.
    const std::vector<Renderer*>& Renderers() const { return renderers_; }

private:
    void Compact();

    std::vector<Renderer*> renderers_;
    size_t holes_ = 0;
    bool walking_ = false;
    // The camera the last check looked through, and its frustum then.
    const Camera* lastCamera_ = nullptr;
    uint64_t lastView_ = 0;
    int lastMask_ = 0;
    Camera::Frustum lastFrustum_{};
    // A new camera or culling mask starts a new epoch, in which every renderer is tested afresh. Within
    // one, the frustum's planes have moved since the start by at most turn_ x |p| + shift_ at any point p,
    // summed frame by frame.
    uint64_t epoch_ = 1;
    double turn_ = 0, shift_ = 0;
};
