// The result of a 2D ray or point query: reads as false when nothing was hit.
#pragma once

#include "Engine/Math/Vector2.h"

namespace Engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr; // null: nothing was hit
    Vector2 point;                  // world position of the hit
    Vector2 normal;                 // surface normal at the hit; zero for a point query
    float distance = 0.0f;          // world units from the origin to the hit
    float fraction = 0.0f;          // distance / the query's distance (0 when that was unlimited)

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* rigidbody() const;
};

} // namespace Engine
