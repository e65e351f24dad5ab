/*
 * Builds world-space shapes and answers three questions about them: their bounds, how deep two
 * overlap, and where a ray enters. Contact orders each pair by kind and hands it to one pair
 * routine; sphere and capsule pairs reduce to two spheres at the closest points, box pairs use
 * clamping or separating axes, and ground pairs use the lowest point. The pair routines share one
 * convention: the normal points from the second shape toward the first, and depth turns negative
 * when they are apart. The tests rely on unit axes and sizes that aren't negative, which the
 * factories establish from a unit rotation or axis.
 */
#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace {
// Stands in for "no limit" in searches and bounds; as a negative depth it means the pair has no
// contact at all.
constexpr float kHuge = 1e30f;
// Face axes win over edge axes unless an edge axis is clearly shallower; keeps resting boxes pushed
// straight up instead of sideways along an edge.
constexpr float kEdgeBias = 1e-3f;

// Projects p onto the line and clamps to the ends. From (0, 0, 0) to (4, 0, 0), p = (3, 2, 0)
// gives t = 12 / 16 = 0.75 and the point (3, 0, 0). A segment of almost no length yields a, which
// avoids dividing by zero.
Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b, float* tOut = nullptr) {
    Vec3 ab = b - a;
    float len2 = ab.SqrLength();
    float t = len2 > 1e-12f ? MathF::Clamp01(Vec3::Dot(p - a, ab) / len2) : 0.0f;
    if (tOut) *tOut = t;
    return a + ab * t;
}

