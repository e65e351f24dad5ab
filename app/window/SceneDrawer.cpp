/*
 * Turns the engine's visible renderers, unlock mats and particle systems into lit polygons,
 * rasterizes them in software and copies the picture to the SDL renderer. Draw runs the frame:
 * BeginView caches the camera, the Add methods break shapes down into convex polygons, and these
 * all end in AddPolygon, which lights, clips, projects and hands triangles to raster_. Present
 * then uploads the pixels. BeginView must come before any Add method, since they read the cached
 * eye, rotation and lens values. The figures_ map carries walking state from one frame to the
 * next, while Project stands apart and works from the camera it is given.
 */
#include "app/window/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "app/window/ColorBytes.h"
#include "game/people/CustomerAgentController.h"
#include "game/people/PlayerController.h"
#include "game/people/ThiefCashAgentController.h"
#include "game/people/WorkerCashierController.h"
#include "game/stations/FactoryAutoProduceController.h"
#include "game/stations/MatActivateController.h"
#include "platform/core/Engine.h"
#include "platform/visuals/Camera.h"
#include "platform/visuals/MeshRenderer.h"
#include "platform/visuals/Particles.h"

namespace {
// Towards the sun: high, from the front left, so tops are brightest and the sides facing the camera differ.
const Vec3 kSun = Vec3{-0.35f, 1.0f, -0.45f}.Normalized();
// The brightness a face turned away from the sun keeps; the remaining 0.42 depends on the angle.
constexpr float kAmbient = 0.58f;
const Color kSkin{0.96f, 0.8f, 0.66f, 1};

// Alpha is dropped here, since the raster sets its own top byte: {1, 0.5, 0} packs to 0xFF8000.
uint32_t Rgb(Color c) {
    return (uint32_t(ColorByte(c.r)) << 16) | (uint32_t(ColorByte(c.g)) << 8) | uint32_t(ColorByte(c.b));
}

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A small stable hash for scattering particles.
float Hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // The low 24 bits over 2^24 give 0 up to just below 1, and a float holds them exactly.
    return static_cast<float>(x & 0xFFFFFF) / 16777216.0f;
}

bool IsCharacter(const GameObject& obj) {
    return obj.GetComponent<PlayerController>() || obj.GetComponent<CustomerAgentController>() ||
           obj.GetComponent<ThiefCashAgentController>() || obj.GetComponent<WorkerCashierController>();
}

// Children switched off do not count, and a missing slot reads as an empty one.
bool HoldsSomething(const Transform& root, const char* slot) {
    Transform* t = root.Find(slot);
    if (!t) return false;
    for (int i = 0; i < t->ChildCount(); ++i)
        if (t->GetChild(i)->gameObject().ActiveSelf()) return true;
    return false;
}
}  // namespace

SceneDrawer::~SceneDrawer() {
    if (texture_) SDL_DestroyTexture(texture_);
}

// Maps from the camera's own screen size to the window and flips y, which the camera counts
// upward. On a 1920x1080 screen and a 960x540 window, (480, 270) becomes (240, 405). A point
// nearer than the near plane returns false and leaves `out` untouched.
bool SceneDrawer::Project(const Camera& camera, Vec3 world, int width, int height, Vec2& out) {
    Vec3 s = camera.WorldToScreenPoint(world);
    if (s.z < camera.nearClip) return false;
    out = {s.x * static_cast<float>(width) / static_cast<float>(Camera::ScreenWidth()),
           static_cast<float>(height) - s.y * static_cast<float>(height) / static_cast<float>(Camera::ScreenHeight())};
    return true;
}

