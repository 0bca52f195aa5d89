// A 3D collider's shape in world space (capsule, sphere or oriented box) and the geometry between shapes.
//
// All our shapes are convex, and the distance between a convex shape and a translated convex
// shape is convex in the translation; the controller's sweep relies on that (see Sweep).
#pragma once

#include <optional>

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Bounds.h"

namespace Engine {

struct Shape3D {
    enum class Kind { Capsule, Box };

    Kind kind = Kind::Capsule;
    // Capsule: every point within `radius` of the segment a-b; a sphere when a == b.
    Vector3 a, b;
    float radius = 0.0f;
    // Box: centre, orientation and half extents along its own axes.
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;

    [[nodiscard]] static Shape3D Sphere(Vector3 center, float radius) { return Capsule(center, center, radius); }
    [[nodiscard]] static Shape3D Capsule(Vector3 a, Vector3 b, float radius);
    [[nodiscard]] static Shape3D Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);

    [[nodiscard]] Bounds bounds() const;
    // Touching counts as overlapping.
    [[nodiscard]] bool Overlaps(const Shape3D& other) const;

    struct Separation {
        float distance; // between the surfaces; negative: how deep they overlap
        Vector3 normal; // unit, from this shape towards the capsule
    };
    // How far the capsule (segment a-b, radius) is from this shape.
    [[nodiscard]] Separation SeparationFrom(Vector3 capsuleA, Vector3 capsuleB, float capsuleRadius) const;

    struct Hit {
        float distance; // along the ray
        Vector3 normal; // surface normal at the hit, facing the ray
    };
    // The first surface the ray (unit direction) meets within maxDistance; none when the origin
    // lies inside the shape.
    [[nodiscard]] std::optional<Hit> Raycast(Vector3 origin, Vector3 direction, float maxDistance) const;

    struct SweepHit {
        float fraction; // of the motion, 0..1
        Vector3 normal; // unit, from this shape towards the capsule at the stop
    };
    // Moves the capsule along `motion` and stops it where it comes within `gap` units of this
    // shape. Touching (within gap) at the start only stops a motion that closes in; one along
    // the surface or away from it passes. Conservative: the capsule never ends up closer than
    // `gap` minus float error, whatever the speed, so it cannot pass through. Newton steps on the
    // convex distance, at most 32 distance evaluations.
    [[nodiscard]] std::optional<SweepHit> Sweep(Vector3 capsuleA, Vector3 capsuleB, float capsuleRadius, Vector3 motion, float gap) const;
};

} // namespace Engine
