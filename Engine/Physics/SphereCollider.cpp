// Sphere collider: radius checks and world shape.
#include "Engine/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Debug/Log.h"

namespace Engine {

// Holds a finite, non-negative local radius and turns it into a world-space sphere on request. The
// constructor uses the checked setter, so a rejected argument leaves the default 0.5.
SphereCollider::SphereCollider(float radius) { SetRadius(radius); }

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Debug::LogError("SphereCollider: radius must be finite and >= 0 (got " + std::to_string(radius) + "); keeping " +
                        std::to_string(_radius));
        return;
    }
    _radius = radius;
}

Shape3D SphereCollider::ComputeShape() const {
    Vector3 s = absoluteScale();
    // Radius 0.5 under scale (1, 3, 2) gives 1.5.
    return Shape3D::Sphere(transform().TransformPoint(center()), _radius * std::max({s.x, s.y, s.z}));
}

} // namespace Engine
