#pragma once
// Draws the 3D scene through the main camera: every visible mesh renderer as shaded primitive triangles,
// far to near.

#include <vector>

#include "platform/core/Math.h"

struct SDL_Renderer;
class Camera;
class Engine;
class MeshRenderer;

class SceneDrawer {
public:
    explicit SceneDrawer(SDL_Renderer* renderer) : renderer_(renderer) {}
    void Draw(Engine& engine, int width, int height);

private:
    struct Face {
        Vec3 corners[4];
        int count;
        Color color;
        float depth;
    };
    void AddMesh(const MeshRenderer& mesh, const Camera& camera);
    void Emit(const Camera& camera, int width, int height);

    SDL_Renderer* renderer_;
    std::vector<Face> faces_;
};
