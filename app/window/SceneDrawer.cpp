#include "app/window/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "app/window/ColorBytes.h"
#include "platform/visuals/Camera.h"
#include "platform/core/Engine.h"
#include "platform/visuals/MeshRenderer.h"

namespace {
const Vec3 kLight = Vec3{0.4f, 1.0f, -0.3f}.Normalized();
}  // namespace

void SceneDrawer::Draw(Engine& engine, int width, int height) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    faces_.clear();
    auto* visibility = engine.FindSystem<VisibilitySystem>();
    if (!visibility) return;
    // The engine's list of enabled renderers, not a walk of the scene each frame.
    for (Renderer* r : visibility->Renderers()) {
        auto* m = dynamic_cast<MeshRenderer*>(r);
        if (!m || !m->IsActiveAndEnabled()) continue;
        if (!(camera->cullingMask & (1 << m->gameObject().Layer()))) continue;
        if (!m->IsVisibleTo(*camera)) continue;
        AddMesh(*m, *camera);
    }
    Emit(*camera, width, height);
}

void SceneDrawer::AddMesh(const MeshRenderer& m, const Camera& camera) {
    const MeshAsset& mesh = m.Mesh();
    const Transform& t = m.transform();
    Color color = mesh.color * m.tint;
    Vec3 h = mesh.size * 0.5f;
    Vec3 c = m.centre;
    auto world = [&](Vec3 local) { return t.TransformPoint(c + local); };
    Vec3 eye = camera.transform().Position();

    auto addFace = [&](std::initializer_list<Vec3> pts) {
        Face f{};
        f.count = 0;
        for (Vec3 p : pts) f.corners[f.count++] = p;
        Vec3 n = Vec3::Cross(f.corners[1] - f.corners[0], f.corners[2] - f.corners[0]).Normalized();
        Vec3 mid{};
        for (int i = 0; i < f.count; ++i) mid += f.corners[i];
        mid = mid / static_cast<float>(f.count);
        // Faces turned away from the eye are hidden by the ones in front.
        if (Vec3::Dot(n, eye - mid) <= 0) return;
        float light = 0.55f + 0.45f * std::max(0.0f, Vec3::Dot(n, kLight));
        f.color = {color.r * light, color.g * light, color.b * light, color.a};
        f.depth = Vec3::Dot(mid - eye, camera.transform().Forward());
        faces_.push_back(f);
    };

    switch (mesh.shape) {
        case MeshShape::Plane:
        case MeshShape::Quad:
            addFace({world({-h.x, 0, -h.z}), world({-h.x, 0, h.z}), world({h.x, 0, h.z}), world({h.x, 0, -h.z})});
            break;
        case MeshShape::Box: {
            Vec3 v[8];
            for (int i = 0; i < 8; ++i)
                v[i] = world({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
            // Corners wound counter-clockwise seen from outside.
            addFace({v[2], v[6], v[7], v[3]});  // top
            addFace({v[0], v[1], v[5], v[4]});  // bottom
            addFace({v[0], v[2], v[3], v[1]});  // back (-z)
            addFace({v[4], v[5], v[7], v[6]});  // front (+z)
            addFace({v[0], v[4], v[6], v[2]});  // left
            addFace({v[1], v[3], v[7], v[5]});  // right
            break;
        }
        case MeshShape::Cylinder:
        case MeshShape::Capsule:
        case MeshShape::Sphere: {
            // Low-poly rings: a prism for cylinders and capsules, a banded ball for spheres.
            const int sides = 10;
            const int bands = mesh.shape == MeshShape::Sphere ? 5 : 1;
            auto ring = [&](int band) {
                float a = -kPi / 2 + kPi * static_cast<float>(band) / static_cast<float>(bands);
                float y = mesh.shape == MeshShape::Sphere ? std::sin(a) * h.y : (band == 0 ? -h.y : h.y);
                float r = mesh.shape == MeshShape::Sphere ? std::cos(a) : 1.0f;
                std::vector<Vec3> pts;
                for (int s = 0; s < sides; ++s) {
                    float b = 2 * kPi * static_cast<float>(s) / sides;
                    pts.push_back(world({std::cos(b) * h.x * r, y, std::sin(b) * h.z * r}));
                }
                return pts;
            };
            for (int band = 0; band < bands; ++band) {
                auto lo = ring(band), hi = ring(band + 1);
                for (int s = 0; s < sides; ++s) {
                    int n = (s + 1) % sides;
                    addFace({lo[s], hi[s], hi[n], lo[n]});
                }
            }
            if (mesh.shape != MeshShape::Sphere) {
                auto top = ring(1), bottom = ring(0);
                Vec3 tc = world({0, h.y, 0}), bc = world({0, -h.y, 0});
                for (int s = 0; s < sides; ++s) {
                    int n = (s + 1) % sides;
                    addFace({tc, top[n], top[s]});
                    addFace({bc, bottom[s], bottom[n]});
                }
            }
            break;
        }
    }
}

void SceneDrawer::Emit(const Camera& camera, int width, int height) {
    std::sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(faces_.size() * 4);
    indices.reserve(faces_.size() * 6);
    for (const Face& f : faces_) {
        SDL_Vertex v[4];
        bool behind = false;
        for (int i = 0; i < f.count; ++i) {
            Vec3 s = camera.WorldToScreenPoint(f.corners[i]);
            if (s.z < camera.nearClip) { behind = true; break; }
            v[i].position = {s.x * width / Camera::ScreenWidth(), height - s.y * height / Camera::ScreenHeight()};
            v[i].color = {ColorByte(f.color.r), ColorByte(f.color.g), ColorByte(f.color.b), ColorByte(f.color.a)};
            v[i].tex_coord = {0, 0};
        }
        if (behind) continue;
        int base = static_cast<int>(vertices.size());
        for (int i = 0; i < f.count; ++i) vertices.push_back(v[i]);
        for (int i = 1; i + 1 < f.count; ++i) {
            indices.push_back(base);
            indices.push_back(base + i);
            indices.push_back(base + i + 1);
        }
    }
    if (!indices.empty())
        SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
}
