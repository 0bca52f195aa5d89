// Sprites over textures.
#include "Engine/Rendering/Sprite.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Engine {

// Pairs a texture with a region, pivot, scale and border. The constructor turns an empty region
// into the whole texture and replaces an unusable scale, so worldSize can divide by it. The static
// makers end in this constructor, directly or through Make, and hand out shared, immutable
// sprites.
Sprite::Sprite(TextureRef texture, SpriteDef def) : _texture(std::move(texture)), _def(std::move(def)) {
    assert(_texture && "a sprite needs a texture");
    if (_def.rect.width <= 0 || _def.rect.height <= 0)
        _def.rect = Rect(0, 0, static_cast<float>(_texture->width()), static_cast<float>(_texture->height()));
    // Written as a negated comparison so that NaN is replaced as well, which a test for <= 0 would
    // let through.
    if (!(_def.pixelsPerUnit > 0)) _def.pixelsPerUnit = 100.0f;
}

Rect Sprite::uv() const {
    float w = static_cast<float>(_texture->width());
    float h = static_cast<float>(_texture->height());
    return Rect(_def.rect.x / w, _def.rect.y / h, _def.rect.width / w, _def.rect.height / h);
}

std::shared_ptr<const Sprite> Sprite::Make(TextureRef texture, std::string name, float pixelsPerUnit) {
    SpriteDef def;
    def.name = std::move(name);
    def.pixelsPerUnit = pixelsPerUnit;
    return std::make_shared<const Sprite>(std::move(texture), std::move(def));
}

std::shared_ptr<const Sprite> Sprite::RoundedRect(int width, int height, float radius, Color color, float pixelsPerUnit) {
    // Rounded up to whole pixels: on 40 × 20, radius 7.5 gives a border of 8, and radius 50 is
    // clamped to 10.
    float b = std::ceil(std::clamp(radius, 0.0f, static_cast<float>(std::min(width, height)) / 2.0f));
    SpriteDef def;
    def.name = "RoundedRect";
    def.pixelsPerUnit = pixelsPerUnit;
    def.border = Rect(b, b, b, b);
    return std::make_shared<const Sprite>(Texture::RoundedRect(width, height, radius, color), std::move(def));
}

std::shared_ptr<const Sprite> Sprite::Circle(int diameter, Color color, float pixelsPerUnit) {
    return Make(Texture::Circle(diameter, color), "Circle", pixelsPerUnit);
}

std::shared_ptr<const Sprite> Sprite::Glyph(const std::string& utf8, int pixelSize, Color color, float pixelsPerUnit) {
    return Make(Texture::Glyph(utf8, pixelSize, color), "Glyph " + utf8, pixelsPerUnit);
}

} // namespace Engine
