#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors, pivot, anchored position and size.
//
// Units are canvas units: pixels divided by the canvas scale factor on screen-space canvases, the canvas's
// own local units on world-space ones. The local origin of a rectangle is its pivot.
//
// The RectTransform sits beside the object's Transform and owns x and y of its local position: the layout
// writes them (the pivot's place in the parent's rectangle), and a move made through the Transform since
// the last layout (SetPosition, SetParent keeping the world pose, a position tween) is taken into the
// anchored position at the next layout, so both ways of placing a UI object hold. Rotation, scale and z
// stay the Transform's. Until its first layout (when it awakes, or the first call here) the anchored
// position decides; so move a UI copy after instantiating it rather than through Instantiate's position.
//
// Layout runs when a value here changes (the object and its descendants), on every query here (its parent
// chain), and for every active canvas at the start of each frame and after LateUpdate. A parent without a
// RectTransform counts as a rectangle of size zero at its origin.

#include "platform/visuals/Camera.h"
#include "platform/core/Engine.h"

class Canvas;
class UiEvents;

// An axis-aligned rectangle given by its corners.
struct UiRect {
    Vec2 min;
    Vec2 max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    // Edges count as inside.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
    PLUMBURY_COMPONENT(RectTransform, Component)
public:
    // Layout values. Anchors and pivot are fractions of the parent's rectangle and of this one
    // (0,0 = bottom-left, 1,1 = top-right); positions and sizes are canvas units.
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vec2 a);
    void SetAnchorMax(Vec2 a);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 p);
    // The pivot's offset from the anchors' reference point (the point of the anchor rectangle at the pivot
    // fraction).
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // Size beyond the anchors' span: the full size when both anchors meet.
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s);
    // Sets the size delta so that the rectangle gets this size under the current anchors and parent.
    void SetSize(Vec2 size);

    // Computed geometry
    // The rectangle in its own local space (origin at the pivot).
    UiRect Rect() const;
    // The same given the parent's rectangle, for walks that already have it.
    UiRect RectIn(const UiRect& parentRect) const;
    Vec2 Size() const { return Rect().Size(); }
    // World corners: bottom-left, top-left, top-right, bottom-right. On screen-space canvases world x and
    // y are screen pixels.
    void GetWorldCorners(Vec3 corners[4]);
    // Bounds of the rectangle on screen, in pixels from the bottom-left; empty at the origin when the
    // rectangle cannot be seen through its canvas's camera.
    UiRect ScreenRect();
    // The screen point (pixels from bottom-left) on this rectangle's plane in local space. The camera
    // comes from the canvas: none on screen-space canvases, the canvas's world camera (else the main
    // camera) on world-space ones. False when the plane is edge-on or behind the camera, or the rectangle
    // is scaled to nothing.
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local);
    bool ContainsScreenPoint(Vec2 screen);
    // A local point seen on screen.
    Vec2 LocalPointToScreenPoint(Vec2 local);
    // Where a world ray crosses this rectangle's plane, in local space. With bothWays the crossing may lie
    // behind the ray's origin (screen-space canvases cast straight along +z through any depth).
    bool RayToLocalPoint(const Ray& ray, Vec2& local, bool bothWays = false) const;

    // The nearest canvas on this object or above it, and the topmost one (which decides the render mode).
    Canvas* GetCanvas() const;
    Canvas* RootCanvas() const;

    // Layout
    // Brings this object's Transform and its parents' in line with their rectangles.
    void ApplyLayout();
    // Lays out this object given its parent's rectangle; the canvas pass walks top-down with it.
    void ApplySelf(const UiRect& parentRect);
    // Lays out this object and every descendant (inactive ones too).
    void ApplySubtree();

    void Fields(FieldVisitor& v) override;

    ~RectTransform() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class UiEvents;
    // Moved through its Transform since the layout last wrote it.
    bool MovedSinceLayout() const;
    UiRect ParentRectForLayout() const { return ParentRect(); }

    // The screen-space canvas at the top places its own object; everything else is laid out.
    Canvas* ScreenRootCanvas() const;
    UiRect ParentRect() const;
    Vec2 AnchorReference(const UiRect& parentRect) const;
    // Takes a move made through the Transform since the last layout into the anchored position. Const:
    // reading the anchored position brings it up to date with the Transform, it changes nothing seen.
    void Absorb() const;
    void Write(const UiRect& parentRect);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    bool laidOut_ = false;  // the layout has written the Transform at least once
    mutable Vec2 written_{};  // the local x, y it wrote last
    UiEvents* events_ = nullptr;          // registered there from Awake to OnDestroy
    int layoutSlot_ = -1;
    GameObject* laidOutParent_ = nullptr;  // the parent when the last full layout ran
};
