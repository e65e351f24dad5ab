#pragma once
// A perspective camera: projection, world-to-screen and screen-to-ray. The first enabled camera tagged
// "MainCamera" is the main one; the camera rig moves it, the window draws through it.

#include "platform/core/Engine.h"

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    PLUMBURY_COMPONENT(Camera, Component)
public:
    // Screen size in pixels shared by every camera; the window sets it, headless runs keep the default.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();

    static Camera* Main();

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 10.0f;  // half the view height in world units
    int cullingMask = ~0;            // layers this camera draws

    void Fields(FieldVisitor& v) override;

    // Screen points are pixels from the bottom-left corner; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    // View then projection, for drawing and frustum tests.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    // Whether a world-space box (centre, half extents) is at least partly inside the view frustum.
    bool IsVisible(Vec3 centre, Vec3 halfExtents) const;
    float Aspect() const;
    // Changes whenever the view may have changed (pose, projection fields, screen size); unique across
    // cameras, so a cache keyed by it also notices a switch to another camera.
    uint64_t ViewStamp() const;

    // The frustum as six world-space planes (a point p is inside a plane when Dot(normal, p) + offset >= 0),
    // remade when anything it was made from has changed; a walk over many boxes takes it once.
    struct Frustum {
        Vec3 normal[6];
        float offset[6];
        Vec3 absNormal[6];  // each normal's components made positive, for a box's reach
        // Whether a world-space box is at least partly inside: it is not when even its corner farthest
        // inside some plane is outside that plane.
        bool Overlaps(Vec3 centre, Vec3 halfExtents) const {
            for (int i = 0; i < 6; ++i) {
                float d = Vec3::Dot(normal[i], centre) + offset[i];
                // A centre inside the plane keeps the box inside it whatever its size.
                if (d < 0 && d + Vec3::Dot(absNormal[i], halfExtents) < 0) return false;
            }
            return true;
        }
    };
    const Frustum& WorldFrustum() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable Frustum frustum_{};
    mutable uint64_t viewStamp_ = 0;  // 0: not made yet
    mutable uint32_t frustumVersion_ = 0;
    mutable float frustumFov_ = 0, frustumNear_ = 0, frustumFar_ = 0, frustumOrthoSize_ = 0;
    mutable bool frustumOrtho_ = false;
    mutable int frustumWidth_ = 0, frustumHeight_ = 0;
};
