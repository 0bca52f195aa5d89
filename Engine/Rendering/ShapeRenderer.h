// ShapeRenderer: a box, circle (ellipse), capsule or line in its object's local XY plane (or
// facing the camera), filled with its colour.
#pragma once

#include "Engine/Rendering/Renderer.h"

namespace Engine {

enum class ShapeKind { Box, Circle, Capsule, Line };

class ShapeRenderer : public Renderer {
public:
    ShapeKind shape = ShapeKind::Box;
    // Box and capsule: width × height; circle: the two diameters. Local units, >= 0.
    Vector2 size{1, 1};
    // Line: from start to end (local units), width across (world units, > 0).
    Vector3 lineStart{-0.5f, 0, 0};
    Vector3 lineEnd{0.5f, 0, 0};
    float lineWidth = 0.05f;
    int segments = 32;               // edge segments of round shapes, 8..256
    bool billboard = false;          // face the camera instead of lying in the object's XY plane

    void Draw(DrawList& list, const DrawContext& context) const override;
};

} // namespace Engine