// Closest points of segments p1-q1 and p2-q2 (the usual clamped solution of the two line parameters).
void ClosestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.SqrLength(), e = d2.SqrLength(), f = Vec3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) {
        c1 = p1;
        c2 = p2;
        return;
    }
    // The first segment is a point, so s stays 0 and only t is solved.
    if (a <= 1e-12f) {
        t = MathF::Clamp01(f / e);
    } else {
        float c = Vec3::Dot(d1, r);
        if (e <= 1e-12f) {
            s = MathF::Clamp01(-c / a);
        } else {
            float b = Vec3::Dot(d1, d2);
            float denom = a * e - b * b;
            // denom shrinks to 0 as the segments become parallel. Any s is then as good as another
            // on the infinite lines, so it starts from 0 and the clamping of t below corrects it.
            s = denom > 1e-12f ? MathF::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its range it is pinned to that end, and s must be solved again for the
            // pinned point; the old s belonged to a point beyond the segment.
            if (t < 0) {
                t = 0;
                s = MathF::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = MathF::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

ShapeContact SphereSphere(Vec3 ca, float ra, Vec3 cb, float rb) {
    ShapeContact out;
    Vec3 d = ca - cb;
    float dist = d.Length();
    out.depth = ra + rb - dist;
    // Coincident centres give no direction, so up is chosen to keep the normal unit length.
    out.normal = dist > 1e-6f ? d / dist : Vec3::Up();
    // Midway through the overlap: with both radii 1 and centres 1.5 apart, the depth is 0.5 and
    // the point lies 0.75 from cb.
    out.point = cb + out.normal * (rb - out.depth * 0.5f);
    return out;
}

// Dot products undo the rotation only because the box's axes are unit length and perpendicular.
Vec3 ToLocal(const ColliderShape& box, Vec3 p) {
    Vec3 q = p - box.center;
    return {Vec3::Dot(q, box.axes[0]), Vec3::Dot(q, box.axes[1]), Vec3::Dot(q, box.axes[2])};
}

float AxisOf(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Nearest point of the solid box to p; a point already inside comes back unchanged, apart from
// rounding.
Vec3 ClampIntoBox(const ColliderShape& box, Vec3 p) {
    Vec3 l = ToLocal(box, p);
    return box.center + box.axes[0] * MathF::Clamp(l.x, -box.half.x, box.half.x) +
           box.axes[1] * MathF::Clamp(l.y, -box.half.y, box.half.y) +
           box.axes[2] * MathF::Clamp(l.z, -box.half.z, box.half.z);
}

float SqrDistanceToBox(const ColliderShape& box, Vec3 p) {
    Vec3 l = ToLocal(box, p);
    float ex = std::max(std::fabs(l.x) - box.half.x, 0.0f);
    float ey = std::max(std::fabs(l.y) - box.half.y, 0.0f);
    float ez = std::max(std::fabs(l.z) - box.half.z, 0.0f);
    return ex * ex + ey * ey + ez * ez;
}

// Half the length of the box's shadow on unit n. A cube with half extents 1, seen along a face
// diagonal, gives about 1.414.
float BoxRadiusAlong(const ColliderShape& box, Vec3 n) {
    return box.half.x * std::fabs(Vec3::Dot(box.axes[0], n)) + box.half.y * std::fabs(Vec3::Dot(box.axes[1], n)) +
           box.half.z * std::fabs(Vec3::Dot(box.axes[2], n));
}

// Box a against a sphere; the normal points from the sphere toward the box.
ShapeContact BoxSphere(const ColliderShape& box, Vec3 c, float r) {
    ShapeContact out;
    Vec3 l = ToLocal(box, c);
    float h[3] = {box.half.x, box.half.y, box.half.z};
    float lc[3] = {l.x, l.y, l.z};
    bool inside = std::fabs(l.x) <= h[0] && std::fabs(l.y) <= h[1] && std::fabs(l.z) <= h[2];
    // With the centre inside there is no nearest surface direction to use, so the sphere leaves
    // through the closest face.
    if (inside) {
        int best = 0;
        float bestGap = kHuge;
        for (int i = 0; i < 3; ++i) {
            float gap = h[i] - std::fabs(lc[i]);
            if (gap < bestGap) { bestGap = gap; best = i; }
        }
        float s = lc[best] >= 0 ? 1.0f : -1.0f;
        // The sphere must travel to the face and then by its radius. For half extents 1, a centre
        // at local x = 0.8 and r = 0.5, the depth is 0.2 + 0.5 = 0.7 and the box moves along -x.
        out.depth = bestGap + r;
        out.normal = box.axes[best] * -s;
        out.point = c;
        return out;
    }
    Vec3 p = ClampIntoBox(box, c);
    Vec3 v = c - p;
    float dist = v.Length();
    out.depth = r - dist;
    // Dividing by -dist turns the vector around, so it points from the sphere toward the box.
    out.normal = dist > 1e-6f ? v / -dist : Vec3::Up();
    out.point = p;
    return out;
}

// Separating-axis depth of a box against a capsule along unit n: the smaller of the two ways out, signed
// so that the box moves along `dir`.
float BoxCapsuleAxis(const ColliderShape& box, const ColliderShape& cap, Vec3 n, float& dir) {
    float bc = Vec3::Dot(box.center, n), br = BoxRadiusAlong(box, n);
    float s0 = Vec3::Dot(cap.SegmentStart(), n), s1 = Vec3::Dot(cap.SegmentEnd(), n);
    float capLo = std::min(s0, s1) - cap.radius, capHi = std::max(s0, s1) + cap.radius;
    // Both ways out are measured because the nearer one isn't known beforehand. A box spanning -1
    // to 1 against a capsule spanning 0.5 to 3 has up = 4 and down = 0.5, so it moves by 0.5 along
    // -n.
    float up = capHi - (bc - br);    // box moves +n by this much to clear
    float down = (bc + br) - capLo;  // or -n by this much
    dir = up <= down ? 1.0f : -1.0f;
    return std::min(up, down);
}

// Box a against capsule b; the normal points from the capsule toward the box.
ShapeContact BoxCapsule(const ColliderShape& box, const ColliderShape& cap) {
    Vec3 a = cap.SegmentStart(), b = cap.SegmentEnd();
    // The squared distance from the segment's point to the box is convex in the segment parameter, so a
    // golden-section search finds the segment point nearest the box.
    float lo = 0, hi = 1;
    constexpr float g = 0.61803398875f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = SqrDistanceToBox(box, Vec3::Lerp(a, b, x1)), f2 = SqrDistanceToBox(box, Vec3::Lerp(a, b, x2));
    // Each round keeps the part that holds the minimum and reuses one old sample, which the golden
    // ratio places exactly where it is needed, so only one new distance is computed. Forty rounds
    // shrink the range to about 4e-9 of the segment.
    for (int i = 0; i < 40; ++i) {
        if (f1 <= f2) {
            hi = x2; x2 = x1; f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = SqrDistanceToBox(box, Vec3::Lerp(a, b, x1));
        } else {
            lo = x1; x1 = x2; f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = SqrDistanceToBox(box, Vec3::Lerp(a, b, x2));
        }
    }
    float t = (lo + hi) * 0.5f;
    // The ends are candidates too: the search brackets an interior minimum but may stop just short of 0 or 1.
    float best = SqrDistanceToBox(box, Vec3::Lerp(a, b, t));
    for (float e : {0.0f, 1.0f}) {
        float d = SqrDistanceToBox(box, Vec3::Lerp(a, b, e));
        if (d < best) { best = d; t = e; }
    }
    Vec3 nearest = Vec3::Lerp(a, b, t);
    // The segment stays outside the box, so a sphere of the capsule's radius at the nearest point
    // gives the contact. The threshold is a squared distance. Closer than that, the direction
    // between the two is unreliable and the separating axes take over.
    if (best > 1e-10f) return BoxSphere(box, nearest, cap.radius);

    // The capsule's line runs through the box: push out along the shallowest separating axis.
    ShapeContact out;
    out.depth = kHuge;
    out.point = nearest;
    Vec3 candidates[6] = {box.axes[0], box.axes[1], box.axes[2], Vec3::Cross(cap.axes[0], box.axes[0]),
                          Vec3::Cross(cap.axes[0], box.axes[1]), Vec3::Cross(cap.axes[0], box.axes[2])};
    for (int i = 0; i < 6; ++i) {
        float len = candidates[i].Length();
        // Nearly parallel axes have a cross product close to zero, which gives no usable
        // direction.
        if (len < 1e-4f) continue;
        Vec3 n = candidates[i] / len;
        float dir;
        float depth = BoxCapsuleAxis(box, cap, n, dir);
        // The bias affects only the ranking; the reported depth stays true. Against a face depth
        // of 0.5, an edge depth of 0.4995 ranks as 0.5005 and loses.
        float ranked = i < 3 ? depth : depth + kEdgeBias;
        if (ranked < out.depth) {
            out.depth = depth;
            out.normal = n * dir;
        }
    }
    return out;
}

// Tests the 15 separating axes of two boxes: three face normals of each and nine edge cross
// products. There is no early exit on a gap, because the smallest overlap, negative when they are
// apart, is the bound on the gap that depth reports.
ShapeContact BoxBox(const ColliderShape& a, const ColliderShape& b) {
    ShapeContact out;
    Vec3 d = a.center - b.center;
    float bestRank = kHuge;
    bool found = false;
    auto test = [&](Vec3 axis, bool edge) {
        float len = axis.Length();
        if (len < 1e-4f) return;
        Vec3 n = axis / len;
        float dist = Vec3::Dot(d, n);
        float overlap = BoxRadiusAlong(a, n) + BoxRadiusAlong(b, n) - std::fabs(dist);
        float rank = edge ? overlap + kEdgeBias : overlap;
        if (rank < bestRank) {
            bestRank = rank;
            out.depth = overlap;
            // d runs from b to a, so flipping n by the sign of dist makes the normal point toward
            // a.
            out.normal = dist >= 0 ? n : -n;
            found = true;
        }
    };
    for (int i = 0; i < 3; ++i) test(a.axes[i], false);
    for (int i = 0; i < 3; ++i) test(b.axes[i], false);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) test(Vec3::Cross(a.axes[i], b.axes[j]), true);
    if (!found) out.depth = -kHuge;
    // Averages each box's closest point to the other's centre. Two boxes of half extent 1 with
    // centres at x = 0 and 1.8 give 1 and 0.8, so the point is at 0.9.
    out.point = (ClampIntoBox(a, b.center) + ClampIntoBox(b, a.center)) * 0.5f;
    return out;
}

// Any shape against the ground under it; the normal is up.
ShapeContact OnGround(const ColliderShape& s, const ColliderShape& ground) {
    ShapeContact out;
    out.normal = Vec3::Up();
    float gy = ground.center.y;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 p = s.center;
            // Walks to the lowest corner by going down along each axis. A level axis adds nothing,
            // so a box lying flat gets its contact point under its centre and not at an arbitrary
            // corner.
            for (int i = 0; i < 3; ++i) {
                float ay = s.axes[i].y;
                float h = AxisOf(s.half, i);
                if (ay > 1e-6f) p -= s.axes[i] * h;
                else if (ay < -1e-6f) p += s.axes[i] * h;
            }
            out.depth = gy - (s.center.y - BoxRadiusAlong(s, Vec3::Up()));
            out.point = {p.x, gy, p.z};
            break;
        }
        case ColliderShape::Kind::Sphere:
            out.depth = gy - (s.center.y - s.radius);
            out.point = {s.center.x, gy, s.center.z};
            break;
        case ColliderShape::Kind::Capsule: {
            Vec3 a = s.SegmentStart(), b = s.SegmentEnd();
            // A level capsule touches along its whole length, so the middle is used; picking an
            // end would let rounding decide which.
            Vec3 low = std::fabs(a.y - b.y) < 1e-6f ? s.center : (a.y < b.y ? a : b);
            out.depth = gy - (low.y - s.radius);
            out.point = {low.x, gy, low.z};
            break;
        }
        case ColliderShape::Kind::Ground:
            out.depth = -kHuge;
            break;
    }
    return out;
}

// Solves for the nearer crossing in a form that holds only for unit d. From the origin along x, a
// sphere at x = 5 with r = 1 gives b = -5, cc = 24, disc = 1 and t = 4. From inside the sphere
// that crossing lies behind the origin, so t is negative and the result is false.
bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
    Vec3 m = o - c;
    float b = Vec3::Dot(m, d);
    float cc = m.SqrLength() - r * r;
    if (cc > 0 && b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}
}  // namespace

