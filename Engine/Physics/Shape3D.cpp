// Distances, overlaps, ray hits and sweeps between capsules, spheres and oriented boxes.
#include "Engine/Physics/Shape3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// Treats a capsule as a core segment with a radius: distances are measured to the segment and the
// radius is taken off afterwards. SeparationFrom is the hub: Overlaps reads the sign of its
// distance when a capsule is involved, Raycast uses it to turn away starts inside a capsule, and
// Sweep calls it again and again to walk a moving capsule up to contact. Two boxes are compared by
// separating axes instead. Capsules and rays that meet a box are first brought into the box's own
// space, where it spans [-halfExtents, halfExtents], and the normals are turned back to world
// space at the end.
float Component(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
Vector3 Axis(int axis) { return axis == 0 ? Vector3::right() : (axis == 1 ? Vector3::up() : Vector3::forward()); }

// The box point nearest p; a point inside comes back unchanged. h must not be negative, because
// std::clamp needs its low bound no higher than its high one.
Vector3 ClampToBox(Vector3 p, Vector3 h) {
    return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

// Closest points of segments p1-q1 and p2-q2 (Ericson, Real-Time Collision Detection 5.1.9).
void ClosestOnSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    // A segment whose squared length is at most this counts as a point, which keeps the divisions
    // by a and e away from zero.
    constexpr float eps = 1e-12f;
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= eps && e <= eps) {
    } else if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // denom is zero for parallel segments, where any s will do to start with; 0 is taken
            // and t follows from it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped, s no longer matches it and is solved again. For (0,0,0)-(4,0,0)
            // against (1,1,0)-(3,3,0), s starts at 0, t = -4/8 is clamped to 0, and s becomes 4/16
            // = 0.25, the point (1,0,0).
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Whether the segment p-q (box space) meets the box [-h, h].
bool SegmentMeetsBox(Vector3 p, Vector3 q, Vector3 h) {
    // t0..t1 is the part of the segment inside all slabs so far. Going from -3 to 1 with half 1
    // gives 0.5..1 on that axis; an empty range means a miss.
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        float start = Component(p, i), delta = Component(q, i) - start, half = Component(h, i);
        // Parallel to this slab: dividing by delta would fail, and the start alone tells whether
        // the segment lies within it.
        if (std::fabs(delta) < 1e-12f) {
            if (start < -half || start > half) return false;
            continue;
        }
        float ta = (-half - start) / delta, tb = (half - start) / delta;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// The point of segment p-q (box space) nearest the box [-h, h]: golden-section search on the
// squared distance, which is convex along the segment; 40 rounds narrow it to 1e-8 of its length.
Vector3 SegmentPointNearestBox(Vector3 p, Vector3 q, Vector3 h) {
    auto distance = [&](float t) {
        Vector3 x = Vector3::LerpUnclamped(p, q, t);
        return (x - ClampToBox(x, h)).sqrMagnitude();
    };
    if ((q - p).sqrMagnitude() < 1e-14f) return p;
    constexpr float ratio = 0.618034f;
    float lo = 0.0f, hi = 1.0f;
    float m1 = hi - ratio * (hi - lo), m2 = lo + ratio * (hi - lo);
    float f1 = distance(m1), f2 = distance(m2);
    for (int i = 0; i < 40; ++i) {
        // The golden ratio makes one of the old probes fall on a new one, so each round costs a
        // single distance call.
        if (f1 <= f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = hi - ratio * (hi - lo);
            f1 = distance(m1);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = lo + ratio * (hi - lo);
            f2 = distance(m2);
        }
    }
    // The ends are candidates too: the search only narrows towards them.
    float best = 0.5f * (lo + hi);
    for (float t : {0.0f, 1.0f})
        if (distance(t) < distance(best)) best = t;
    return Vector3::LerpUnclamped(p, q, best);
}

Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 c = Vector3::Cross(v, std::fabs(v.y) < 0.9f ? Vector3::up() : Vector3::right());
    // A zero v, as from a capsule whose ends coincide, has no perpendicular and gives up.
    return c.sqrMagnitude() > 1e-12f ? c.normalized() : Vector3::up();
}

// Half extents of a box along the world axes.
Vector3 WorldExtents(Quaternion rotation, Vector3 h) {
    // Each turned half axis adds its absolute reach. A cube with half extents 1 turned 45° about y
    // reaches 1.414 on x and z and 1 on y.
    Vector3 x = rotation * Vector3{h.x, 0, 0}, y = rotation * Vector3{0, h.y, 0}, z = rotation * Vector3{0, 0, h.z};
    return {std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x), std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
            std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z)};
}

