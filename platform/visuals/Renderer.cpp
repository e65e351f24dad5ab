#include "platform/visuals/Renderer.h"

#include <cmath>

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

bool Renderer::SeenThrough(int cullingMask, const Camera::Frustum& frustum) const {
    int layer = gameObject().Layer();
    if (layer < 0 || layer > 31 || (cullingMask & (1u << layer)) == 0) return false;
    Bounds b = WorldBounds();
    return frustum.Overlaps(b.centre, b.extents);
}

bool Renderer::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    const Camera* cam = Camera::Main();
    return cam && IsVisibleTo(*cam);
}

bool Renderer::ChangedSinceTest() const {
    return !tested_ || testedVersion_ != transform().WorldVersion() || testedLayer_ != gameObject().Layer() ||
           !(testedCentre_ == centre) || !(testedHalf_ == halfExtents);
}

void Renderer::NoteTested() {
    tested_ = true;
    testedVersion_ = transform().WorldVersion();
    testedLayer_ = gameObject().Layer();
    testedCentre_ = centre;
    testedHalf_ = halfExtents;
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

void VisibilitySystem::Step(Phase phase, double scaledDt, double unscaledDt) {
    // After LateUpdate and the camera rig: the camera is where it will be drawn from this frame.
    if (phase != Phase::BeforeDestroy) return;
    Camera* cam = Camera::Main();
    const Camera::Frustum* frustum = cam ? &cam->WorldFrustum() : nullptr;
    uint64_t view = cam ? cam->ViewStamp() : 0;
    int mask = cam ? cam->cullingMask : 0;
    bool cameraChanged = cam != lastCamera_ || view != lastView_ || mask != lastMask_;
    lastCamera_ = cam;
    lastView_ = view;
    lastMask_ = mask;
    // Renderers enabled by a hook during the walk wait for the next frame, as they always did.
    walking_ = true;
    const size_t n = renderers_.size();
    for (size_t i = 0; i < n; ++i) {
        Renderer* r = renderers_[i];
        if (!r || !r->gameObject().HasVisibilityListener()) continue;
        if (!cameraChanged && !r->ChangedSinceTest()) continue;
        r->NoteTested();
        bool now = frustum && r->SeenThrough(mask, *frustum);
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
