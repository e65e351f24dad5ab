#pragma once
// A viewport over a larger content rectangle that the player drags (and flings) horizontally and/or
// vertically. The normalized position runs 0..1 per axis: 0 shows the content's left or bottom edge,
// 1 its right or top edge. Motion runs on unscaled time, so it scrolls while the game is paused.

#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiSignal.h"

class ScrollView : public UiBehaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
    PLUMBURY_COMPONENT(ScrollView, UiBehaviour)
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    // What scrolls; usually a child of the viewport.
    Handle<RectTransform> content;
    // The visible area; the scroll view's own rectangle when unset.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;        // seconds an overscrolled content takes to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second of gliding
    // Called in LateUpdate with the normalized position whenever the content moved during the frame.
    UiSignal<Vec2> onValueChanged;

    // Position
    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedAxis(0, x); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedAxis(1, y); }
    // Canvas units per second in viewport space.
    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    // Pointer
    void OnInitializePotentialDrag(const PointerEvent& e) override { velocity_ = {}; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform& View();
    // The content's bounds in viewport space.
    UiRect ContentBounds();
    // Where the content's pivot is, in viewport space.
    Vec2 ContentPosition();
    // Moves the content by a viewport-space offset.
    void MoveContent(Vec2 delta);
    // The offset that would bring the content moved by `delta` back inside the bounds (zero when inside).
    Vec2 OverscrollOffset(Vec2 delta);
    void SetNormalizedAxis(int axis, float value);
    bool PointerInView(const PointerEvent& e, Vec2& local);

    bool dragging_ = false;
    Vec2 pointerStart_{};  // viewport space
    Vec2 contentStart_{};  // viewport space
    Vec2 velocity_{};
    Vec2 previousPosition_{};
    bool hasPrevious_ = false;
};

PLUMBURY_ENUM_NAMES(ScrollView::Movement, "Unrestricted", "Elastic", "Clamped");
