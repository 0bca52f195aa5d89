// Limb chains over bone transforms.
#include "Engine/Rendering/SkinnedRenderer.h"

#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/Shapes.h"

namespace Engine {

void SkinnedRenderer::Draw(DrawList& list, const DrawContext& context) const {
    // Limbs lie across the view, so the chain reads as a figure from any camera.
    auto widthOf = [this](std::size_t i) { return i < widths.size() ? widths[i] : width; };
    PlaneFrame facing{{}, context.viewRight, context.viewUp};
    const Transform* previous = nullptr;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Transform* bone = bones[i].get();
        if (!bone) {
            previous = nullptr;
            continue;
        }
        float w = widthOf(previous ? i - 1 : i);
        facing.origin = bone->position();
        Shapes::Ellipse(list, facing, {}, {w / 2.0f, w / 2.0f}, segments, color);
        if (previous) Shapes::Line(list, previous->position(), bone->position(), context.viewForward, w, color);
        previous = bone;
    }
}

} // namespace Engine
