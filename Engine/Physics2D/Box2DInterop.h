// The small conversions between our types and Box2D's that the 2D world's sources share; included by them only.
#pragma once

#include <box2d/box2d.h>

#include <cmath>

#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class Collider2D;
}

namespace Engine::Box2DInterop {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// The collider a fixture was built for (its user data).
inline Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Rotation about z of a transform's rotation, radians in (-pi, pi].
inline float AngleOf(Quaternion rotation) {
    Vector3 right = rotation * Vector3::right();
    return std::atan2(right.y, right.x);
}

inline Vector2 Rotate(Vector2 v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

inline float WrapAngle(float angle) { return std::remainder(angle, 2.0f * Mathf::PI); }

} // namespace Engine::Box2DInterop