void SceneDrawer::BeginView(const Camera& camera, int width, int height) {
    width_ = width;
    height_ = height;
    eye_ = camera.transform().Position();
    toView_ = camera.transform().Rotation().Inverse();
    near_ = camera.nearClip;
    far_ = camera.farClip;
    ortho_ = camera.orthographic;
    orthoSize_ = camera.orthographicSize;
    aspect_ = camera.Aspect();
    // The field of view is the vertical angle, so only the x factor is divided by the aspect: 60
    // degrees gives about 1.73 for y and, at aspect 2, 0.87 for x.
    const float f = 1.0f / std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
    focalX_ = f / aspect_;
    focalY_ = f;
}

void SceneDrawer::Draw(Engine& engine, int width, int height) {
    raster_.Resize(width, height);
    raster_.Clear(kSkyTop, kSkyBottom);
    ++frame_;
    Camera* camera = Camera::Main();
    auto* visibility = engine.FindSystem<VisibilitySystem>();
    // Without a camera or the visibility system the cleared sky is still presented.
    if (camera && visibility) {
        // Takes the raster's size rather than the arguments, because Resize raises it to at least
        // one pixel.
        BeginView(*camera, raster_.Width(), raster_.Height());
        const double time = engine.Time();
        // The engine's list of enabled renderers, not a walk of the scene each frame.
        for (Renderer* r : visibility->Renderers()) {
            auto* m = dynamic_cast<MeshRenderer*>(r);
            if (!m || !m->IsActiveAndEnabled()) continue;
            // Each layer is one bit of the mask: layer 5 is tested against 32.
            if (!(camera->cullingMask & (1 << m->gameObject().Layer()))) continue;
            if (!m->IsVisibleTo(*camera)) continue;
            // Has to come before AddMesh: when the renderer is a character's body box, the figure
            // replaces it and the plain box must not be drawn as well.
            if (AddFigure(*m, time)) continue;
            AddMesh(*m);
            if (Transform* station = m->transform().Parent())
                if (m->gameObject().Name() == "Model" && station->gameObject().GetComponent<FactoryAutoProduceController>())
                    AddCropRows(*m);
        }
        for (MatActivateController* mat : engine.FindObjectsOfType<MatActivateController>(false))
            if (mat->IsMatUnlocked() && !mat->IsMatCompleted()) AddMatFill(*mat);
        for (ParticleSystem* p : engine.FindObjectsOfType<ParticleSystem>(false))
            if (p->ParticleCount() > 0) AddParticles(*p);
        // Walking state not used for more than 120 drawn frames is dropped, so the map does not
        // grow with characters that have gone: one last drawn in frame 100 goes in frame 221.
        // Taking the iterator from erase keeps the loop valid.
        for (auto it = figures_.begin(); it != figures_.end();)
            it = it->second.frame + 120 < frame_ ? figures_.erase(it) : std::next(it);
    }
    Present();
}

