/*
 * Value types and inline arithmetic for positions, rotations, colours and projection. Axes are x
 * right, y up and z forward; rotations are quaternions, built from degrees and applied with
 * operator*. Normalising a near-zero vector gives zero and a near-zero quaternion gives the
 * identity, so neither divides by zero. The Lerp functions do not clamp `t`, so a factor outside 0
 * to 1 extrapolates.
 */
#pragma once
// Small 3D math: vectors, quaternions, colours. Positions and rotations are floats (world units, degrees at
// the API edge, radians inside); money never goes through here.

#include <cmath>
#include <cstdint>

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    Vec2 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vec2{}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // LookRotation relies on the zero result for very short input to tell that there is no
    // direction to look along.
    Vec3 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vec3{}; }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: Cross(Up, Forward) is Right, and swapping the arguments negates it.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Returns `to` exactly once it is within maxStep, so repeated calls arrive without
    // overshooting: from 0 towards 10 along one axis by 4 gives 4, 8, 10. The 1e-9 test keeps the
    // division from a zero length when maxStep is negative.
    static Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
        Vec3 d = to - from;
        float l = d.Length();
        return (l <= maxStep || l < 1e-9f) ? to : from + d / l * maxStep;
    }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// A rotation is expected to have unit length; the product, the turning of a vector and Inverse do
// not normalise for the caller.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }

    // Euler angles in degrees, applied z, then x, then y (yaw last), the usual game-engine convention.
    static Quat Euler(Vec3 deg) {
        // Half angles, since a quaternion holds the sine and cosine of half the turn: (0, 90, 0)
        // gives about (0, 0.7071, 0, 0.7071).
        Vec3 r = deg * (kDeg2Rad * 0.5f);
        float cx = std::cos(r.x), sx = std::sin(r.x);
        float cy = std::cos(r.y), sy = std::sin(r.y);
        float cz = std::cos(r.z), sz = std::sin(r.z);
        // q = qy * qx * qz
        return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                cy * cx * cz + sy * sx * sz};
    }
    Vec3 EulerAngles() const;  // degrees in [0, 360)

    // The axis may have any length above the near-zero cutoff, as it is normalised first. 90
    // degrees about Up turns Forward to Right.
    static Quat AngleAxis(float deg, Vec3 axis) {
        Vec3 a = axis.Normalized();
        float h = deg * kDeg2Rad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Rotation whose forward (+z) looks along dir with up as close to `up` as possible.
    static Quat LookRotation(Vec3 dir, Vec3 up = Vec3::Up());

    constexpr bool IsIdentity() const { return x == 0 && y == 0 && z == 0 && w == 1; }
    // The right factor turns first: for unit quaternions (a * b) * v equals a * (b * v), so a
    // parent's rotation goes on the left.
    constexpr Quat operator*(Quat b) const {
        // A product with no turn is the other factor exactly; unturned children are the common case.
        if (b.IsIdentity()) return *this;
        if (IsIdentity()) return b;
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        // Most objects are not turned at all; their points and their bounds pass straight through.
        if (x == 0 && y == 0 && z == 0) return v;
        Vec3 q{x, y, z};
        // Two cross products give the same result as q * v * Inverse(q), with less arithmetic, but
        // only for a unit quaternion.
        Vec3 t = Vec3::Cross(q, v) * 2.0f;
        return v + t * w + Vec3::Cross(q, t);
    }
    // This is the conjugate, which undoes the rotation only at unit length.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    constexpr bool operator==(const Quat&) const = default;
    Quat Normalized() const {
        if (IsIdentity()) return *this;
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Gives 0 to 180 degrees. The absolute dot treats q and -q as one rotation, and the d >= 1
    // test keeps rounding from taking acos out of its domain.
    static float Angle(Quat a, Quat b) {
        float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
        return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
    }
    static Quat Slerp(Quat a, Quat b, float t);
    // Asks Slerp for the share of the angle that maxDeg covers: 90 degrees apart with maxDeg 30
    // gives t = 1/3. Within reach it returns `to` itself, so a zero angle is not divided by.
    static Quat RotateTowards(Quat from, Quat to, float maxDeg) {
        float ang = Angle(from, to);
        return ang <= maxDeg || ang < 1e-6f ? to : Slerp(from, to, maxDeg / ang);
    }
};

// Defaults to opaque white, which leaves the other factor of operator* unchanged. Channels are not
// clamped.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Channel by channel: a tint or a sprite colour over a base colour.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Transparent black, so a Lerp from it changes the colour channels as well as alpha.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Row-major 4x4 matrix for camera projection only.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // Points are treated as columns, so the right factor acts on them first.
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
                r.m[i][j] = s;
            }
        return r;
    }
    // Returns w of the homogeneous result through `w`.
    Vec3 TransformPoint(Vec3 p, float* w = nullptr) const {
        // The point counts as (x, y, z, 1), so the fourth column translates. The result is not
        // divided by w; for a perspective matrix the caller takes `w` and divides.
        float x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
        float y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
        float z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
        float ww = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
        if (w) *w = ww;
        return {x, y, z};
    }
};

namespace MathF {
// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// `d` is a distance, not a signed step: 0 towards -5 by 2 gives -2.
inline float MoveTowards(float a, float b, float d) { return std::fabs(b - a) <= d ? b : a + (b > a ? d : -d); }
// The tolerance is absolute. For values in the thousands neighbouring floats are more than 1e-5
// apart, so by default just equal ones pass.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
}  // namespace MathF