// Two boxes are apart exactly when their projections leave a gap on one of 15 axes: the 3 face
// normals of each and the 9 cross products of their edges.
bool BoxesOverlap(const Shape3D& p, const Shape3D& q) {
    std::array<Vector3, 3> a = {p.rotation * Vector3::right(), p.rotation * Vector3::up(), p.rotation * Vector3::forward()};
    std::array<Vector3, 3> b = {q.rotation * Vector3::right(), q.rotation * Vector3::up(), q.rotation * Vector3::forward()};
    Vector3 d = q.center - p.center;
    auto separated = [&](Vector3 axis) {
        if (axis.sqrMagnitude() < 1e-10f) return false; // parallel edges: covered by the face axes
        float rp = 0.0f, rq = 0.0f;
        for (int i = 0; i < 3; ++i) {
            rp += Component(p.halfExtents, i) * std::fabs(Vector3::Dot(a[i], axis));
            rq += Component(q.halfExtents, i) * std::fabs(Vector3::Dot(b[i], axis));
        }
        // The axis need not be unit, since both sides grow with its length. The strict comparison
        // makes touching boxes overlap, in line with the <= 0 tests in Overlaps.
        return std::fabs(Vector3::Dot(d, axis)) > rp + rq;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a[i]) || separated(b[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(Vector3::Cross(a[i], b[j]))) return false;
    return true;
}

} // namespace

Shape3D Shape3D::Capsule(Vector3 a, Vector3 b, float radius) {
    Shape3D s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.radius = radius;
    s.center = (a + b) * 0.5f;
    return s;
}

Shape3D Shape3D::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    Shape3D s;
    s.kind = Kind::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = halfExtents;
    return s;
}

Bounds Shape3D::bounds() const {
    if (kind == Kind::Box) {
        Bounds box;
        box.center = center;
        box.extents = WorldExtents(rotation, halfExtents);
        return box;
    }
    Vector3 r{radius, radius, radius};
    return Bounds::FromMinMax(Vector3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)} - r,
                              Vector3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)} + r);
}

bool Shape3D::Overlaps(const Shape3D& other) const {
    if (kind == Kind::Box && other.kind == Kind::Box) return BoxesOverlap(*this, other);
    if (other.kind == Kind::Capsule) return SeparationFrom(other.a, other.b, other.radius).distance <= 0.0f;
    // Here other is the box and this the capsule, so the roles are swapped: SeparationFrom takes a
    // capsule as its argument.
    return other.SeparationFrom(a, b, radius).distance <= 0.0f;
}

// The distance is the gap between the surfaces, negative while they overlap, and the normal is a
// unit vector pointing from this shape towards the capsule. Sweep relies on that direction.
Shape3D::Separation Shape3D::SeparationFrom(Vector3 capsuleA, Vector3 capsuleB, float capsuleRadius) const {
    if (kind == Kind::Capsule) {
        Vector3 mine, theirs;
        ClosestOnSegments(a, b, capsuleA, capsuleB, mine, theirs);
        Vector3 d = theirs - mine;
        float length = d.magnitude();
        // Where the core segments cross there is no direction between them, so one across this
        // capsule's axis stands in.
        Vector3 normal = length > 1e-6f ? d / length : AnyPerpendicular(b - a);
        return {length - radius - capsuleRadius, normal};
    }
    Quaternion inverse = Quaternion::Inverse(rotation);
    Vector3 p = inverse * (capsuleA - center), q = inverse * (capsuleB - center);
    if (!SegmentMeetsBox(p, q, halfExtents)) {
        Vector3 nearest = SegmentPointNearestBox(p, q, halfExtents);
        Vector3 d = nearest - ClampToBox(nearest, halfExtents);
        float length = d.magnitude();
        // A segment that barely touches the box gives a length too small to divide by and goes on
        // to the face pushes below.
        if (length > 1e-6f) return {length - capsuleRadius, rotation * (d / length)};
    }
    // The core segment reaches into the box: the shortest push along a face normal that clears it.
    float bestPush = std::numeric_limits<float>::max();
    Vector3 bestNormal = Vector3::up();
    for (int i = 0; i < 3; ++i) {
        float lo = std::min(Component(p, i), Component(q, i)), hi = std::max(Component(p, i), Component(q, i));
        float h = Component(halfExtents, i);
        // up lifts the segment's lowest point to h + radius, down lowers its highest to -(h +
        // radius). With h = 1, radius 0.5 and a segment from 0.8 to 1.4, up is 0.7 and down 2.9,
        // so this axis offers a push of 0.7.
        float up = h + capsuleRadius - lo, down = hi + h + capsuleRadius;
        if (up < bestPush) {
            bestPush = up;
            bestNormal = Axis(i);
        }
        if (down < bestPush) {
            bestPush = down;
            bestNormal = -Axis(i);
        }
    }
    return {-bestPush, rotation * bestNormal};
}

