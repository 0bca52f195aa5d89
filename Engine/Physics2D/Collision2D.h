// What a 2D contact callback receives: the other collider and body, the contact points, the relative velocity.
#pragma once

#include <vector>

#include "Engine/Math/Vector2.h"
#include "Engine/Physics2D/Physics2DTypes.h"

namespace Engine {

class GameObject;
class Rigidbody2D;
class Transform;

// Valid for the duration of the callback only; keep a Handle to anything needed later.
// Exit callbacks carry no contact points.
struct Collision2D {
    Collider2D* collider = nullptr;        // the other collider
    Collider2D* otherCollider = nullptr;   // this object's collider in the contact
    Rigidbody2D* rigidbody = nullptr;      // the other collider's body; null for a static collider
    Rigidbody2D* otherRigidbody = nullptr; // this collider's body; null for a static collider
    std::vector<ContactPoint2D> contacts;
    // Velocity of the other body as seen from this one (other − this), units per second; for an
    // enter, taken before the step resolved the impact.
    Vector2 relativeVelocity;

    // The other collider's object and transform.
    GameObject& gameObject() const;
    Transform& transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

} // namespace Engine
