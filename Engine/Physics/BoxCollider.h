// A box-shaped 3D collider, turned with its object and scaled on each axis.
#pragma once

#include "Engine/Physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vector3 size = Vector3::one());

    Vector3 size() const { return _size; }
    // Local units before scale, each >= 0.
    void SetSize(Vector3 size);

protected:
    Shape3D ComputeShape() const override;

private:
    Vector3 _size = Vector3::one();
};

} // namespace Engine
