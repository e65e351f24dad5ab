/*
 * Scrolls a content rectangle inside a view, working throughout in the view's own local space, so
 * pointer, bounds, positions and velocity can be added and compared directly. The drag handlers
 * move the content relative to a snapshot taken when the drag began. LateUpdate then either
 * measures that motion or, once the drag is over, carries it on as a glide or a spring back to the
 * edge. All shifts end in MoveContent, which alone converts to the space of the content's parent.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

PLUMBURY_REGISTER_COMPONENT(ScrollView)

namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far an overscrolled content shows for an overscroll of `over` in a view of `size`: less and less
// the further it is pulled.
float RubberDelta(float over, float size) {
    if (size <= 0) return 0;
    // The result grows with the pull but stays below size: in a view of 200, an overscroll of 100
    // gives 1 - 1/1.275, about 0.216, and so shows as about 43.
    float shown = (1 - 1 / (std::fabs(over) * 0.55f / size + 1)) * size;
    return over < 0 ? -shown : shown;
}

// A critically damped spring toward target; velocity carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // A long frame could carry the step past the target; it then lands exactly there and stops, so
    // the spring does not swing back and forth.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}
}  // namespace

RectTransform& ScrollView::View() {
    if (RectTransform* v = viewport.Get()) return *v;
    return rectTransform();
}

// Takes the axis-aligned box around the four corners, so rotated or scaled content is still
// measured by what it covers in the view.
UiRect ScrollView::ContentBounds() {
    RectTransform* c = content.Get();
    if (!c) return {};
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    RectTransform& view = View();
    view.ApplyLayout();
    UiRect out;
    for (int i = 0; i < 4; ++i) {
        Vec3 p = view.transform().InverseTransformPoint(corners[i]);
        Vec2 q{p.x, p.y};
        // The first corner seeds the box; starting from zero would draw the view's origin into it.
        if (i == 0) {
            out = {q, q};
            continue;
        }
        out.min = {std::min(out.min.x, q.x), std::min(out.min.y, q.y)};
        out.max = {std::max(out.max.x, q.x), std::max(out.max.y, q.y)};
    }
    // Content smaller than the view counts as filling it around its pivot, so it rests where its pivot says.
    UiRect view2 = view.Rect();
    Vec2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 300 high, content 100 high and pivot y of 1, the excess of 200 all goes
        // below, so the box's top stays at the content's top.
        float excess = At(view2.Size(), axis) - At(out.Size(), axis);
        if (excess <= 0) continue;
        At(out.min, axis) -= excess * At(pivot, axis);
        At(out.max, axis) += excess * (1 - At(pivot, axis));
    }
    return out;
}

// Both layouts are applied before the transforms are read, because MoveContent sets only the
// anchored position.
Vec2 ScrollView::ContentPosition() {
    RectTransform* c = content.Get();
    if (!c) return {};
    c->ApplyLayout();
    RectTransform& view = View();
    view.ApplyLayout();
    Vec3 p = view.transform().InverseTransformPoint(c->transform().Position());
    return {p.x, p.y};
}

void ScrollView::MoveContent(Vec2 delta) {
    RectTransform* c = content.Get();
    if (!c || (delta.x == 0 && delta.y == 0)) return;
    // Turn the viewport-space offset into the content parent's space.
    const Transform& vt = View().transform();
    // Converting two points and subtracting them cancels translation and leaves just the rotation
    // and scale between the two spaces.
    Vec3 a = vt.TransformPoint({0, 0, 0});
    Vec3 b = vt.TransformPoint({delta.x, delta.y, 0});
    if (GameObject* parent = c->gameObject().Parent()) {
        a = parent->transform.InverseTransformPoint(a);
        b = parent->transform.InverseTransformPoint(b);
    }
    c->SetAnchoredPosition(c->AnchoredPosition() + Vec2{b.x - a.x, b.y - a.y});
}

Vec2 ScrollView::OverscrollOffset(Vec2 delta) {
    if (!content) return {};
    UiRect view = View().Rect();
    UiRect bounds = ContentBounds();
    bounds.min += delta;
    bounds.max += delta;
    Vec2 offset{};
    // For a view spanning 0 to 100, content at 20 to 220 gives -20 and content at -150 to 50 gives
    // 50. ContentBounds is padded to at least the view's size, so only one edge can leave a gap. A
    // switched-off axis reports zero.
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float cmin = At(bounds.min, axis), cmax = At(bounds.max, axis);
        float vmin = At(view.min, axis), vmax = At(view.max, axis);
        if (cmin > vmin) At(offset, axis) = vmin - cmin;
        else if (cmax < vmax) At(offset, axis) = vmax - cmax;
    }
    return offset;
}

Vec2 ScrollView::NormalizedPosition() {
    if (!content) return {};
    UiRect view = View().Rect();
    UiRect bounds = ContentBounds();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
        float vmin = At(view.min, axis), cmin = At(bounds.min, axis);
        // With a view of 0 to 100 and content at -50 to 250, 200 is hidden and the result is 50 /
        // 200 = 0.25. When next to nothing is hidden the division is avoided and the answer is 0
        // or 1. Overscrolled content gives values outside 0..1.
        At(out, axis) = hidden <= 1e-4f ? (vmin > cmin + 1e-4f ? 1.0f : 0.0f) : (vmin - cmin) / hidden;
    }
    return out;
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

void ScrollView::SetNormalizedAxis(int axis, float value) {
    if (!content) return;
    UiRect view = View().Rect();
    UiRect bounds = ContentBounds();
    float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
    // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's lower edge 50
    // below the view's. The value is not clamped.
    float wantedMin = At(view.min, axis) - value * std::max(hidden, 0.0f);
    Vec2 delta{};
    At(delta, axis) = wantedMin - At(bounds.min, axis);
    MoveContent(delta);
    // Leftover speed would otherwise glide the content away from the position just set.
    At(velocity_, axis) = 0;
}

bool ScrollView::PointerInView(const PointerEvent& e, Vec2& local) {
    // The result only says whether the conversion worked; nothing here tests that the point lies
    // inside the view.
    return View().ScreenPointToLocalPoint(e.position, local);
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    if (!content) return;
    Vec2 local;
    if (!PointerInView(e, local)) return;
    pointerStart_ = local;
    contentStart_ = ContentPosition();
    velocity_ = {};
    dragging_ = true;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!dragging_ || !content) return;
    Vec2 local;
    if (!PointerInView(e, local)) return;
    // The target comes from the drag's start, not from the previous event, so clamping or damping
    // one event does not build up drift. If the pointer has gone 25 and the content 20, this step
    // is 5.
    Vec2 delta = contentStart_ + (local - pointerStart_) - ContentPosition();
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 offset = OverscrollOffset(delta);
    if (movementType == Movement::Clamped) {
        delta += offset;
    } else if (movementType == Movement::Elastic) {
        Vec2 viewSize = View().Rect().Size();
        for (int axis = 0; axis < 2; ++axis) {
            float o = At(offset, axis);
            // Adding o brings the content to the edge, and RubberDelta puts back a damped part of
            // the pull: for o = -100 in a view of 200 the sum is about -57, leaving 43 showing.
            if (o != 0) At(delta, axis) += o + RubberDelta(-o, At(viewSize, axis));
        }
    }
    MoveContent(delta);
}

// The velocity stays as last measured, which is what makes a release turn into a fling.
void ScrollView::OnEndDrag(const PointerEvent& e) { dragging_ = false; }

void ScrollView::LateUpdate() {
    if (!content) return;
    float dt = static_cast<float>(Engine::Current().UnscaledDeltaTime());
    // A frame of zero length moves nothing and would divide by zero in the velocity measurement.
    if (dt > 0) {
        Vec2 offset = OverscrollOffset({});
        bool moving = velocity_.x != 0 || velocity_.y != 0 || offset.x != 0 || offset.y != 0;
        if (!dragging_ && moving) {
            Vec2 position = ContentPosition();
            Vec2 next = position;
            for (int axis = 0; axis < 2; ++axis) {
                float& v = At(velocity_, axis);
                if (!(axis == 0 ? horizontal : vertical)) {
                    v = 0;
                } else if (movementType == Movement::Elastic && At(offset, axis) != 0) {
                    float p = At(position, axis);
                    // The spring shares the glide's velocity, so content flung past an edge slows
                    // and returns smoothly.
                    At(next, axis) = SmoothDamp(p, p + At(offset, axis), v, elasticity, dt);
                    if (std::fabs(v) < 1) v = 0;
                } else if (inertia) {
                    // Raising the rate to dt makes the decay independent of frame rate: at 0.135,
                    // two half-second frames keep about 0.37 each, the same 0.135 as one full
                    // second.
                    v *= std::pow(decelerationRate, dt);
                    if (std::fabs(v) < 1) v = 0;
                    At(next, axis) += v * dt;
                } else {
                    v = 0;
                }
            }
            Vec2 delta = next - position;
            if (movementType == Movement::Clamped) {
                // A step that would cross an edge is shortened to end on it, and the speed on that
                // axis is dropped.
                Vec2 back = OverscrollOffset(delta);
                delta += back;
                if (back.x != 0) velocity_.x = 0;
                if (back.y != 0) velocity_.y = 0;
            }
            MoveContent(delta);
        }
        if (dragging_ && inertia && hasPrevious_) {
            Vec2 measured = (ContentPosition() - previousPosition_) / dt;
            // Blending evens out jerky frames: at 60 frames a second a sixth of the difference is
            // taken, from 0.1 seconds upwards all of it. Holding the pointer still before release
            // lets the speed fade.
            float k = std::min(1.0f, dt * 10);
            velocity_ = velocity_ + (measured - velocity_) * k;
        }
    }
    Vec2 position = ContentPosition();
    // The first pass only records a position, having none to compare with. The position was read
    // before the call, so a listener that moves the content is answered with another call next
    // frame.
    if (hasPrevious_ && position != previousPosition_) onValueChanged.Invoke(NormalizedPosition());
    previousPosition_ = position;
    hasPrevious_ = true;
}

void ScrollView::Fields(FieldVisitor& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("onValueChanged", onValueChanged);
}

void ScrollView::Awake() {
    UiBehaviour::Awake();
    onValueChanged.ValidateCalls(*this, "onValueChanged");
}

void ScrollView::OnDisable() {
    // Later drag events are ignored until a new drag begins, and no old glide resumes on enabling.
    dragging_ = false;
    velocity_ = {};
}
