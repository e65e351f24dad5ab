/*
 * Computes UI rectangles from anchors, pivot and size, and keeps each Transform's local x and y in
 * step with them. A layout step first absorbs any move made through the Transform, then writes the
 * position afresh; the pair last written is remembered so that the next step can tell a move from
 * its own output. Parents go before children, because a child's place depends on its parent's
 * rectangle. Screen and ray queries bring the parent chain up to date before they use the
 * Transform. A root screen-space canvas is the exception: it takes its size from the screen and
 * places itself.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiKind.h"

PLUMBURY_REGISTER_COMPONENT(RectTransform)

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// Lays out the RectTransforms below `obj`, whose rectangle is `rect` (zero when it has none).
void ApplyBelow(GameObject& obj, const UiRect& rect) {
    for (auto& child : obj.Children()) {
        if (auto* rt = UiKind::Get<RectTransform>(*child)) {
            rt->ApplySelf(rect);
            // Passing the rectangle down saves each child from climbing its parents again.
            ApplyBelow(*child, rt->RectIn(rect));
        } else {
            ApplyBelow(*child, UiRect{});
        }
    }
}
}  // namespace

// ---------------------------------------------------------------- layout values

void RectTransform::SetAnchorMin(Vec2 a) { SetAnchors(a, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 a) { SetAnchors(anchorMin_, a); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Absorb must run before the anchors change: a pending Transform move is measured from the old
    // reference point, and the new anchors would give it a different offset.
    Absorb();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplySubtree();
}

void RectTransform::SetPivot(Vec2 p) {
    Absorb();
    pivot_ = p;
    ApplySubtree();
}

Vec2 RectTransform::AnchoredPosition() const {
    Absorb();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // No Absorb here, since the new position replaces any pending move. Children need no new
    // layout either: their places depend on this rectangle's size and pivot, not on where it sits.
    anchoredPosition_ = p;
    Write(ParentRect());
}

void RectTransform::SetSizeDelta(Vec2 s) {
    Absorb();
    sizeDelta_ = s;
    ApplySubtree();
}

// Under a parent 400 wide with anchors at 0 and 1, asking for 300 stores a delta of -100.
void RectTransform::SetSize(Vec2 size) { SetSizeDelta(size - Mul(ParentRect().Size(), anchorMax_ - anchorMin_)); }

// ---------------------------------------------------------------- geometry

UiRect RectTransform::Rect() const {
    if (Canvas* root = ScreenRootCanvas()) {
        Vec2 size = root->ScreenSizeInUnits();
        return {size * -0.5f, size * 0.5f};
    }
    // Recurses up the parents until it meets a root screen-space canvas, an object without a
    // RectTransform or the top.
    return RectIn(ParentRect());
}

UiRect RectTransform::RectIn(const UiRect& parentRect) const {
    Vec2 size, pivot = pivot_;
    if (Canvas* root = ScreenRootCanvas()) {
        size = root->ScreenSizeInUnits();
        // Uses the centre without reading pivot_, which Write may not have set yet.
        pivot = {0.5f, 0.5f};
    } else {
        size = Mul(parentRect.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
    }
    // A width of 200 with pivot 0.25 spans x from -50 to 150, so the pivot lands on 0.
    Vec2 min{-pivot.x * size.x, -pivot.y * size.y};
    return {min, min + size};
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) {
    ApplyLayout();
    UiRect r = Rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.min.x, r.min.y, 0});
    corners[1] = t.TransformPoint({r.min.x, r.max.y, 0});
    corners[2] = t.TransformPoint({r.max.x, r.max.y, 0});
    corners[3] = t.TransformPoint({r.max.x, r.min.y, 0});
}

UiRect RectTransform::ScreenRect() {
    Vec3 corners[4];
    GetWorldCorners(corners);
    Canvas* root = RootCanvas();
    UiRect out;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = root ? root->WorldToScreenPoint(corners[i]) : Vec2{corners[i].x, corners[i].y};
        if (i == 0) {
            // The first corner seeds the bounds; otherwise the zero default would stretch them to
            // the origin.
            out = {p, p};
            continue;
        }
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
    }
    return out;
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) {
    ApplyLayout();
    // Without a canvas, world x and y count as screen pixels and the ray runs straight along z.
    Ray ray{{screen.x, screen.y, 0}, {0, 0, 1}};
    bool bothWays = true;
    if (Canvas* root = RootCanvas())
        if (!root->ScreenRay(screen, ray, bothWays)) return false;
    return RayToLocalPoint(ray, local, bothWays);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) {
    Vec2 local;
    return ScreenPointToLocalPoint(screen, local) && Rect().Contains(local);
}

Vec2 RectTransform::LocalPointToScreenPoint(Vec2 local) {
    ApplyLayout();
    Vec3 world = transform().TransformPoint({local.x, local.y, 0});
    Canvas* root = RootCanvas();
    return root ? root->WorldToScreenPoint(world) : Vec2{world.x, world.y};
}

bool RectTransform::RayToLocalPoint(const Ray& ray, Vec2& local, bool bothWays) const {
    const Transform& t = transform();
    Vec3 scale = t.LossyScale();
    // A scale near zero on x or y cannot be inverted to give a local point.
    if (std::fabs(scale.x) < 1e-9f || std::fabs(scale.y) < 1e-9f) return false;
    Vec3 normal = t.Rotation() * Vec3{0, 0, 1};
    float facing = Vec3::Dot(normal, ray.direction);
    // The ray runs almost parallel to the plane, and the division below would blow up.
    if (std::fabs(facing) < 1e-6f) return false;
    float distance = Vec3::Dot(normal, t.Position() - ray.origin) / facing;
    if (!bothWays && distance < 0) return false;
    Vec3 p = t.InverseTransformPoint(ray.GetPoint(distance));
    local = {p.x, p.y};
    return true;
}

Canvas* RectTransform::GetCanvas() const {
    for (GameObject* o = &gameObject(); o; o = o->Parent())
        if (auto* c = UiKind::Get<Canvas>(*o)) return c;
    return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    // Each canvas found replaces the one before, so the topmost is left at the end.
    for (GameObject* o = &gameObject(); o; o = o->Parent())
        if (auto* c = UiKind::Get<Canvas>(*o)) root = c;
    return root;
}

// ---------------------------------------------------------------- layout

Canvas* RectTransform::ScreenRootCanvas() const {
    Canvas* c = UiKind::Get<Canvas>(gameObject());
    return c && c->IsRootCanvas() && c->IsScreenSpace() ? c : nullptr;
}

UiRect RectTransform::ParentRect() const {
    GameObject* parent = gameObject().Parent();
    if (!parent) return {};
    auto* rt = UiKind::Get<RectTransform>(*parent);
    return rt ? rt->Rect() : UiRect{};
}

Vec2 RectTransform::AnchorReference(const UiRect& parentRect) const {
    // With a parent spanning x -200 to 200, anchors 0.25 and 0.75 and pivot 1, the fraction is
    // 0.75 and the reference x is 100.
    return parentRect.min + Mul(parentRect.Size(), anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_));
}

void RectTransform::Absorb() const {
    // Before the first layout there is no written position to compare with, and a screen root is
    // placed by its canvas.
    if (!laidOut_ || ScreenRootCanvas()) return;
    Vec3 lp = transform().LocalPosition();
    // Compared exactly: whatever differs from the last written pair counts as a move. A change in
    // z alone does not.
    if (lp.x == written_.x && lp.y == written_.y) return;
    // The reverse of the sum in Write: a local x of 35 with the reference at 10 gives an anchored
    // x of 25.
    anchoredPosition_ = Vec2{lp.x, lp.y} - AnchorReference(ParentRect());
    written_ = {lp.x, lp.y};
}

void RectTransform::Write(const UiRect& parentRect) {
    laidOut_ = true;
    if (Canvas* root = ScreenRootCanvas()) {
        sizeDelta_ = root->ScreenSizeInUnits();
        pivot_ = {0.5f, 0.5f};
        root->PlaceScreenRoot();
        // Reads back where the canvas put the object, so that its own placement is not later taken
        // for a move.
        Vec3 lp = transform().LocalPosition();
        written_ = {lp.x, lp.y};
        return;
    }
    Vec2 p = AnchorReference(parentRect) + anchoredPosition_;
    Vec3 lp = transform().LocalPosition();
    // Only x and y belong to the layout; z is carried over.
    transform().SetLocalPosition({p.x, p.y, lp.z});
    written_ = p;
}

void RectTransform::ApplySelf(const UiRect& parentRect) {
    Absorb();
    Write(parentRect);
}

void RectTransform::ApplyLayout() {
    // Top down: each rectangle is laid out in its parent's fresh one.
    struct Up {
        static void Apply(GameObject& o) {
            // Recurses to the top first, so the parent's rectangle and Transform are settled
            // before this object is laid out.
            if (GameObject* parent = o.Parent()) Apply(*parent);
            if (auto* rt = UiKind::Get<RectTransform>(o)) rt->ApplySelf(rt->ParentRect());
        }
    };
    Up::Apply(gameObject());
}

bool RectTransform::MovedSinceLayout() const {
    if (!laidOut_) return false;
    Vec3 lp = transform().LocalPosition();
    return lp.x != written_.x || lp.y != written_.y;
}

void RectTransform::ApplySubtree() {
    ApplySelf(ParentRect());
    // Rect() is read after this object's own layout, which may have changed its size and pivot.
    ApplyBelow(gameObject(), Rect());
}

void RectTransform::Awake() {
    ApplySelf(ParentRect());
    events_ = &UiEvents::Current();
    events_->AddRect(*this);
}

void RectTransform::OnEnable() {
    // Null until Awake has registered this object.
    if (events_) events_->MarkLayoutDirty();
}

void RectTransform::OnDestroy() {
    if (events_) events_->RemoveRect(*this);
    events_ = nullptr;
}

RectTransform::~RectTransform() {
    // Covers an object destroyed without OnDestroy having run; after OnDestroy the pointer is
    // null, so nothing is removed twice.
    if (events_) events_->RemoveRect(*this);
}

void RectTransform::Fields(FieldVisitor& v) {
    // Brings the anchored position up to date with the Transform before the visitor sees it.
    Absorb();
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
}
