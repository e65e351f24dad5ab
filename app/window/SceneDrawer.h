#pragma once
// Draws the 3D scene through the main camera into a depth-buffered picture: every visible mesh renderer
// as lit, flat-shaded primitives, characters as little figures in a walk, carry or idle pose with a soft
// shadow under them, and particle effects as bursts of small sprites. The picture goes to the window's
// renderer as one texture; the UI is drawn over it.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/window/Raster.h"
#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
class Camera;
class Engine;
class GameObject;
class MatActivateController;
class MeshRenderer;
class ParticleSystem;
class Transform;

class SceneDrawer {
public:
    explicit SceneDrawer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Draws into the picture, then copies it to the renderer (when there is one).
    void Draw(Engine& engine, int width, int height);
    const Raster& Picture() const { return raster_; }

    // Where a world point lands in a `width` x `height` picture drawn through `camera` (pixels from the
    // top-left); false when it is behind the near plane.
    static bool Project(const Camera& camera, Vec3 world, int width, int height, Vec2& out);

    // The sky behind the mart, top and bottom (0xRRGGBB).
    static constexpr uint32_t kSkyTop = 0x8CC4EA;
    static constexpr uint32_t kSkyBottom = 0xD4ECF7;

private:
    struct Figure {
        Vec3 lastPosition{};
        double lastTime = -1;
        float stride = 0;   // walk cycle, radians
        float speed = 0;    // metres per second, smoothed
        uint64_t frame = 0; // last frame it was drawn
    };

    void BeginView(const Camera& camera, int width, int height);
    void AddMesh(const MeshRenderer& mesh);
    // A box `half` in size around `centre` in the space `toWorld` maps from.
    template <class ToWorld>
    void AddBox(const ToWorld& toWorld, Vec3 centre, Vec3 half, Color color);
    template <class ToWorld>
    void AddBall(const ToWorld& toWorld, Vec3 centre, Vec3 half, Color color);
    // A world polygon, lit by the sun unless `unlit`; closed shapes hide their faces turned away.
    void AddPolygon(const Vec3* corners, int count, Color color, bool cull, bool unlit = false);
    void AddShadow(Vec3 ground, float radius);
    // Draws a character's body mesh as a figure; false when the mesh is not a character's body.
    bool AddFigure(const MeshRenderer& mesh, double time);
    void AddParticles(const ParticleSystem& particles);
    // A plant plot's bed: furrows and leaves on top of it.
    void AddCropRows(const MeshRenderer& bed);
    // How much of an open unlock mat's price is paid, as a fill across it.
    void AddMatFill(const MatActivateController& mat);
    void Present();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    Raster raster_;

    // The view of the frame being drawn.
    Vec3 eye_{};
    Quat toView_{};
    float focalX_ = 1, focalY_ = 1, near_ = 0.3f, far_ = 1000, orthoSize_ = 0, aspect_ = 1;
    bool ortho_ = false;
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;
    std::unordered_map<const GameObject*, Figure> figures_;
};
