// Shapes: filled boxes, ellipses, capsules and thick lines as triangles in a planar frame, the
// geometry shared by the renderers, the widgets and the on-screen joystick.
#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class DrawList;
class Transform;
struct DrawContext;

// A plane in source space: the point (x, y) lies at origin + axisX * x + axisY * y.
struct PlaneFrame {
    Vector3 origin;
    Vector3 axisX = Vector3::right();
    Vector3 axisY = Vector3::up();

    [[nodiscard]] Vector3 At(float x, float y) const { return origin + axisX * x + axisY * y; }
    [[nodiscard]] Vector3 At(Vector2 p) const { return At(p.x, p.y); }

    // The object's local XY plane, or with billboard a plane through its position facing the
    // camera, scaled by the object's world scale.
    [[nodiscard]] static PlaneFrame Of(const Transform& transform, const DrawContext& context, bool billboard);
};

class Shapes {
public:
    // An axis-aligned box of the frame from min to max.
    static void Box(DrawList& list, const PlaneFrame& frame, Vector2 min, Vector2 max, Color color);
    static void Ellipse(DrawList& list, const PlaneFrame& frame, Vector2 center, Vector2 radii, int segments, Color color);
    // A stadium filling the box centre ± size / 2, rounded along its shorter side.
    static void Capsule(DrawList& list, const PlaneFrame& frame, Vector2 center, Vector2 size, int segments, Color color);
    // A band of `width` from a to b, in the plane whose normal is `normal` (source space).
    static void Line(DrawList& list, Vector3 a, Vector3 b, Vector3 normal, float width, Color color);
};

} // namespace Engine
