// Small value types shared by the 2D physics components: body kinds, force modes, materials, contacts.
#pragma once

#include "Engine/Math/Vector2.h"

namespace Engine {

class Collider2D;

// How a 2D body moves: Dynamic bodies are moved by forces, gravity and contacts; Kinematic bodies
// only by their velocity or by game code, and push dynamic bodies without being pushed; Static
// bodies never move on their own.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: a push over the next fixed step (newtons, mass × units/s²). Impulse: an instant change
// of momentum (mass × units/s), applied to the velocity at once.
enum class ForceMode2D { Force, Impulse };

// Surface response of a collider. Box2D mixes two colliders' values: friction as the geometric
// mean, bounciness as the larger of the two.
struct PhysicsMaterial2D {
    float friction = 0.4f;   // Coulomb friction coefficient, >= 0 (0: ice, 1: rubber)
    float bounciness = 0.0f; // restitution, 0..1 (0: no bounce, 1: elastic)
};

// One point where two colliders touch, seen from the collider that receives the callback.
struct ContactPoint2D {
    Vector2 point;                       // world position of the contact
    Vector2 normal;                      // unit normal pointing from the other collider towards this one
    float separation = 0.0f;             // distance between the surfaces; negative while they overlap
    Collider2D* collider = nullptr;      // the other collider
    Collider2D* otherCollider = nullptr; // this object's collider
};

} // namespace Engine
