// The result of a 3D ray query: reads as false when nothing was hit.
#pragma once

#include "Engine/Math/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr; // null: nothing was hit
    Vector3 point;
    Vector3 normal;               // surface normal at the hit, facing the ray
    float distance = 0.0f;        // from the ray's origin

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody* rigidbody() const;
    Transform& transform() const;
};

} // namespace Engine
