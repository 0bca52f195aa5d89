// The 2D world's queries: rays, points and camera rays against the colliders.
#include "Engine/Physics2D/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Math/Ray.h"
#include "Engine/Physics2D/Box2DInterop.h"
#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

using namespace Box2DInterop;

// The filter shared by the point, ray and camera-ray queries: a candidate shape is traced to its
// collider, must pass here, then competes on depth or distance, with the lower instanceId winning
// ties so that visiting order does not matter. The public queries sync first; Accepts and
// FirstContaining rely on that and do not sync themselves. The fixture test precedes the use of
// _body, so a collider without shapes is refused before its body is read. A collider on layer 3
// needs bit value 8 in the mask.
bool Physics2DWorld::Accepts(const Collider2D& c, int layerMask) const {
    if (c._fixtures.empty() || !c._body->IsEnabled()) return false;
    if (c._isTrigger && !_settings.queriesHitTriggers) return false;
    return (layerMask & (1 << c.gameObject().layer())) != 0;
}

Collider2D* Physics2DWorld::FirstContaining(Vector2 point, int layerMask) {
    struct Finder final : b2QueryCallback {
        const Physics2DWorld* world;
        b2Vec2 point;
        int mask;
        Collider2D* best = nullptr;
        float bestZ = 0.0f;
        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* c = ColliderOf(fixture);
            // Box2D finds candidates by bounding box, so TestPoint makes the exact check.
            if (!c || !world->Accepts(*c, mask) || !fixture->TestPoint(point)) return true;
            float z = c->transform().position().z;
            if (!best || z < bestZ || (z == bestZ && c->instanceId() < best->instanceId())) {
                best = c;
                bestZ = z;
            }
            // True keeps the query going: candidates arrive in no depth order, so stopping early
            // could miss a lower z.
            return true;
        }
    } finder;
    finder.world = this;
    finder.point = ToB2(point);
    finder.mask = layerMask;
    b2AABB box;
    box.lowerBound = finder.point - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = finder.point + b2Vec2(b2_linearSlop, b2_linearSlop);
    _world->QueryAABB(&finder, box);
    return finder.best;
}

Collider2D* Physics2DWorld::OverlapPoint(Vector2 point, int layerMask) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
    Sync();
    return FirstContaining(point, layerMask);
}

RaycastHit2D Physics2DWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D hit;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y) || std::isnan(distance))
        return hit;
    Sync();
    Vector2 d = direction.normalized();
    if (d.sqrMagnitude() == 0.0f || distance <= 0.0f) {
        // The ray has no length here, so normal, distance and fraction keep their defaults. The
        // point is set even when no collider is found.
        hit.collider = FirstContaining(origin, layerMask);
        hit.point = origin;
        return hit;
    }
    // Box2D's ray cast does not report a shape that contains the start of the ray, so this case
    // needs its own point test.
    if (_settings.queriesStartInColliders) {
        if (Collider2D* inside = FirstContaining(origin, layerMask)) {
            hit.collider = inside;
            hit.point = origin;
            hit.normal = -d;
            return hit;
        }
    }
    // Box2D casts segments: an unlimited ray ends just past the farthest shape.
    float length = distance;
    if (!std::isfinite(length)) {
        // dx + dy is never less than the straight distance to a box's farthest corner. From (0,
        // 0), a box from (3, -1) to (5, 1) gives 5 + 1 + 1 = 7, while that corner is about 5.1
        // away.
        length = 1.0f;
        for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->IsEnabled() ? b->GetFixtureList() : nullptr; f; f = f->GetNext()) {
                const b2AABB& box = f->GetAABB(0);
                float dx = std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
                float dy = std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
                length = std::max(length, dx + dy + 1.0f);
            }
    }
    struct Closest final : b2RayCastCallback {
        const Physics2DWorld* world;
        int mask;
        Collider2D* collider = nullptr;
        b2Vec2 point, normal;
        float fraction = 1.0f;
        // Returning f cuts the ray at this hit, so later reports can only be as near or nearer;
        // that is why the last one accepted is the closest.
        float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n, float f) override {
            Collider2D* c = ColliderOf(fixture);
            if (!c || !world->Accepts(*c, mask)) return -1.0f; // skip, keep going
            // Equal fractions: the older collider wins, so results do not depend on tree order.
            if (collider && f == fraction && c->instanceId() > collider->instanceId()) return f;
            collider = c;
            point = p;
            normal = n;
            fraction = f;
            return f;
        }
    } closest;
    closest.world = this;
    closest.mask = layerMask;
    _world->RayCast(&closest, ToB2(origin), ToB2(origin + d * length));
    if (!closest.collider) return hit;
    hit.collider = closest.collider;
    hit.point = FromB2(closest.point);
    hit.normal = FromB2(closest.normal);
    hit.distance = closest.fraction * length;
    // The cast's own fraction is relative to length, which is made up for an unlimited ray; such a
    // ray reports 0.
    hit.fraction = std::isfinite(distance) ? hit.distance / distance : 0.0f;
    return hit;
}

RaycastHit2D Physics2DWorld::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    RaycastHit2D hit;
    const Vector3 o = ray.origin, d = ray.direction;
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z) || !std::isfinite(d.x) ||
        !std::isfinite(d.y) || !std::isfinite(d.z) || std::isnan(distance))
        return hit;
    // Keeps a near-zero d.z out of the division that finds the plane crossing below.
    if (std::fabs(d.z) < 1e-6f) {
        Vector2 planar{d.x, d.y};
        // With planar (3, 4) the scale is 5: a distance of 2 along the ray is cast as 10 units,
        // and a hit 5 units away comes back as distance 1, fraction 0.5.
        float scale = planar.magnitude();
        // Distances along the ray become distances along its x-y part.
        RaycastHit2D flat = Raycast({o.x, o.y}, planar, scale > 0.0f ? distance * scale : 0.0f, layerMask);
        if (flat && scale > 0.0f) {
            flat.distance /= scale;
            flat.fraction = std::isfinite(distance) ? flat.distance / distance : 0.0f;
        }
        return flat;
    }
    Sync();
    float bestT = 0.0f;
    for (Collider2D* c : _colliders) {
        if (!Accepts(*c, layerMask)) continue;
        // The ray parameter at the collider's plane: from o.z = -10 with d.z = 0.5, the plane z =
        // 0 is crossed at t = 20. Negative values lie behind the origin.
        float t = (c->transform().position().z - o.z) / d.z;
        if (t < 0.0f || t > distance) continue;
        // Colliders that cannot beat the best hit are dropped before the costlier shape tests.
        if (hit.collider && (t > bestT || (t == bestT && c->instanceId() > hit.collider->instanceId()))) continue;
        b2Vec2 p{o.x + d.x * t, o.y + d.y * t};
        bool inside = false;
        for (b2Fixture* f : c->_fixtures) inside = inside || f->TestPoint(p);
        if (!inside) continue;
        hit.collider = c;
        hit.point = FromB2(p);
        bestT = t;
    }
    if (hit.collider) {
        hit.distance = bestT;
        hit.fraction = std::isfinite(distance) ? bestT / distance : 0.0f;
    }
    return hit;
}

} // namespace Engine
