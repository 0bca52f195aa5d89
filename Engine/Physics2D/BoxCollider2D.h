// A rectangular 2D collider, centred on the offset, turning with its object.
#pragma once

#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vector2 size = Vector2::one());

    Vector2 size() const { return _size; }
    // Units before scale, both > 0.
    void SetSize(Vector2 size);

protected:
    void DescribeShape(ShapeSink& sink) const override;

private:
    Vector2 _size = Vector2::one();
};

} // namespace Engine
