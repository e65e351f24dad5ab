#include "platform/visuals/Renderer.h"

#include <cmath>

#include "platform/visuals/Camera.h"

PLUMBURY_REGISTER_COMPONENT(Renderer)

void Renderer::Fields(FieldVisitor& v) {
    v("centre", centre);
    v("halfExtents", halfExtents);
}

Bounds Renderer::WorldBounds() const {
    const Transform& t = transform();
    Vec3 h = Vec3::Scale(halfExtents, t.LossyScale());
    h = {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
    // Each world half extent sums the box's rotated axes projected on that world axis.
    Quat r = t.Rotation();
    Vec3 ax = r * Vec3{h.x, 0, 0}, ay = r * Vec3{0, h.y, 0}, az = r * Vec3{0, 0, h.z};
    Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
           std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return {t.TransformPoint(centre), e};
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
    // A hook may add or destroy components; walk handles taken before the first call.
    std::vector<Handle<Component>> targets;
    for (const auto& c : gameObject().Components()) targets.emplace_back(c.get());
    for (const auto& h : targets) {
        Component* c = h.Get();
        if (!c) continue;
        if (visible) c->SendBecameVisible();
        else c->SendBecameInvisible();
    }
}

void Renderer::OnEnable() { Engine::Current().GetSystem<VisibilitySystem>().Add(*this); }

void Renderer::OnDisable() {
    if (auto* s = Engine::Current().FindSystem<VisibilitySystem>()) s->Remove(*this);
    // An object on its way out is not told; its components are about to go too.
    if (reportedVisible_ && !gameObject().IsDestroyQueued()) Report(false);
    reportedVisible_ = false;
}

void VisibilitySystem::Step(Phase phase, double scaledDt, double unscaledDt) {
    // After LateUpdate and the camera rig: the camera is where it will be drawn from this frame.
    if (phase != Phase::BeforeDestroy) return;
    Camera* cam = Camera::Main();
    std::vector<Handle<Renderer>> walk = renderers_;
    for (const auto& h : walk) {
        Renderer* r = h.Get();
        if (!r || !r->IsActiveAndEnabled()) continue;
        bool now = cam && r->IsVisibleTo(*cam);
        if (now != r->reportedVisible_) r->Report(now);
    }
    std::erase_if(renderers_, [](const auto& h) { return !h.IsAlive(); });
}

void VisibilitySystem::Add(Renderer& renderer) {
    for (const auto& h : renderers_)
        if (h.Id() == renderer.Id()) return;
    renderers_.emplace_back(&renderer);
}

void VisibilitySystem::Remove(Renderer& renderer) {
    std::erase_if(renderers_, [&](const auto& h) { return h.Id() == renderer.Id(); });
}