// Expects a convex, flat polygon: the normal comes from the first three corners alone, and the
// triangles fan out from one corner. With `cull`, the winding decides which side is seen, so
// corners must be ordered to make the cross product point outward.
void SceneDrawer::AddPolygon(const Vec3* corners, int count, Color color, bool cull, bool unlit) {
    if (count < 3 || color.a <= 0.001f) return;
    const Vec3 n = Vec3::Cross(corners[1] - corners[0], corners[2] - corners[0]).Normalized();
    // The direction to the eye point tells front from back only in perspective; an orthographic
    // view keeps back faces and leaves them to the depth test.
    if (cull && !ortho_ && Vec3::Dot(n, eye_ - corners[0]) <= 0) return;
    float light = 1.0f;
    if (!unlit) {
        // Two-sided surfaces are lit on the side the camera sees.
        Vec3 facing = Vec3::Dot(n, eye_ - corners[0]) >= 0 ? n : n * -1.0f;
        // A face whose normal has a dot product of 0.5 with the sun gets 0.58 + 0.42 * 0.5 = 0.79.
        light = kAmbient + (1.0f - kAmbient) * std::max(0.0f, Vec3::Dot(facing, kSun));
    }
    const uint32_t rgb = Rgb(Shade(color, light));

    // To view space, then cut away what lies in front of the near plane.
    Vec3 in[12], out[16];
    const int n0 = std::min(count, 12);
    for (int i = 0; i < n0; ++i) in[i] = toView_ * (corners[i] - eye_);
    int m = 0;
    // Walks the edges, keeping corners beyond the near plane and adding a point where an edge
    // crosses it. Without this the perspective divide below would meet zero or negative z. A
    // triangle with one corner cut off comes out with four.
    for (int i = 0; i < n0; ++i) {
        const Vec3& a = in[i];
        const Vec3& b = in[(i + 1) % n0];
        const bool ain = a.z >= near_, bin = b.z >= near_;
        if (ain) out[m++] = a;
        if (ain != bin) {
            // One end is inside and the other is not, so the divisor is never zero. With near_ at
            // 0.3, ends at z 0.1 and 0.5 give t = 0.5.
            const float t = (near_ - a.z) / (b.z - a.z);
            out[m++] = a + (b - a) * t;
        }
    }
    if (m < 3) return;
    RasterPoint p[16];
    for (int i = 0; i < m; ++i) {
        const Vec3& v = out[i];
        float nx, ny, depth;
        if (ortho_) {
            nx = v.x / (orthoSize_ * aspect_);
            ny = v.y / orthoSize_;
            // The raster inverts depth, so this reciprocal gives a nearness that falls evenly with
            // z: with far_ at 100, z 1 yields 100 and z 50 yields 51.
            depth = 1.0f / std::max(1e-3f, far_ + 1.0f - v.z);  // nearness must grow toward the eye
        } else {
            nx = focalX_ * v.x / v.z;
            ny = focalY_ * v.y / v.z;
            depth = v.z;
        }
        // View coordinates of -1 to 1 become pixels, with y flipped: at width 800, nx 0.5 lands on
        // 600, and ny 1 is the top row.
        p[i] = {(nx * 0.5f + 0.5f) * static_cast<float>(width_), (0.5f - ny * 0.5f) * static_cast<float>(height_), depth};
    }
    for (int i = 1; i + 1 < m; ++i) {
        // Fill records depth and hides what is behind; Blend does not, so nearly opaque colours
        // are treated as opaque.
        if (color.a >= 0.999f) raster_.Fill(p[0], p[i], p[i + 1], rgb);
        else raster_.Blend(p[0], p[i], p[i + 1], rgb, color.a);
    }
}

