// A capsule-shaped 3D collider along one of its object's axes.
#pragma once

#include "Engine/Physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
public:
    // direction: 0 = x, 1 = y, 2 = z axis of the object.
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1);

    float radius() const { return _radius; }
    // Local units before scale (by the larger scale of the two other axes), >= 0.
    void SetRadius(float radius);
    float height() const { return _height; }
    // End to end, caps included, local units before scale; a height below twice the radius
    // makes a sphere.
    void SetHeight(float height);
    int direction() const { return _direction; }
    void SetDirection(int axis);

protected:
    Shape3D ComputeShape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace Engine
