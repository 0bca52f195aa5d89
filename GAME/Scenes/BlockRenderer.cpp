// Boxes as seen faces.
#include "GAME/Scenes/BlockRenderer.h"

#include <algorithm>
#include <array>

#include "Engine/Core/Transform.h"
#include "Engine/Rendering/DrawList.h"

namespace GAME::Scenes {

using namespace Engine;

// Turns the box into up to five polygons: it transforms the eight corners, then tests and shades
// the four sides and the top. The underside is left out. Faces of a box that look towards the eye
// do not overlap, so their order is free.
void BlockRenderer::Draw(DrawList& list, const DrawContext& context) const {
    const Transform& t = transform();
    const Vector3 h{size.x * 0.5f, size.y, size.z * 0.5f};
    auto at = [&](float x, float y, float z) { return t.TransformPoint({x, y, z}); };
    // Corners: bottom b0..b3 and top t0..t3, anticlockwise from (-x, -z) seen from above.
    const std::array<Vector3, 4> bottom = {at(-h.x, 0, -h.z), at(h.x, 0, -h.z), at(h.x, 0, h.z), at(-h.x, 0, h.z)};
    const std::array<Vector3, 4> top = {at(-h.x, h.y, -h.z), at(h.x, h.y, -h.z), at(h.x, h.y, h.z), at(-h.x, h.y, h.z)};
    // Without a camera the eye is straight above, so an upright box shows just its top.
    const Vector3 eye = context.camera ? context.camera->position : t.position() + Vector3{0, 100, 0};
    const Vector3 light = Vector3{0.35f, 1.0f, -0.5f}.normalized();
    auto face = [&](std::array<Vector3, 4> quad, Color shade) {
        const Vector3 centre = (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f;
        Vector3 normal = Vector3::Cross(quad[1] - quad[0], quad[3] - quad[0]).normalized();
        // Compares with the direction from the box's middle to the face, so the corners' winding
        // does not matter.
        if (Vector3::Dot(normal, centre - t.position() - Vector3{0, h.y * 0.5f, 0}) < 0.0f) normal = -normal;
        if (Vector3::Dot(normal, eye - centre) <= 0.0f) return; // faces away
        // Brightness runs from 0.55, turned from the light, to 1; an upright box's top gets about
        // 0.93.
        const float lit = 0.55f + 0.45f * std::max(0.0f, Vector3::Dot(normal, light));
        Color c = Color{color.r * shade.r * lit, color.g * shade.g * lit, color.b * shade.b * lit, color.a};
        list.AddPolygon(quad, c);
    };
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        face({bottom[i], bottom[j], top[j], top[i]}, sideShade);
    }
    face(top, Color::white());
}

} // namespace GAME::Scenes
