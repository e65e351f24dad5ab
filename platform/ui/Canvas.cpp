/*
 * Works out a canvas's scale, sorting, camera and pointer rays from the hierarchy as it stands at
 * each call, walking up the parents rather than keeping a link to the root. Render mode, scale and
 * camera come from the topmost canvas, while sort order may come from a nearer one. Enabling and
 * disabling register the canvas with UiEvents and mark the layout dirty.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/ui/UiEvents.h"
#include "platform/ui/UiKind.h"

PLUMBURY_REGISTER_COMPONENT(Canvas)

namespace {
const Canvas& RootOf(const Canvas& canvas) {
    const Canvas* root = &canvas;
    // The walk goes on past the first canvas found, so the last match, the topmost, wins; with
    // none above, the canvas is its own root.
    for (GameObject* o = canvas.gameObject().Parent(); o; o = o->Parent())
        if (auto* c = UiKind::Get<Canvas>(*o)) root = c;
    return *root;
}
}  // namespace

bool Canvas::IsRootCanvas() const { return &RootOf(*this) == this; }

Canvas& Canvas::RootCanvas() { return const_cast<Canvas&>(RootOf(*this)); }

Canvas::RenderMode Canvas::EffectiveRenderMode() const { return RootOf(*this).renderMode; }

float Canvas::ScaleFactor() const {
    const Canvas& root = RootOf(*this);
    if (root.renderMode == RenderMode::WorldSpace) return 1;
    float s = root.scaleFactor;
    if (root.referenceResolution.x > 0 && root.referenceResolution.y > 0) {
        // Blending logarithms makes opposite ratios cancel: at match 0.5, twice the reference
        // width and half its height give 1 and -1, so the scale is 2^0 = 1.
        float logWidth = std::log2(static_cast<float>(Camera::ScreenWidth()) / root.referenceResolution.x);
        float logHeight = std::log2(static_cast<float>(Camera::ScreenHeight()) / root.referenceResolution.y);
        s = std::exp2(MathF::Lerp(logWidth, logHeight, MathF::Clamp01(root.matchWidthOrHeight)));
    }
    // A zero or negative scale would make the canvas infinitely large.
    return s > 1e-4f ? s : 1e-4f;
}

int Canvas::EffectiveSortingOrder() const {
    // Starts at this canvas's own object and stops at the nearest canvas that overrides sorting,
    // or else at the root.
    for (GameObject* o = &gameObject(); o; o = o->Parent())
        if (auto* c = UiKind::Get<Canvas>(*o))
            if (c->overrideSorting || c->IsRootCanvas()) return c->sortingOrder;
    return sortingOrder;
}

Camera* Canvas::EventCamera() const {
    const Canvas& root = RootOf(*this);
    switch (root.renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root.worldCamera.Get();
        case RenderMode::WorldSpace: {
            Camera* cam = root.worldCamera.Get();
            return cam ? cam : Camera::Main();
        }
    }
    return nullptr;
}

bool Canvas::ScreenRay(Vec2 screen, Ray& ray, bool& bothWays, Camera* mainCamera) const {
    if (IsScreenSpace()) {
        // The origin lies on z = 0, so elements at negative z are reached only by following the
        // ray backwards.
        ray = {{screen.x, screen.y, 0}, {0, 0, 1}};
        bothWays = true;
        return true;
    }
    Camera* cam = RootOf(*this).worldCamera.Get();
    if (!cam) cam = mainCamera ? mainCamera : Camera::Main();
    if (!cam) return false;
    ray = cam->ScreenPointToRay(screen);
    bothWays = false;
    return true;
}

Vec2 Canvas::WorldToScreenPoint(Vec3 world) const {
    if (!IsScreenSpace())
        if (Camera* cam = EventCamera()) {
            Vec3 s = cam->WorldToScreenPoint(world);
            return {s.x, s.y};
        }
    return {world.x, world.y};
}

Vec2 Canvas::ScreenSizeInUnits() const {
    float s = ScaleFactor();
    return {static_cast<float>(Camera::ScreenWidth()) / s, static_cast<float>(Camera::ScreenHeight()) / s};
}

void Canvas::PlaceScreenRoot() {
    Transform& t = transform();
    float s = ScaleFactor();
    t.SetPosition({static_cast<float>(Camera::ScreenWidth()) * 0.5f, static_cast<float>(Camera::ScreenHeight()) * 0.5f, 0});
    t.SetRotation(Quat::Identity());
    // Dividing by the parent's world scale cancels it: scale 2 under a parent scaled 4 gives local
    // 0.5. A parent scale near zero is left out, avoiding a division by zero.
    Vec3 ps = t.Parent() ? t.Parent()->LossyScale() : Vec3::One();
    auto over = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    t.SetLocalScale({over(s, ps.x), over(s, ps.y), over(s, ps.z)});
}

void Canvas::Fields(FieldVisitor& v) {
    v("renderMode", renderMode);
    v("sortingOrder", sortingOrder);
    v("overrideSorting", overrideSorting);
    v("scaleFactor", scaleFactor);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("worldCamera", worldCamera);
    v("planeDistance", planeDistance);
    v("raycastEnabled", raycastEnabled);
}

void Canvas::OnEnable() {
    UiEvents::Current().AddCanvas(*this);
    UiEvents::Current().MarkLayoutDirty();
    rectTransform().ApplySubtree();
}

void Canvas::OnDisable() {
    if (!Engine::HasCurrent()) return;
    UiEvents::Current().RemoveCanvas(*this);
    UiEvents::Current().MarkLayoutDirty();
}

bool Canvas::TakeLayoutKey() {
    LayoutKey key;
    key.screen = IsScreenSpace();
    key.size = key.screen ? ScreenSizeInUnits() : Vec2{};
    key.scale = ScaleFactor();
    // With the pixel size in the key, a screen resize counts as a change on world-space canvases
    // too, whose size and scale here stay constant.
    key.width = Camera::ScreenWidth();
    key.height = Camera::ScreenHeight();
    // The first call reports a change; each call then replaces the stored key, so a second caller
    // in the same pass would see none.
    bool changed = !hasLayoutKey_ || !(key == layoutKey_);
    layoutKey_ = key;
    hasLayoutKey_ = true;
    return changed;
}