// direction must be a unit vector: the capsule formulas leave out its squared length, and the root
// t is returned as the distance.
std::optional<Shape3D::Hit> Shape3D::Raycast(Vector3 origin, Vector3 direction, float maxDistance) const {
    if (kind == Kind::Box) {
        Quaternion inverse = Quaternion::Inverse(rotation);
        Vector3 o = inverse * (origin - center), d = inverse * direction;
        float enter = -std::numeric_limits<float>::max(), leave = std::numeric_limits<float>::max();
        int enterAxis = 0;
        float enterSign = 1.0f;
        for (int i = 0; i < 3; ++i) {
            float start = Component(o, i), delta = Component(d, i), h = Component(halfExtents, i);
            if (std::fabs(delta) < 1e-12f) {
                if (start < -h || start > h) return std::nullopt;
                continue;
            }
            float t0 = (-h - start) / delta, t1 = (h - start) / delta;
            float sign = -1.0f; // entering through the -h face
            if (t0 > t1) {
                std::swap(t0, t1);
                sign = 1.0f;
            }
            // The slab entered last is the face that is hit. From (-3,-1.5,0) along (0.8,0.6,0) to
            // a cube with half extents 1, x is entered at 2.5 and y at 0.83, so the hit is at 2.5
            // with normal (-1,0,0).
            if (t0 > enter) {
                enter = t0;
                enterAxis = i;
                enterSign = sign;
            }
            leave = std::min(leave, t1);
        }
        // A negative enter means the origin is inside the box or the box lies behind it.
        if (enter > leave || enter < 0.0f || enter > maxDistance) return std::nullopt;
        return Hit{enter, rotation * (Axis(enterAxis) * enterSign)};
    }
    // Capsule: the ray against the swept sphere, solved in closed form.
    Vector3 ba = b - a, oa = origin - a;
    float baba = Vector3::Dot(ba, ba);
    float best = -1.0f;
    if (baba > 1e-12f) {
        float bard = Vector3::Dot(ba, direction), baoa = Vector3::Dot(ba, oa);
        float rdoa = Vector3::Dot(direction, oa), oaoa = Vector3::Dot(oa, oa);
        // Quadratic for the endless cylinder around the axis, scaled by baba to save a division;
        // qb is half the usual middle term, hence no 4 or 2 in the root.
        float qa = baba - bard * bard, qb = baba * rdoa - baoa * bard, qc = baba * oaoa - baoa * baoa - radius * radius * baba;
        float disc = qb * qb - qa * qc;
        // qa near zero means a ray along the axis, which can only meet the round ends.
        if (qa > 1e-12f && disc >= 0.0f) {
            float t = (-qb - std::sqrt(disc)) / qa;
            float y = baoa + t * bard;
            // y is the position along the axis times its length. Outside 0..baba the cylinder
            // point lies past an end, and the end spheres decide.
            if (y > 0.0f && y < baba) best = t;
        }
    }
    if (best < 0.0f) {
        for (Vector3 end : {a, b}) {
            Vector3 oc = origin - end;
            float hb = Vector3::Dot(direction, oc), hc = Vector3::Dot(oc, oc) - radius * radius;
            float disc = hb * hb - hc;
            if (disc < 0.0f) continue;
            float t = -hb - std::sqrt(disc);
            if (t >= 0.0f && (best < 0.0f || t < best)) best = t;
        }
    }
    if (best < 0.0f || best > maxDistance) return std::nullopt;
    // A start inside the capsule would give a negative root: those were rejected above.
    if (SeparationFrom(origin, origin, 0.0f).distance < 0.0f) return std::nullopt;
    Vector3 point = origin + direction * best, onAxis, unused;
    ClosestOnSegments(a, b, point, point, onAxis, unused);
    Vector3 normal = (point - onAxis).normalized();
    // With radius 0 the hit lies on the axis and has no outward direction, so the normal faces
    // back along the ray.
    return Hit{best, normal.sqrMagnitude() > 0.0f ? normal : -direction};
}

// Steps forward by the distance still to go over the rate at which it closes. With a surface 2
// units ahead, gap 0.08 and a head-on motion of 4 units, t becomes 1.92 / 4 = 0.48, and the next
// round finds the capsule arrived. The t returned is a fraction of motion, not a length; nullopt
// means the whole motion is free.
std::optional<Shape3D::SweepHit> Shape3D::Sweep(Vector3 capsuleA, Vector3 capsuleB, float capsuleRadius, Vector3 motion,
                                                float gap) const {
    constexpr float kTolerance = 1e-4f; // units beyond `gap` at which the capsule counts as arrived
    const float length = motion.magnitude();
    if (length < 1e-9f) return std::nullopt;
    float t = 0.0f;
    for (int i = 0; i < 32; ++i) {
        Separation s = SeparationFrom(capsuleA + motion * t, capsuleB + motion * t, capsuleRadius);
        float closing = -Vector3::Dot(s.normal, motion); // distance lost per unit of t
        float excess = s.distance - gap;
        if (excess <= kTolerance) {
            // A capsule already at the gap is stopped only by motion into the surface; otherwise
            // one resting on a floor could neither slide along it nor lift off.
            if (i == 0 && closing <= 1e-6f * length) return std::nullopt; // touching, not closing in
            return SweepHit{t, s.normal};
        }
        // The distance is convex in t, so the tangent's root never passes the true one.
        if (closing <= 1e-6f * length) return std::nullopt;
        t += excess / closing;
        // Contact would come only at or after the end of the motion.
        if (t >= 1.0f) return std::nullopt;
    }
    // The rounds ran out just before contact. Each step stops short of the surface, so the t
    // reached is reported as the hit.
    return SweepHit{t, SeparationFrom(capsuleA + motion * t, capsuleB + motion * t, capsuleRadius).normal};
}

} // namespace Engine
