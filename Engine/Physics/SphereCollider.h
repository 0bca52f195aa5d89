// A sphere-shaped 3D collider; its radius scales with the largest axis of the transform's scale.
#pragma once

#include "Engine/Physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f);

    float radius() const { return _radius; }
    // Local units before scale, >= 0.
    void SetRadius(float radius);

protected:
    Shape3D ComputeShape() const override;

private:
    float _radius = 0.5f;
};

} // namespace Engine
