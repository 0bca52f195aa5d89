// Shape renderers.
#include "Engine/Rendering/ShapeRenderer.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/Shapes.h"

namespace Engine {

// Places the renderer's own shape in a plane taken from its transform, then lays each piece over
// it in the plane of that piece's own transform, all into one draw list and tinted by the same
// colour. Prefetching runs ahead of this in stages, each following pointers that the stage before
// it asked for, so the stages belong in ascending order.
void ShapeRenderer::Draw(DrawList& list, const DrawContext& context) const {
    PlaneFrame f = PlaneFrame::Of(transform(), context, billboard);
    Vector2 half = size * 0.5f;
    switch (shape) {
    case ShapeKind::Box: Shapes::Box(list, f, -half, half, color); break;
    case ShapeKind::Circle: Shapes::Ellipse(list, f, {}, half, segments, color); break;
    case ShapeKind::Capsule: Shapes::Capsule(list, f, {}, size, segments, color); break;
    case ShapeKind::Line: {
        // Only x and y of the ends are used, so the line stays in the frame's plane.
        Vector3 a = f.At(lineStart.x, lineStart.y);
        Vector3 b = f.At(lineEnd.x, lineEnd.y);
        Vector3 normal = Vector3::Cross(f.axisX, f.axisY);
        // The ends are already in source space here, so the object's scale changes the line's
        // length but not its width.
        Shapes::Line(list, a, b, normal, lineWidth, color);
        break;
    }
    case ShapeKind::Drawing:
        if (drawing) drawing->Draw(list, f, color);
        break;
    }
    for (const Piece& piece : pieces) {
        const Transform* t = piece.transform.get();
        // A piece that can't be shown is passed over alone; those after it still draw.
        if (!t || !piece.drawing || !t->gameObject().activeInHierarchy()) continue;
        piece.drawing->Draw(list, PlaneFrame::Of(*t, context, billboard), color);
    }
}

void ShapeRenderer::PrefetchForDraw(int stage) const {
    switch (stage) {
    case 0: // the object and its transform (one allocation), and the pieces' list
        __builtin_prefetch(&gameObject());
        __builtin_prefetch(&transform());
        for (std::size_t offset = 0; offset < pieces.size() * sizeof(Piece); offset += 64)
            __builtin_prefetch(reinterpret_cast<const char*>(pieces.data()) + offset);
        break;
    case 1: // each piece's transform and liveness record
        for (const Piece& piece : pieces) piece.transform.Prefetch();
        break;
    default: // each piece's object, for its active flag
        // Reading the handle's target here relies on stage 1 having had time to load it.
        for (const Piece& piece : pieces)
            if (const Transform* t = piece.transform.get()) __builtin_prefetch(&t->gameObject());
        break;
    }
}

} // namespace Engine
