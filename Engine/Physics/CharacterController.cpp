// The character controller: the swept, sliding, step-climbing capsule move.
#include "Engine/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics/Physics3DSystem.h"

namespace Engine {

namespace {

// Moves an upright capsule among solid colliders, sliding along what it hits and climbing low
// steps. Move checks the request, builds a Mover that collects the nearby shapes once, pushes the
// capsule out of overlaps if enabled, then runs an up, a side and a down pass over those shapes.
// The transform is written once, after the passes, and the flags and velocity are stored last.
// SimpleMove adds gravity on top of Move, and the setters keep bad values out of the settings that
// the passes use.
constexpr int kMaxSlides = 4;           // slides per pass; a corner of three walls stops the capsule
constexpr float kAboveLimit = -0.5f;    // normal.y below this: a ceiling (more than 30° facing down)

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Removes the part of v that goes into the plane with normal n.
Vector3 Clip(Vector3 v, Vector3 n) {
    // Negative means v heads against the normal. Motion along the plane or away from it comes back
    // unchanged, so a wall cannot hold the capsule.
    float into = Vector3::Dot(v, n);
    return into < 0.0f ? v - n * into : v;
}

} // namespace

// One Move: the solid colliders near the path and the three passes over them.
class CharacterController::Mover {
public:
    Mover(const CharacterController& controller, Vector3 start, Vector3 motion) {
        const CharacterControllerDef& def = controller._def;
        const Transform& t = controller.transform();
        Vector3 s = controller.absoluteScale();
        _radius = def.radius * std::max(s.x, s.z);
        // Must match ComputeShape, or the capsule that moves would differ from the one other
        // colliders meet.
        _half = std::max(0.0f, def.height * s.y * 0.5f - _radius);
        _offset = t.TransformPoint(controller.center()) - t.position();
        _skin = std::min(def.skinWidth, _radius);
        // The small margin lets a slope exactly at the limit pass despite rounding: 60 degrees
        // gives 0.5 - 0.0001 = 0.4999.
        _walkable = std::cos(def.slopeLimit * Mathf::Deg2Rad) - 1e-4f;

        // Everything the capsule could meet on this move: its bounds over the whole path.
        Bounds reach = CapsuleAt(start).bounds();
        Bounds end = CapsuleAt(start + motion).bounds();
        reach.Encapsulate(end);
        // A step lifts the capsule above both its start and its end, so the box needs that much
        // more room, plus the skin kept from surfaces.
        reach.Expand(def.stepOffset + _skin + 0.01f);
        const Transform& self = controller.transform();
        auto& system = controller.runtime().system<Physics3DSystem>();
        for (Collider* c : system.colliders()) {
            // Child colliders travel with the object, so as obstacles they would block its own
            // path.
            if (c == &controller || c->isTrigger() || c->transform().IsChildOf(self)) continue;
            if (auto* other = dynamic_cast<CharacterController*>(c); other && !other->detectCollisions()) continue;
            Shape3D shape = c->worldShape();
            if (reach.Intersects(shape.bounds())) _obstacles.push_back(shape);
        }
    }

    struct Result {
        Vector3 position;
        CollisionFlags flags = CollisionFlags::None;
        bool landed = false; // the down pass stopped on a walkable surface
    };

    // The capsule rises by the upward motion plus the step height, goes sideways, then drops by
    // the downward motion plus the step height it gained. With step 0.3 and motion.y -0.05 it
    // rises 0.3 and drops up to 0.35. It is const and starts from the given position, so Move can
    // run it twice.
    Result Run(Vector3 start, Vector3 motion, float stepHeight) const {
        Result r{start};
        float rise = std::max(motion.y, 0.0f) + stepHeight;
        if (rise > 0.0f) r.position = Slide(r, r.position, {0.0f, rise, 0.0f}, Pass::Up);
        // What a ceiling held back must not be dropped again: with step 0.3 and a rise stopped at
        // 0.1, this is 0.1. Upward motion is taken off first, because that part of the rise is
        // meant to stay.
        float stepGained = std::clamp(r.position.y - start.y - std::max(motion.y, 0.0f), 0.0f, stepHeight);
        r.position = Slide(r, r.position, {motion.x, 0.0f, motion.z}, Pass::Side);
        float drop = std::max(-motion.y, 0.0f) + stepGained;
        if (drop > 0.0f) r.position = Slide(r, r.position, {0.0f, -drop, 0.0f}, Pass::Down);
        return r;
    }

    // Pushes the capsule out of solid colliders it starts inside, deepest first, a few rounds.
    Vector3 Recover(Vector3 position) const {
        for (int round = 0; round < 4; ++round) {
            // Overlap of 0.0001 or less is ignored; if no shape beats this start value, the rounds
            // end.
            float deepest = -1e-4f;
            Vector3 push;
            for (const Shape3D& shape : _obstacles) {
                Vector3 a, b;
                Segment(position, a, b);
                Shape3D::Separation s = shape.SeparationFrom(a, b, _radius);
                if (s.distance < deepest) {
                    deepest = s.distance;
                    // The extra 0.0001 leaves a small gap: an overlap of 0.02 gives a push of
                    // 0.0201. One push can drive the capsule into another shape, hence the fresh
                    // search each round.
                    push = s.normal * (-s.distance + 1e-4f);
                }
            }
            if (deepest >= -1e-4f) break;
            position += push;
        }
        return position;
    }

private:
    enum class Pass { Up, Side, Down };

