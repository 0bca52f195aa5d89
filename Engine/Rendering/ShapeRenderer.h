// ShapeRenderer: a box, circle (ellipse), capsule, line or a prepared drawing in its object's
// local XY plane (or facing the camera), filled with its colour, and after it the pieces of
// other objects that move with it.
#pragma once

#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Rendering/ShapeDrawing.h"

namespace Engine {

enum class ShapeKind { Box, Circle, Capsule, Line, Drawing };

class ShapeRenderer : public Renderer {
public:
    // A drawing shown in another object's plane, as part of this renderer.
    struct Piece {
        Handle<Transform> transform; // not drawn while its object is inactive or destroyed
        ShapeDrawingRef drawing;
    };

    ShapeKind shape = ShapeKind::Box;
    // Box and capsule: width × height; circle: the two diameters. Local units, >= 0.
    Vector2 size{1, 1};
    // Line: from start to end (local units), width across (world units, > 0).
    Vector3 lineStart{-0.5f, 0, 0};
    Vector3 lineEnd{0.5f, 0, 0};
    float lineWidth = 0.05f;
    int segments = 32;               // edge segments of round shapes, 8..256
    bool billboard = false;          // face the camera instead of lying in the object's XY plane
    // Drawing: the picture in local units; its own colours are multiplied by `color`.
    ShapeDrawingRef drawing;
    // Drawn right after this renderer's own shape, in list order, each in its object's plane
    // (facing the camera with billboard) and tinted by `color`. They take this renderer's place
    // in the frame's order, so a figure whose parts move on objects of their own (a weapon
    // swinging in a hand, a bar over a head) never has another figure drawn between its parts.
    std::vector<Piece> pieces;

    void Draw(DrawList& list, const DrawContext& context) const override;
    void PrefetchForDraw(int stage) const override;
};

} // namespace Engine
