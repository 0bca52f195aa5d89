// Sprite: a named region of a texture with a pivot, a size in world units and 9-slice borders;
// shared by images, sprite renderers and the cursor.
#pragma once

#include <memory>
#include <string>

#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Texture.h"

namespace Engine {

struct SpriteDef {
    std::string name;
    Rect rect;                       // region of the texture in pixels from its top-left; empty: all of it
    Vector2 pivot{0.5f, 0.5f};       // 0..1 of the region, from its bottom-left
    float pixelsPerUnit = 100.0f;    // texture pixels per world unit, > 0
    // Unstretched edges for sliced images, in pixels: left, bottom, right, top (x, y, width, height).
    Rect border;
};

class Sprite {
public:
    Sprite(TextureRef texture, SpriteDef def = {});

    const std::string& name() const { return _def.name; }
    const TextureRef& texture() const { return _texture; }
    const Rect& rect() const { return _def.rect; }
    [[nodiscard]] Vector2 pivot() const { return _def.pivot; }
    float pixelsPerUnit() const { return _def.pixelsPerUnit; }
    const Rect& border() const { return _def.border; }
    // Size in world units: the region's pixels over pixelsPerUnit.
    [[nodiscard]] Vector2 worldSize() const { return _def.rect.size() / _def.pixelsPerUnit; }
    // The region as texture coordinates 0..1 from the texture's top-left: (u0, v0, u1 - u0, v1 - v0).
    [[nodiscard]] Rect uv() const;

    // --- Sprites over the pictures of Texture, with a 9-slice border where the shape has one.
    [[nodiscard]] static std::shared_ptr<const Sprite> Make(TextureRef texture, std::string name, float pixelsPerUnit = 100.0f);
    [[nodiscard]] static std::shared_ptr<const Sprite> RoundedRect(int width, int height, float radius, Color color = Color::white(),
                                                     float pixelsPerUnit = 100.0f);
    [[nodiscard]] static std::shared_ptr<const Sprite> Circle(int diameter, Color color = Color::white(), float pixelsPerUnit = 100.0f);
    static std::shared_ptr<const Sprite> Glyph(const std::string& utf8, int pixelSize, Color color = Color::white(),
                                               float pixelsPerUnit = 100.0f);

private:
    TextureRef _texture;
    SpriteDef _def;
};

using SpriteRef = std::shared_ptr<const Sprite>;

} // namespace Engine
