#include "platform/visuals/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/visuals/Camera.h"

PLUMBURY_REGISTER_COMPONENT(Renderer)

Renderer::~Renderer() {
    if (system_) system_->Remove(*this);
}

void Renderer::Fields(FieldVisitor& v) {
    v("centre", centre);
    v("halfExtents", halfExtents);
}

Bounds Renderer::WorldBounds() const {
    const Transform& t = transform();
    if (boundsValid_ && boundsVersion_ == t.WorldVersion() && boundsCentre_ == centre && boundsHalf_ == halfExtents)
        return bounds_;
    Vec3 h = Vec3::Scale(halfExtents, t.LossyScale());
    h = {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
    // Each world half extent sums the box's rotated axes projected on that world axis; an unturned box
    // keeps its own.
    Quat r = t.Rotation();
    Vec3 e = h;
    if (!r.IsIdentity()) {
        Vec3 ax = r * Vec3{h.x, 0, 0}, ay = r * Vec3{0, h.y, 0}, az = r * Vec3{0, 0, h.z};
        e = {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
             std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    }
    bool atOrigin = centre.x == 0 && centre.y == 0 && centre.z == 0;
    bounds_ = {atOrigin ? t.Position() : t.TransformPoint(centre), e};
    boundsValid_ = true;
    boundsVersion_ = t.WorldVersion();
    boundsCentre_ = centre;
    boundsHalf_ = halfExtents;
    return bounds_;
}

bool Renderer::IsVisibleTo(const Camera& camera) const {
    if (!IsActiveAndEnabled() || !camera.IsActiveAndEnabled()) return false;
    int layer = gameObject().Layer();
    if (layer < 0 || layer > 31 || (camera.cullingMask & (1u << layer)) == 0) return false;
    Bounds b = WorldBounds();
    return camera.IsVisible(b.centre, b.extents);
}

bool Renderer::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    const Camera* cam = Camera::Main();
    return cam && IsVisibleTo(*cam);
}

void Renderer::Report(bool visible) {
    reportedVisible_ = visible;
    // A hook may add or destroy components; walk handles taken before the first call. Objects carry a
    // handful of components, so the handles fit on the stack.
    constexpr size_t kInline = 16;
    Handle<Component> inlineTargets[kInline];
    std::vector<Handle<Component>> moreTargets;
    const auto& components = gameObject().Components();
    size_t n = components.size();
    if (n > kInline) moreTargets.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (n > kInline) moreTargets.emplace_back(components[i].get());
        else inlineTargets[i] = Handle<Component>(components[i].get());
    }
    for (size_t i = 0; i < n; ++i) {
        Component* c = n > kInline ? moreTargets[i].Get() : inlineTargets[i].Get();
        if (!c) continue;
        if (visible) c->SendBecameVisible();
        else c->SendBecameInvisible();
    }
}

void Renderer::OnEnable() { Engine::Current().GetSystem<VisibilitySystem>().Add(*this); }

void Renderer::OnDisable() {
    if (system_) system_->Remove(*this);
    // An object on its way out is not told; its components are about to go too.
    if (reportedVisible_ && !gameObject().IsDestroyQueued()) Report(false);
    reportedVisible_ = false;
}

namespace {
float L1(Vec3 v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); }
// The same bits make the same box; cheaper than three float compares, and a changed value never passes.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
}  // namespace