    Shape3D CapsuleAt(Vector3 position) const {
        Vector3 a, b;
        Segment(position, a, b);
        return Shape3D::Capsule(a, b, _radius);
    }
    void Segment(Vector3 position, Vector3& a, Vector3& b) const {
        Vector3 c = position + _offset;
        a = c - Vector3::up() * _half;
        b = c + Vector3::up() * _half;
    }

    // Finds the first obstacle on the path; the hit's fraction is the share of the motion done by
    // then. Empty means the whole motion is free.
    std::optional<Shape3D::SweepHit> SweepAll(Vector3 position, Vector3 motion) const {
        Vector3 a, b;
        Segment(position, a, b);
        std::optional<Shape3D::SweepHit> first;
        for (const Shape3D& shape : _obstacles) {
            auto hit = shape.Sweep(a, b, _radius, motion, _skin);
            if (!hit) continue;
            // Ties go to the surface that opposes the motion most.
            if (!first || hit->fraction < first->fraction - 1e-6f ||
                (hit->fraction <= first->fraction + 1e-6f &&
                 Vector3::Dot(hit->normal, motion) < Vector3::Dot(first->normal, motion)))
                first = hit;
        }
        return first;
    }

    // Moves to the first hit, turns the rest of the motion along the surface and tries again,
    // until the motion is used up, blocked or out of slides. Flags add up in r over all passes,
    // even for surfaces it slid past.
    Vector3 Slide(Result& r, Vector3 position, Vector3 motion, Pass pass) const {
        const Vector3 wanted = motion;
        Vector3 planes[3];
        int planeCount = 0;
        for (int slide = 0; slide < kMaxSlides; ++slide) {
            if (motion.sqrMagnitude() < 1e-12f) break;
            auto hit = SweepAll(position, motion);
            if (!hit) {
                position += motion;
                break;
            }
            position += motion * hit->fraction;
            Vector3 n = hit->normal;
            bool walkable = n.y >= _walkable;
            if (walkable) r.flags |= CollisionFlags::Below;
            else if (n.y < kAboveLimit) r.flags |= CollisionFlags::Above;
            else r.flags |= CollisionFlags::Sides;
            // Stopping here keeps the capsule from creeping down a slope it can stand on. On a
            // steeper one the down pass goes on sliding.
            if (pass == Pass::Down && walkable) {
                r.landed = true;
                break;
            }
            // Too steep to walk: going up or sideways, treat it as an upright wall so sliding
            // along it cannot lift the capsule.
            if (!walkable && n.y > 0.0f && pass != Pass::Down) {
                Vector3 flat{n.x, 0.0f, n.z};
                // With a 45 degree limit, normal (0.8, 0.6, 0) is too steep and becomes (1, 0, 0).
                // The length check avoids normalizing a vector close to zero.
                if (flat.sqrMagnitude() > 1e-8f) n = flat.normalized();
            }
            // Motion (1, 0, 0) stopped at fraction 0.25 has 0.75 left; against normal (-0.8, 0,
            // 0.6) that turns into (0.27, 0, 0.36).
            Vector3 remaining = Clip(motion * (1.0f - hit->fraction), n);
            if (planeCount < 3) planes[planeCount++] = n;
            // Into an earlier plane again: follow the crease of the last two.
            for (int i = 0; i + 1 < planeCount; ++i) {
                if (Vector3::Dot(remaining, planes[i]) >= -1e-6f) continue;
                // Three planes leave no direction free; the zero vector then ends the loop at the
                // turn-back check below.
                if (planeCount == 3) {
                    remaining = Vector3::zero();
                    break;
                }
                // The crease runs along both planes. Between two upright walls it is vertical, so
                // a sideways motion has no part along it and the capsule stops in the corner.
                Vector3 crease = Vector3::Cross(planes[i], n).normalized();
                remaining = crease * Vector3::Dot(remaining, crease);
                break;
            }
            // Compared with the motion the pass began with, not the last slide, so several small
            // turns cannot add up to a reversal.
            if (Vector3::Dot(remaining, wanted) <= 0.0f) break; // never turn back
            motion = remaining;
        }
        return position;
    }

