// Box collider: size checks and world shape.
#include "Engine/Physics/BoxCollider.h"

#include <cmath>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Debug/Log.h"

namespace Engine {

// Keeps a local box size that changes when all three numbers are finite and not negative, and
// turns it into a world box; a bad constructor size leaves the default.
BoxCollider::BoxCollider(Vector3 size) { SetSize(size); }

void BoxCollider::SetSize(Vector3 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z) || size.x < 0.0f || size.y < 0.0f ||
        size.z < 0.0f) {
        Debug::LogError("BoxCollider: size must be finite and >= 0 (got " + std::to_string(size.x) + ", " +
                        std::to_string(size.y) + ", " + std::to_string(size.z) + "); keeping the old size");
        return;
    }
    _size = size;
}

Shape3D BoxCollider::ComputeShape() const {
    const Transform& t = transform();
    // Half sizes go in: size 2 at scale 3 gives 3.
    return Shape3D::Box(t.TransformPoint(center()), t.rotation(), Vector3::Scale(_size, absoluteScale()) * 0.5f);
}

} // namespace Engine
