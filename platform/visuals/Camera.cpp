#include "platform/visuals/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

PLUMBURY_REGISTER_COMPONENT(Camera)

namespace {
int screenWidth = 1080;
int screenHeight = 1920;
// Enabled cameras in the order they were enabled; Main() is asked often (visibility, rays), a scene walk
// each time would be too slow.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

void Camera::SetScreenSize(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}
int Camera::ScreenWidth() { return screenWidth; }
int Camera::ScreenHeight() { return screenHeight; }

Camera* Camera::Main() {
    Camera* fallback = nullptr;
    for (Camera* c : EnabledCameras()) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!fallback) fallback = c;
    }
    return fallback;
}

void Camera::Fields(FieldVisitor& v) {
    v("fieldOfView", fieldOfView);
    v("nearClip", nearClip);
    v("farClip", farClip);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("cullingMask", cullingMask);
}

float Camera::Aspect() const { return static_cast<float>(screenWidth) / static_cast<float>(screenHeight); }

Mat4 Camera::ViewMatrix() const {
    // World to view space (x right, y up, z forward): the inverse of the camera's rotation and position.
    Quat inv = transform().Rotation().Inverse();
    Vec3 cx = inv * Vec3{1, 0, 0}, cy = inv * Vec3{0, 1, 0}, cz = inv * Vec3{0, 0, 1};
    Vec3 t = inv * transform().Position();
    Mat4 m;
    m.m[0][0] = cx.x; m.m[0][1] = cy.x; m.m[0][2] = cz.x; m.m[0][3] = -t.x;
    m.m[1][0] = cx.y; m.m[1][1] = cy.y; m.m[1][2] = cz.y; m.m[1][3] = -t.y;
    m.m[2][0] = cx.z; m.m[2][1] = cy.z; m.m[2][2] = cz.z; m.m[2][3] = -t.z;
    return m;
}

Mat4 Camera::ProjectionMatrix() const {
    // Maps view space (x right, y up, z forward) to clip space with w = z.
    Mat4 m;
    float a = Aspect();
    if (orthographic) {
        m.m[0][0] = 1.0f / (orthographicSize * a);
        m.m[1][1] = 1.0f / orthographicSize;
        m.m[2][2] = 2.0f / (farClip - nearClip);
        m.m[2][3] = -(farClip + nearClip) / (farClip - nearClip);
        return m;
    }
    float f = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
    m.m[0][0] = f / a;
    m.m[1][1] = f;
    m.m[2][2] = (farClip + nearClip) / (farClip - nearClip);
    m.m[2][3] = -2.0f * farClip * nearClip / (farClip - nearClip);
    m.m[3][2] = 1.0f;
    m.m[3][3] = 0.0f;
    return m;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 view = transform().InverseTransformPoint(world);
    // InverseTransformPoint divides by scale; cameras are unscaled in practice.
    float w = 1;
    Vec3 clip = ProjectionMatrix().TransformPoint(view, &w);
    if (orthographic) w = 1;
    if (std::fabs(w) < 1e-9f) w = 1e-9f;
    float nx = clip.x / w, ny = clip.y / w;
    return {(nx * 0.5f + 0.5f) * screenWidth, (ny * 0.5f + 0.5f) * screenHeight, view.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    float nx = screen.x / screenWidth * 2.0f - 1.0f;
    float ny = screen.y / screenHeight * 2.0f - 1.0f;
    Quat rot = transform().Rotation();
    if (orthographic) {
        Vec3 offset{nx * orthographicSize * Aspect(), ny * orthographicSize, 0};
        return {transform().Position() + rot * offset, (rot * Vec3::Forward()).Normalized()};
    }
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    Vec3 dirView{nx * t * Aspect(), ny * t, 1.0f};
    return {transform().Position(), (rot * dirView).Normalized()};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Ray r = ScreenPointToRay({screen.x, screen.y});
    if (orthographic) return r.origin + r.direction * screen.z;
    // z is the distance along the forward axis, not along the ray.
    float cosA = Vec3::Dot(r.direction, transform().Forward());
    return r.origin + r.direction * (cosA > 1e-6f ? screen.z / cosA : screen.z);
}

namespace {
uint64_t nextViewStamp = 1;
}  // namespace

uint64_t Camera::ViewStamp() const {
    WorldFrustum();
    return viewStamp_;
}

const Camera::Frustum& Camera::WorldFrustum() const {
    const Transform& t = transform();
    if (viewStamp_ != 0 && frustumVersion_ == t.WorldVersion() && frustumFov_ == fieldOfView &&
        frustumNear_ == nearClip && frustumFar_ == farClip && frustumOrtho_ == orthographic &&
        frustumOrthoSize_ == orthographicSize && frustumWidth_ == screenWidth && frustumHeight_ == screenHeight)
        return frustum_;
    // The view-space planes of the frustum: near, far, left, right, bottom, top. A point in view space
    // (x right, y up, z forward) is inside a plane when Dot(n, v) + d >= 0.
    float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float a = Aspect();
    Vec3 n[6];
    float d[6];
    n[0] = {0, 0, 1}, d[0] = -nearClip;
    n[1] = {0, 0, -1}, d[1] = farClip;
    if (orthographic) {
        n[2] = {1, 0, 0}, d[2] = orthographicSize * a;
        n[3] = {-1, 0, 0}, d[3] = orthographicSize * a;
        n[4] = {0, 1, 0}, d[4] = orthographicSize;
        n[5] = {0, -1, 0}, d[5] = orthographicSize;
    } else {
        n[2] = {1, 0, tanHalf * a}, d[2] = 0;
        n[3] = {-1, 0, tanHalf * a}, d[3] = 0;
        n[4] = {0, 1, tanHalf}, d[4] = 0;
        n[5] = {0, -1, tanHalf}, d[5] = 0;
    }
    // World to view space is affine: v = b + w.x * ax + w.y * ay + w.z * az; each plane carries over.
    Vec3 b = t.InverseTransformPoint({0, 0, 0});
    Vec3 ax = t.InverseTransformPoint({1, 0, 0}) - b;
    Vec3 ay = t.InverseTransformPoint({0, 1, 0}) - b;
    Vec3 az = t.InverseTransformPoint({0, 0, 1}) - b;
    for (int i = 0; i < 6; ++i) {
        frustum_.normal[i] = {Vec3::Dot(n[i], ax), Vec3::Dot(n[i], ay), Vec3::Dot(n[i], az)};
        frustum_.offset[i] = Vec3::Dot(n[i], b) + d[i];
        Vec3 m = frustum_.normal[i];
        frustum_.absNormal[i] = {std::fabs(m.x), std::fabs(m.y), std::fabs(m.z)};
    }
    viewStamp_ = nextViewStamp++;
    frustumVersion_ = t.WorldVersion();
    frustumFov_ = fieldOfView;
    frustumNear_ = nearClip;
    frustumFar_ = farClip;
    frustumOrtho_ = orthographic;
    frustumOrthoSize_ = orthographicSize;
    frustumWidth_ = screenWidth;
    frustumHeight_ = screenHeight;
    return frustum_;
}

bool Camera::IsVisible(Vec3 centre, Vec3 halfExtents) const { return WorldFrustum().Overlaps(centre, halfExtents); }
