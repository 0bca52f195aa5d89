// What a 3D contact callback receives: the other collider and body, the contact points, the relative velocity.
#pragma once

#include <vector>

#include "Engine/Math/Vector3.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;          // unit, from the other collider towards this one
    float separation = 0.0f; // negative while overlapping
};

// Valid for the duration of the callback only. Without 3D dynamics the engine itself raises no
// collision callbacks; the type serves game code and tests that call the hooks.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // its body, or null
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;       // other − this, units per second

    GameObject& gameObject() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

} // namespace Engine
