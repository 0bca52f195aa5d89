// Capsule collider: checks and world shape.
#include "Engine/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Debug/Log.h"

namespace Engine {

// Keeps a checked radius, height and axis, and builds the world capsule from them; the constructor
// uses the setters, so a bad argument logs an error and leaves that member's default.
CapsuleCollider::CapsuleCollider(float radius, float height, int direction) {
    SetRadius(radius);
    SetHeight(height);
    SetDirection(direction);
}

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Debug::LogError("CapsuleCollider: radius must be finite and >= 0 (got " + std::to_string(radius) + ")");
        return;
    }
    _radius = radius;
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0.0f) {
        Debug::LogError("CapsuleCollider: height must be finite and >= 0 (got " + std::to_string(height) + ")");
        return;
    }
    _height = height;
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Debug::LogError("CapsuleCollider: direction must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(axis));
        return;
    }
    _direction = axis;
}

Shape3D CapsuleCollider::ComputeShape() const {
    const Transform& t = transform();
    Vector3 s = absoluteScale();
    float along = _direction == 0 ? s.x : (_direction == 1 ? s.y : s.z);
    // The larger cross scale wins because the section stays round: on the y axis, scales x 1 and z
    // 3 give a radius factor of 3.
    float across = _direction == 0 ? std::max(s.y, s.z) : (_direction == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    float radius = _radius * across;
    // The caps take one radius at each end: height 2 and radius 0.5 leave 0.5 here, while height
    // 0.8 would give -0.1, so it becomes 0 and both ends meet in a sphere.
    float half = std::max(0.0f, _height * along * 0.5f - radius);
    Vector3 axis = t.rotation() * (_direction == 0 ? Vector3::right() : (_direction == 1 ? Vector3::up() : Vector3::forward()));
    Vector3 c = t.TransformPoint(center());
    return Shape3D::Capsule(c - axis * half, c + axis * half, radius);
}

} // namespace Engine