// `world` maps local points to world space, so the same box serves mesh transforms, swinging limbs
// and the metre grid of a crop bed. `c` is the centre and `h` the half-size, both before that
// mapping.
template <class ToWorld>
void SceneDrawer::AddBox(const ToWorld& world, Vec3 c, Vec3 h, Color color) {
    Vec3 v[8];
    // The bits of i pick the corner: 5 is binary 101, so +x, -y, +z. The face table below relies
    // on this numbering.
    for (int i = 0; i < 8; ++i) v[i] = world(c + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Corners wound counter-clockwise seen from outside.
    const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // A flat box (a mat, a floor) is a surface: seen from anywhere, also from under it.
    const bool flat = h.y < 0.06f || h.x < 0.06f || h.z < 0.06f;
    for (const auto& f : faces) {
        Vec3 q[4] = {v[f[0]], v[f[1]], v[f[2]], v[f[3]]};
        AddPolygon(q, 4, color, !flat);
    }
}

// Builds an ellipsoid from 5 bands of latitude, 36 degrees each, and 10 sides; `h` holds its radii
// along the three axes.
template <class ToWorld>
void SceneDrawer::AddBall(const ToWorld& world, Vec3 c, Vec3 h, Color color) {
    const int sides = 10, bands = 5;
    auto at = [&](int band, int s) {
        float a = -kPi / 2 + kPi * static_cast<float>(band) / bands;
        float b = 2 * kPi * static_cast<float>(s) / sides;
        return world(c + Vec3{std::cos(b) * std::cos(a) * h.x, std::sin(a) * h.y, std::sin(b) * std::cos(a) * h.z});
    };
    for (int band = 0; band < bands; ++band)
        for (int s = 0; s < sides; ++s) {
            Vec3 q[4] = {at(band, s), at(band + 1, s), at(band + 1, s + 1), at(band, s + 1)};
            // At the poles two corners of the quad coincide, so a triangle is used. In the top
            // band q[1] and q[2] are the same point, which would leave AddPolygon without a usable
            // normal.
            if (band == 0) {
                Vec3 t[3] = {q[0], q[1], q[2]};
                AddPolygon(t, 3, color, true);
            } else if (band == bands - 1) {
                Vec3 t[3] = {q[0], q[1], q[3]};
                AddPolygon(t, 3, color, true);
            } else {
                AddPolygon(q, 4, color, true);
            }
        }
}

void SceneDrawer::AddMesh(const MeshRenderer& m) {
    const MeshAsset& mesh = m.Mesh();
    const Transform& t = m.transform();
    const Color color = mesh.color * m.tint;
    const Vec3 h = mesh.size * 0.5f;
    const Vec3 c = m.centre;
    auto world = [&](Vec3 local) { return t.TransformPoint(local); };

    switch (mesh.shape) {
        case MeshShape::Plane:
        case MeshShape::Quad: {
            // Planes and quads both lie flat in local x and z at the centre's height, ignoring
            // size.y, and are drawn from either side.
            Vec3 q[4] = {world(c + Vec3{-h.x, 0, -h.z}), world(c + Vec3{-h.x, 0, h.z}), world(c + Vec3{h.x, 0, h.z}),
                         world(c + Vec3{h.x, 0, -h.z})};
            AddPolygon(q, 4, color, false);
            break;
        }
        case MeshShape::Box: AddBox(world, c, h, color); break;
        case MeshShape::Sphere: AddBall(world, c, h, color); break;
        case MeshShape::Cylinder:
        case MeshShape::Capsule: {
            const int sides = 10;
            const bool capsule = mesh.shape == MeshShape::Capsule;
            // A capsule's straight part stops short of its rounded ends.
            const float cap = capsule ? std::min(h.x, h.y) : 0.0f;
            auto ring = [&](float y, float r, int s) {
                float b = 2 * kPi * static_cast<float>(s) / sides;
                return world(c + Vec3{std::cos(b) * h.x * r, y, std::sin(b) * h.z * r});
            };
            // With half-size (0.5, 1, 0.5) the cap is 0.5, so the walls run from -0.5 to 0.5 and
            // the ends reach -1 and 1. If h.y is no larger than h.x, the walls shrink to nothing.
            const float lo = -h.y + cap, hi = h.y - cap;
            for (int s = 0; s < sides; ++s) {
                Vec3 q[4] = {ring(lo, 1, s), ring(hi, 1, s), ring(hi, 1, s + 1), ring(lo, 1, s + 1)};
                AddPolygon(q, 4, color, true);
            }
            if (capsule) {
                // Both ends are whole balls, whose inner halves sit inside the walls.
                AddBall(world, c + Vec3{0, hi, 0}, {h.x, cap, h.z}, color);
                AddBall(world, c + Vec3{0, lo, 0}, {h.x, cap, h.z}, color);
            } else {
                Vec3 top[10], bottom[10];
                for (int s = 0; s < sides; ++s) {
                    // The top runs round the other way from the bottom so that both normals point
                    // outward; in the same order one of the lids would be culled.
                    top[s] = ring(hi, 1, sides - s);
                    bottom[s] = ring(lo, 1, s);
                }
                AddPolygon(top, sides, color, true);
                AddPolygon(bottom, sides, color, true);
            }
            break;
        }
    }
}

void SceneDrawer::AddShadow(Vec3 ground, float radius) {
    // A soft blob: rings darker toward the middle, lying just above the floor.
    const int sides = 14;
    for (int ring = 0; ring < 3; ++ring) {
        const float r = radius * (1.0f - 0.25f * static_cast<float>(ring));
        Vec3 q[14];
        for (int s = 0; s < sides; ++s) {
            float b = -2 * kPi * static_cast<float>(s) / sides;
            q[s] = ground + Vec3{std::cos(b) * r, 0.03f, std::sin(b) * r};
        }
        Color shadow{0.08f, 0.1f, 0.12f, 0.16f};
        // Blended polygons write no depth, so discs at the same height add up: where all three
        // overlap, 0.84 * 0.84 * 0.84 leaves about 59% of the floor's own colour.
        AddPolygon(q, sides, shadow, false, true);
    }
}

// Draws a jointed person in place of a box mesh whose parent is named "Body" and whose grandparent
// is a character. Returns false, having drawn and stored nothing, for any other renderer, so that
// Draw falls back to the mesh.
bool SceneDrawer::AddFigure(const MeshRenderer& m, double time) {
    const MeshAsset& mesh = m.Mesh();
    if (mesh.shape != MeshShape::Box) return false;
    Transform* body = m.transform().Parent();
    if (!body || body->gameObject().Name() != "Body") return false;
    Transform* root = body->Parent();
    if (!root || !IsCharacter(root->gameObject())) return false;

    Figure& fig = figures_[&root->gameObject()];
    const Vec3 pos = root->Position();
    // A negative lastTime means there is no earlier frame to measure from. When time has not moved
    // since the last picture, neither branch runs and the pose holds; when it has gone back, the
    // speed restarts at zero.
    if (fig.lastTime >= 0 && time > fig.lastTime) {
        Vec3 moved = pos - fig.lastPosition;
        moved.y = 0;
        const float dt = static_cast<float>(time - fig.lastTime);
        const float speed = moved.Length() / dt;
        // Eases toward the measured speed: a dt of 0.02 closes 20% of the gap, and 0.1 or more
        // closes all of it.
        fig.speed += (speed - fig.speed) * std::min(1.0f, dt * 10.0f);
        // The stride is an angle in radians that grows with distance; capping the speed keeps a
        // sudden jump in position from spinning the legs.
        fig.stride += std::min(speed, 12.0f) * dt * 2.2f;
    } else if (fig.lastTime < 0 || time < fig.lastTime) {
        fig.speed = 0;
    }
    fig.lastPosition = pos;
    fig.lastTime = time;
    fig.frame = frame_;

    const bool walking = fig.speed > 0.4f;
    const bool carrying = HoldsSomething(*root, "Stack") || HoldsSomething(*root, "BoxSlot");
    const Color cloth = mesh.color * m.tint;
    const Color trousers = Shade(cloth, 0.55f);
    // The figure stands as tall as the body mesh.
    const Vec3 scale = m.transform().LocalScale();
    // Only the mesh's own scale is read, because `local` goes through the body's transform, which
    // applies the rest. A height of 1.8 gives a factor of 0.9, and the lower limit is 0.25.
    const float tall = std::max(0.5f, mesh.size.y * scale.y) / 2.0f;
    const float swing = walking ? std::sin(fig.stride) * 0.6f : 0.0f;
    const float bob = walking ? std::fabs(std::cos(fig.stride)) * 0.05f : std::sin(static_cast<float>(time) * 2.0f) * 0.015f;

    auto local = [&](Vec3 p) { return body->TransformPoint(p * tall); };
    // A limb hangs from `pivot` and turns about the figure's side axis by `angle` (forward is +z).
    auto limb = [&](Vec3 pivot, float angle) {
        const float ca = std::cos(angle), sa = std::sin(angle);
        // The pivot, sine and cosine are copied because they end with this call, while `local`
        // lives as long as AddFigure and can be held by reference.
        return [=, &local](Vec3 p) {
            Vec3 d = p - pivot;
            // A negative angle brings a hanging limb forward: at -1.35, a hand 0.66 below the
            // shoulder moves to about 0.64 ahead and 0.14 below.
            Vec3 r{d.x, d.y * ca - d.z * sa, d.y * sa + d.z * ca};
            return local(pivot + r);
        };
    };
    AddShadow({pos.x, pos.y, pos.z}, 0.55f * tall);
    const float hip = 0.9f + bob;
    // The box is centred half its length below the pivot, so the leg turns about its top end.
    AddBox(limb({-0.17f, hip, 0}, swing), {-0.17f, hip - 0.45f, 0}, {0.13f, 0.45f, 0.13f}, trousers);
    AddBox(limb({0.17f, hip, 0}, -swing), {0.17f, hip - 0.45f, 0}, {0.13f, 0.45f, 0.13f}, trousers);
    AddBox(local, {0, hip + 0.42f, 0}, {0.34f, 0.42f, 0.22f}, cloth);
    AddBall(local, {0, hip + 1.1f, 0}, {0.27f, 0.27f, 0.27f}, kSkin);
    const float shoulder = hip + 0.78f;
    // Carrying: both arms held out in front, under the load.
    const float armL = carrying ? -1.35f : -swing * 0.8f, armR = carrying ? -1.35f : swing * 0.8f;
    // When nothing is carried, each arm swings against the leg on its own side.
    AddBox(limb({-0.45f, shoulder, 0}, armL), {-0.45f, shoulder - 0.33f, 0}, {0.1f, 0.33f, 0.1f}, cloth);
    AddBox(limb({0.45f, shoulder, 0}, armR), {0.45f, shoulder - 0.33f, 0}, {0.1f, 0.33f, 0.1f}, cloth);
    return true;
}

void SceneDrawer::AddCropRows(const MeshRenderer& bed) {
    // Furrows across the bed with a leafy plant at each end, in metres above the bed's top.
    const Vec3 size = bed.Mesh().size * 0.5f;
    const Transform& t = bed.transform();
    const Vec3 scale = t.LossyScale();
    // The scale is divided by below, so a flattened or mirrored bed gets no rows.
    if (scale.x <= 0 || scale.y <= 0 || scale.z <= 0) return;
    const Vec3 top = bed.centre + Vec3{0, size.y, 0};
    // Dividing by the scale cancels what TransformPoint multiplies in, so plants keep their size
    // on a stretched bed: at scale 4, 0.22 becomes 0.055 and then 0.22 again.
    auto metres = [&](Vec3 p) { return t.TransformPoint(top + Vec3{p.x / scale.x, p.y / scale.y, p.z / scale.z}); };
    const float width = size.x * 2 * scale.x, depth = size.z * 2 * scale.z;
    const Color soil{0.32f, 0.2f, 0.12f, 1}, leaf{0.32f, 0.66f, 0.26f, 1};
    for (int row = 0; row < 3; ++row) {
        // Rows sit at -0.3, 0 and 0.3 of the depth: -1.2, 0 and 1.2 on a bed 4 deep.
        const float z = (static_cast<float>(row) - 1.0f) * depth * 0.3f;
        AddBox(metres, {0, 0.05f, z}, {width * 0.46f, 0.05f, depth * 0.075f}, soil);
        for (float x : {-width * 0.33f, width * 0.33f}) AddBall(metres, {x, 0.2f, z}, {0.22f, 0.16f, 0.22f}, leaf);
    }
}

void SceneDrawer::AddMatFill(const MatActivateController& mat) {
    const int price = mat.GetPrice();
    // Returning on a price of zero also protects the division for the share.
    if (price <= 0 || mat.CurrentScoreForAnim <= 0) return;
    Transform* meshT = mat.transform().Find("Mesh");
    const MeshRenderer* mesh = meshT ? meshT->gameObject().GetComponent<MeshRenderer>() : nullptr;
    if (!mesh || !mesh->IsActiveAndEnabled()) return;
    // What is paid fills the mat from its near edge, a darker gold over the gold.
    const float share = std::clamp(static_cast<float>(mat.CurrentScoreForAnim) / static_cast<float>(price), 0.0f, 1.0f);
    const Vec3 h = mesh->Mesh().size * 0.5f;
    const Transform& t = mesh->transform();
    const float y = mesh->centre.y + h.y + 0.03f / std::max(1e-3f, t.LossyScale().y);  // 3 cm over the mat
    // The strip stays within the middle 90% of the mat and grows along z: with h.z at 1 and 50
    // paid of 200, it runs from -0.9 to -0.45.
    const float x0 = -h.x * 0.9f, x1 = h.x * 0.9f, z0 = -h.z * 0.9f, z1 = z0 + (h.z * 1.8f) * share;
    Vec3 q[4] = {t.TransformPoint({x0, y, z0}), t.TransformPoint({x0, y, z1}), t.TransformPoint({x1, y, z1}),
                 t.TransformPoint({x1, y, z0})};
    const Color tint = mesh->Mesh().color * mesh->tint;
    AddPolygon(q, 4, {tint.r * 0.9f, tint.g * 0.55f, tint.b * 0.3f, 1}, false);
}

// Keeps no state for single particles: positions are worked out anew each frame from hashes, and
// the whole cloud widens from 0.4 to 2 as playback goes through its duration.
void SceneDrawer::AddParticles(const ParticleSystem& ps) {
    const Vec3 origin = ps.transform().Position();
    const int count = std::min(ps.ParticleCount(), 48);
    const float cycle = ps.duration > 0 ? static_cast<float>(ps.PlaybackTime() / ps.duration) : 0.0f;
    const float spread = 0.4f + 1.6f * std::clamp(cycle, 0.0f, 1.0f);
    // The address differs between live systems and stays put for each, so a cloud keeps its
    // pattern from frame to frame.
    const uint32_t seed = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&ps) >> 4);
    // Sprites face the camera: their corners step along the camera's right and up.
    const Quat toWorld = toView_.Inverse();
    const Vec3 right = toWorld * Vec3::Right(), up = toWorld * Vec3::Up();
    static const Color kSparks[] = {{1, 0.85f, 0.2f, 1}, {1, 1, 1, 1}, {0.45f, 0.85f, 1, 1}, {1, 0.5f, 0.6f, 1}};
    for (int i = 0; i < count; ++i) {
        // Each particle hashes k to k + 3; steps of 7919 keep those inputs from overlapping within
        // one system.
        const uint32_t k = seed * 31u + static_cast<uint32_t>(i) * 7919u;
        const float a = Hash01(k) * 2 * kPi, b = Hash01(k + 1);
        const Vec3 at = origin + Vec3{std::cos(a) * spread * b, 0.3f + spread * Hash01(k + 2), std::sin(a) * spread * b};
        const float s = 0.09f + 0.05f * Hash01(k + 3);
        Vec3 q[4] = {at - right * s - up * s, at + right * s - up * s, at + right * s + up * s, at - right * s + up * s};
        // 7919 leaves 3 when divided by 4, so consecutive particles go through all four colours.
        AddPolygon(q, 4, kSparks[k % 4], false, true);
    }
}

void SceneDrawer::Present() {
    if (!renderer_) return;
    const int w = raster_.Width(), h = raster_.Height();
    // The texture must match the raster's size, since the upload covers all of it. A failed
    // creation leaves it null, and the next call tries again.
    if (!texture_ || w != textureWidth_ || h != textureHeight_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        textureWidth_ = w;
        textureHeight_ = h;
    }
    if (!texture_) return;
    // The pitch is in bytes, and ARGB8888 matches the raster's 0xAARRGGBB words.
    SDL_UpdateTexture(texture_, nullptr, raster_.Pixels(), w * static_cast<int>(sizeof(uint32_t)));
    // Stretches the picture over the whole target but does not show it; SDL_RenderPresent is left
    // to the caller.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}
