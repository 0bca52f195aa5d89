// Sprite renderers.
#include "Engine/Rendering/SpriteRenderer.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/Shapes.h"

namespace Engine {

// Places the sprite's quad so that its pivot falls at (0, 0) of the plane, flipping texture
// coordinates rather than corners.
void SpriteRenderer::Draw(DrawList& list, const DrawContext& context) const {
    if (!sprite) return;
    PlaneFrame f = PlaneFrame::Of(transform(), context, billboard);
    Vector2 size = sprite->worldSize();
    Vector2 min{-sprite->pivot().x * size.x, -sprite->pivot().y * size.y};
    Vector2 max = min + size;
    Rect uv = sprite->uv();
    // Starts at the far edge with a negative extent: u 0.25, width 0.5 becomes u 0.75, width -0.5.
    if (flipX) uv = Rect(uv.xMax(), uv.y, -uv.width, uv.height);
    if (flipY) uv = Rect(uv.x, uv.yMax(), uv.width, -uv.height);
    list.AddQuad(f.At(min.x, min.y), f.At(min.x, max.y), f.At(max.x, max.y), f.At(max.x, min.y), color, sprite->texture(), uv);
}

} // namespace Engine