void VisibilitySystem::Step(Phase phase, double scaledDt, double unscaledDt) {
    // After LateUpdate and the camera rig: the camera is where it will be drawn from this frame.
    if (phase != Phase::BeforeDestroy) return;
    Camera* cam = Camera::Main();
    const Camera::Frustum* frustum = cam ? &cam->WorldFrustum() : nullptr;
    uint64_t view = cam ? cam->ViewStamp() : 0;
    int mask = cam ? cam->cullingMask : 0;
    if (cam != lastCamera_ || mask != lastMask_) {
        ++epoch_;
        turn_ = shift_ = 0;
    } else if (frustum && view != lastView_) {
        // How far any point's side of each plane can have moved: |dn . p + do| <= |dn| |p| + |do|, taken
        // in double from the float planes so that the sum stays exact enough over a long run.
        double turn = 0, shift = 0;
        for (int i = 0; i < 6; ++i) {
            double dx = static_cast<double>(frustum->normal[i].x) - lastFrustum_.normal[i].x;
            double dy = static_cast<double>(frustum->normal[i].y) - lastFrustum_.normal[i].y;
            double dz = static_cast<double>(frustum->normal[i].z) - lastFrustum_.normal[i].z;
            turn = std::max(turn, std::sqrt(dx * dx + dy * dy + dz * dz));
            shift = std::max(shift, std::fabs(static_cast<double>(frustum->offset[i]) - lastFrustum_.offset[i]));
        }
        turn_ += turn;
        shift_ += shift;
    }
    lastCamera_ = cam;
    lastView_ = view;
    lastMask_ = mask;
    if (frustum) lastFrustum_ = *frustum;
    // A box that moves by d shifts its reach into a plane by at most |n| d.
    float normalMax = 0;
    if (frustum)
        for (const Vec3& n : frustum->normal) normalMax = std::max(normalMax, n.Length());
    // Renderers enabled by a hook during the walk wait for the next frame, as they always did.
    walking_ = true;
    const size_t count = renderers_.size();
    for (size_t k = 0; k < count; ++k) {
        Renderer* r = renderers_[k];
        if (!r) continue;
        const GameObject& go = r->gameObject();
        if (!go.HasVisibilityListener()) continue;
        int layer = go.Layer();
        bool sameTest = r->tested_ && r->testedEpoch_ == epoch_ && r->testedLayer_ == layer;
        double camera = 0;
        if (sameTest) {
            camera = (turn_ - r->testedTurn_) * r->testedReach_ + (shift_ - r->testedShift_);
            // Most boxes stand still: the same pose and local bounds give the same box, so its own move is
            // nothing and the bounds need not be looked at.
            if (go.transform.WorldUnchangedSince(r->testedVersion_) && SameBits(r->centre, r->testedLocalCentre_) &&
                SameBits(r->halfExtents, r->testedLocalHalf_) && camera < r->slack_)
                continue;
        }
        Bounds b = r->WorldBounds();
        if (sameTest) {
            double own = static_cast<double>(normalMax) * (L1(b.centre - r->testedCentre_) + L1(b.extents - r->testedExtents_));
            if (camera + own < r->slack_) continue;
        }
        r->tested_ = true;
        r->testedEpoch_ = epoch_;
        r->testedLayer_ = layer;
        r->testedVersion_ = r->boundsVersion_;
        r->testedLocalCentre_ = r->centre;
        r->testedLocalHalf_ = r->halfExtents;
        r->testedCentre_ = b.centre;
        r->testedExtents_ = b.extents;
        r->testedReach_ = L1(b.centre) + L1(b.extents);
        r->testedTurn_ = turn_;
        r->testedShift_ = shift_;
        bool now = false;
        float slack = std::numeric_limits<float>::infinity();
        if (frustum && layer >= 0 && layer <= 31 && (mask & (1u << layer)) != 0) {
            // The box's reach into each plane, as Frustum::Overlaps measures it; the slack is what the
            // nearest deciding plane leaves, less a margin for rounding.
            float inside = std::numeric_limits<float>::infinity(), outside = 0, scale = 0;
            for (int i = 0; i < 6; ++i) {
                float d = Vec3::Dot(frustum->normal[i], b.centre) + frustum->offset[i];
                float reach = Vec3::Dot(frustum->absNormal[i], b.extents);
                float m = d + reach;
                if (m < 0) outside = std::max(outside, -m);
                else inside = std::min(inside, m);
                scale = std::max(scale, std::fabs(Vec3::Dot(frustum->normal[i], b.centre)) + std::fabs(frustum->offset[i]) + reach);
            }
            now = outside == 0;
            slack = (now ? inside : outside) - (1e-5f * scale + 1e-6f);
        }
        // Off the camera's layers or without a camera the slack is endless: only a layer, mask or camera
        // change can show it, and each of those tests afresh.
        r->slack_ = slack;
        if (now != r->reportedVisible_) r->Report(now);
    }
    walking_ = false;
    if (holes_ > 0) Compact();
}

void VisibilitySystem::Add(Renderer& renderer) {
    if (renderer.system_ == this) return;
    renderer.system_ = this;
    renderer.slot_ = static_cast<int>(renderers_.size());
    renderer.tested_ = false;
    renderers_.push_back(&renderer);
}

void VisibilitySystem::Remove(Renderer& renderer) {
    if (renderer.system_ != this) return;
    renderers_[static_cast<size_t>(renderer.slot_)] = nullptr;
    renderer.system_ = nullptr;
    renderer.slot_ = -1;
    ++holes_;
    // Outside a walk, and once holes outnumber a quarter of the list, close them up; the cost spreads over
    // the removals that made them.
    if (!walking_ && holes_ * 4 > renderers_.size() + 64) Compact();
}

void VisibilitySystem::Compact() {
    size_t out = 0;
    for (Renderer* r : renderers_) {
        if (!r) continue;
        r->slot_ = static_cast<int>(out);
        renderers_[out++] = r;
    }
    renderers_.resize(out);
    holes_ = 0;
}