// Expects a unit quaternion; any other length would give axes that aren't unit length and spoil
// the projections built on them.
ColliderShape ColliderShape::Box(Vec3 center, Quat rotation, Vec3 halfExtents) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = center;
    // The columns of the rotation matrix.
    const Quat& q = rotation;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    s.axes[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    s.axes[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    s.axes[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
    // A mirrored scale can make a half extent negative. The box is symmetric about its centre, so
    // dropping the sign leaves the same volume.
    s.half = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    return s;
}

ColliderShape ColliderShape::Sphere(Vec3 center, float radius) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

ColliderShape ColliderShape::Capsule(Vec3 center, Vec3 unitAxis, float radius, float halfSegment) {
    ColliderShape s;
    s.kind = Kind::Capsule;
    s.center = center;
    s.axes[0] = unitAxis;
    s.radius = std::fabs(radius);
    // A negative half segment becomes 0, which leaves a plain sphere.
    s.halfSegment = std::max(0.0f, halfSegment);
    return s;
}

ColliderShape ColliderShape::Ground(Vec3 point) {
    ColliderShape s;
    s.kind = Kind::Ground;
    s.center = point;
    return s;
}

Aabb ColliderShape::Bounds() const {
    switch (kind) {
        case Kind::Box: {
            Vec3 e{0, 0, 0};
            for (int i = 0; i < 3; ++i) {
                float h = AxisOf(half, i);
                // Each axis adds the absolute size of its components, which reaches the farthest
                // corner in every world direction without visiting all eight.
                e += Vec3{std::fabs(axes[i].x), std::fabs(axes[i].y), std::fabs(axes[i].z)} * h;
            }
            return {center - e, center + e};
        }
        case Kind::Sphere: {
            Vec3 r{radius, radius, radius};
            return {center - r, center + r};
        }
        case Kind::Capsule: {
            Vec3 a = SegmentStart(), b = SegmentEnd(), r{radius, radius, radius};
            Vec3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
            Vec3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
            return {lo - r, hi + r};
        }
        case Kind::Ground:
            break;
    }
    // The ground's bounds run endlessly down from its height, so a shape that has sunk below the
    // surface still overlaps them.
    return {{-kHuge, -kHuge, -kHuge}, {kHuge, center.y, kHuge}};
}

ShapeContact ColliderShape::Contact(const ColliderShape& a, const ColliderShape& b) {
    // Swapping puts the lower kind first, so the switch needs only half of the pairs; it depends
    // on the order of the Kind values. The normal is reversed because first and second have
    // changed places, while depth and point stay the same.
    if (a.kind > b.kind) {
        ShapeContact r = Contact(b, a);
        r.normal = -r.normal;
        return r;
    }
    switch (a.kind) {
        case Kind::Box:
            switch (b.kind) {
                case Kind::Box: return BoxBox(a, b);
                case Kind::Sphere: return BoxSphere(a, b.center, b.radius);
                case Kind::Capsule: return BoxCapsule(a, b);
                case Kind::Ground: return OnGround(a, b);
            }
            break;
        case Kind::Sphere:
            switch (b.kind) {
                case Kind::Sphere: return SphereSphere(a.center, a.radius, b.center, b.radius);
                // A capsule is a sphere swept along its segment, so only the sphere at the
                // segment's closest point matters.
                case Kind::Capsule: return SphereSphere(a.center, a.radius, ClosestOnSegment(a.center, b.SegmentStart(), b.SegmentEnd()), b.radius);
                case Kind::Ground: return OnGround(a, b);
                default: break;
            }
            break;
        case Kind::Capsule:
            if (b.kind == Kind::Capsule) {
                Vec3 c1, c2;
                ClosestSegmentSegment(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(), b.SegmentEnd(), c1, c2);
                return SphereSphere(c1, a.radius, c2, b.radius);
            }
            return OnGround(a, b);
        case Kind::Ground:
            break;
    }
    ShapeContact none;
    none.depth = -kHuge;
    return none;
}

bool ColliderShape::Raycast(Vec3 o, Vec3 d, float maxDistance, float& distance, Vec3& normal) const {
    float t = 0;
    switch (kind) {
        case Kind::Sphere:
            if (!RaySphere(o, d, center, radius, t) || t > maxDistance) return false;
            distance = t;
            normal = (o + d * t - center).Normalized();
            return true;
        case Kind::Box: {
            Vec3 lo = ToLocal(*this, o);
            Vec3 ld{Vec3::Dot(d, axes[0]), Vec3::Dot(d, axes[1]), Vec3::Dot(d, axes[2])};
            float oc[3] = {lo.x, lo.y, lo.z}, dc[3] = {ld.x, ld.y, ld.z}, h[3] = {half.x, half.y, half.z};
            // The test includes the surface, so a ray that starts exactly on a face doesn't hit
            // this box.
            if (std::fabs(oc[0]) <= h[0] && std::fabs(oc[1]) <= h[1] && std::fabs(oc[2]) <= h[2]) return false;
            float tmin = -kHuge, tmax = kHuge;
            int axis = -1;
            float sign = 1;
            for (int i = 0; i < 3; ++i) {
                // The ray runs parallel to these two faces: it misses if it starts outside them,
                // and otherwise they set no limit. Skipping also avoids a division by zero.
                if (std::fabs(dc[i]) < 1e-12f) {
                    if (std::fabs(oc[i]) > h[i]) return false;
                    continue;
                }
                // Distances at which the ray crosses the planes of the two faces. With h = 1, a
                // start at 3 and direction -1, they are 4 and 2; the swap makes 2 the entry and
                // the sign +1, for the +h face.
                float t1 = (-h[i] - oc[i]) / dc[i], t2 = (h[i] - oc[i]) / dc[i];
                float s = -1;  // entering through the -h face
                if (t1 > t2) { std::swap(t1, t2); s = 1; }
                // The ray is inside the box only once it has entered all three pairs of faces, so
                // the latest entry gives the hit and its normal. Leaving one pair before entering
                // another is a miss.
                if (t1 > tmin) { tmin = t1; axis = i; sign = s; }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (axis < 0 || tmin < 0 || tmin > maxDistance) return false;
            distance = tmin;
            normal = axes[axis] * sign;
            return true;
        }
        case Kind::Capsule: {
            Vec3 a = SegmentStart(), b = SegmentEnd();
            if ((o - ClosestOnSegment(o, a, b)).SqrLength() <= radius * radius) return false;
            float best = kHuge;
            Vec3 bestNormal;
            for (Vec3 c : {a, b}) {
                float ts;
                if (RaySphere(o, d, c, radius, ts) && ts < best) {
                    best = ts;
                    bestNormal = (o + d * ts - c).Normalized();
                }
            }
            // The side: points at distance `radius` from the line, between the end spheres.
            Vec3 u = axes[0];
            float len = halfSegment * 2;
            Vec3 m = o - a;
            float md = Vec3::Dot(m, u), nd = Vec3::Dot(d, u);
            // Removing the parts along the axis turns the endless cylinder into a circle, and the
            // quadratic below finds the ray's entry into it.
            Vec3 dp = d - u * nd, mp = m - u * md;
            float qa = dp.SqrLength(), qb = Vec3::Dot(mp, dp), qc = mp.SqrLength() - radius * radius;
            // A ray parallel to the axis can't enter through the side, so the end spheres alone
            // decide.
            if (qa > 1e-12f) {
                float disc = qb * qb - qa * qc;
                if (disc >= 0) {
                    float ts = (-qb - std::sqrt(disc)) / qa;
                    float along = md + ts * nd;
                    // `along` is the hit's position measured from a along the axis. Beyond either
                    // end the endless cylinder isn't part of the capsule, and the end spheres
                    // cover that region.
                    if (ts >= 0 && along >= 0 && along <= len && ts < best) {
                        best = ts;
                        bestNormal = (mp + dp * ts).Normalized();
                    }
                }
            }
            if (best > maxDistance) return false;
            distance = best;
            normal = bestNormal;
            return true;
        }
        case Kind::Ground:
            // A level or rising ray never comes down to the plane, and this check also keeps the
            // division below away from zero.
            if (d.y > -1e-9f || o.y < center.y) return false;
            // Height over rate of descent: from 3 above the ground with d.y = -0.6, t = 5.
            t = (o.y - center.y) / -d.y;
            if (t > maxDistance) return false;
            distance = t;
            normal = Vec3::Up();
            return true;
    }
    return false;
}
