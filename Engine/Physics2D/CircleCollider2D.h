// A circular 2D collider; its radius scales with the larger of the transform's x and y scale.
#pragma once

#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f);

    float radius() const { return _radius; }
    // Units before scale, > 0.
    void SetRadius(float radius);

protected:
    void DescribeShape(ShapeSink& sink) const override;

private:
    float _radius = 0.5f;
};

} // namespace Engine