    // World shapes taken when the Mover was built, so a Mover serves one Move and must not be kept
    // while colliders move.
    std::vector<Shape3D> _obstacles;
    float _radius = 0.0f;
    float _half = 0.0f; // half the length of the capsule's core segment
    Vector3 _offset;    // from the object's position to the capsule's centre
    float _skin = 0.0f;
    float _walkable = 0.0f; // least normal.y of a walkable surface
};

// The two switches have no range and are copied; the numbers go through their setters, so a bad
// one logs an error and keeps its default.
CharacterController::CharacterController(const CharacterControllerDef& def) {
    _def.detectCollisions = def.detectCollisions;
    _def.enableOverlapRecovery = def.enableOverlapRecovery;
    SetRadius(def.radius);
    SetHeight(def.height);
    SetSkinWidth(def.skinWidth);
    SetSlopeLimit(def.slopeLimit);
    SetStepOffset(def.stepOffset);
    SetMinMoveDistance(def.minMoveDistance);
    SetCenter(def.center);
}

// A refused call returns before anything is written, so position, velocity and flags stay as they
// were. A motion below the minimum distance is accepted but moves nothing: velocity becomes zero
// and the flags None.
CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!Finite(motion)) {
        Debug::LogError("CharacterController.Move on '" + gameObject().name() + "': the motion must be finite");
        return CollisionFlags::None;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogError("CharacterController.Move on '" + gameObject().name() + "': the controller is not active");
        return CollisionFlags::None;
    }
    Transform& t = transform();
    const Vector3 start = t.position();
    Vector3 position = start;
    CollisionFlags flags = CollisionFlags::None;
    if (motion.magnitude() >= _def.minMoveDistance) {
        Mover mover(*this, start, motion);
        if (_def.enableOverlapRecovery) position = mover.Recover(position);
        // Stepping needs ground and sideways motion; without the ground check a jumping capsule
        // could climb ledges in the air. It is read before this move's flags are stored.
        bool stepping = _def.stepOffset > 0.0f && isGrounded() && (motion.x * motion.x + motion.z * motion.z) > 1e-12f;
        Mover::Result result = mover.Run(position, motion, stepping ? _def.stepOffset : 0.0f);
        // A step counts if it ends on a walkable surface. Otherwise the move is redone from the
        // same position without the lift, and the first result, flags included, is dropped.
        if (stepping && !result.landed) result = mover.Run(position, motion, 0.0f);
        position = result.position;
        flags = result.flags;
        t.SetPosition(position);
    }
    float dt = runtime().time().deltaTime;
    // Measured from the distance really covered, overlap recovery included: 0.04 units in 0.02
    // seconds is 2 units per second, even if more was asked. Zero time gives zero instead of a
    // division by zero.
    _velocity = dt > 0.0f ? (position - start) / dt : Vector3::zero();
    _flags = flags;
    return flags;
}

// Takes a speed in units per second and ignores its y, since height comes from the fall speed kept
// between calls.
bool CharacterController::SimpleMove(Vector3 speed) {
    float dt = runtime().time().deltaTime;
    float gravity = runtime().system<Physics3DSystem>().settings().gravity.y;
    // On the ground the fall speed restarts at one frame of gravity, not zero, so the capsule
    // still presses down and can find the floor again. With gravity -10 and 0.02 seconds it is
    // -0.2, then -0.4 and -0.6 in the air.
    _fallSpeed = isGrounded() ? gravity * dt : _fallSpeed + gravity * dt;
    Move({speed.x * dt, _fallSpeed * dt, speed.z * dt});
    return isGrounded();
}

// The core segment follows the world's up axis, so tilting the object moves the capsule's centre
// but does not tilt the capsule.
Shape3D CharacterController::ComputeShape() const {
    const Transform& t = transform();
    Vector3 s = absoluteScale();
    float radius = _def.radius * std::max(s.x, s.z);
    float half = std::max(0.0f, _def.height * s.y * 0.5f - radius);
    Vector3 c = t.TransformPoint(center());
    return Shape3D::Capsule(c - Vector3::up() * half, c + Vector3::up() * half, radius);
}

namespace {
// Logs a refused value and hands the verdict back, so each setter assigns after a pass and
// otherwise keeps its old value.
bool Check(bool valid, const char* what, float value) {
    if (!valid) Debug::LogError(std::string("CharacterController: ") + what + " (got " + std::to_string(value) + "); keeping the old value");
    return valid;
}
} // namespace

void CharacterController::SetRadius(float radius) {
    if (Check(std::isfinite(radius) && radius > 0.0f, "radius must be > 0", radius)) _def.radius = radius;
}
void CharacterController::SetHeight(float height) {
    if (Check(std::isfinite(height) && height >= 0.0f, "height must be >= 0", height)) _def.height = height;
}
void CharacterController::SetSkinWidth(float width) {
    if (Check(std::isfinite(width) && width >= 0.0001f, "skin width must be >= 0.0001", width)) _def.skinWidth = width;
}
void CharacterController::SetSlopeLimit(float degrees) {
    if (Check(std::isfinite(degrees) && degrees >= 0.0f && degrees <= 90.0f, "slope limit must be 0..90 degrees", degrees))
        _def.slopeLimit = degrees;
}
void CharacterController::SetStepOffset(float offset) {
    if (Check(std::isfinite(offset) && offset >= 0.0f, "step offset must be >= 0", offset)) _def.stepOffset = offset;
}
// At 0 even a zero motion runs through Move, which still lets overlap recovery push the capsule
// out.
void CharacterController::SetMinMoveDistance(float distance) {
    if (Check(std::isfinite(distance) && distance >= 0.0f, "min move distance must be >= 0", distance))
        _def.minMoveDistance = distance;
}

} // namespace Engine
