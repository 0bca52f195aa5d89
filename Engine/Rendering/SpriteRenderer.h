// SpriteRenderer: draws a sprite in its object's local XY plane (or facing the camera), tinted
// by its colour; the sprite may be changed at any time.
#pragma once

#include "Engine/Rendering/Renderer.h"
#include "Engine/Rendering/Sprite.h"

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRef sprite;                // null draws nothing
    bool flipX = false;
    bool flipY = false;
    bool billboard = false;          // face the camera instead of lying in the object's XY plane

    void Draw(DrawList& list, const DrawContext& context) const override;
};

} // namespace Engine
