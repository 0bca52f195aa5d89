// Pictures in memory and the shapes made in code.
#include "Engine/Rendering/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Engine/Rendering/FontLibrary.h"

namespace Engine {
namespace {

// Builds pictures in memory, either by measuring each pixel centre against a shape's edge or by
// tinting the alpha of a rendered glyph. Colours go through Pixel::From, which clamps them to
// bytes, and are stored by SetPixel or Fill, which also raise the version. The counter below hands
// each constructed texture its id; it is atomic, so constructors running on different threads draw
// different ids.
std::atomic<uint64_t> gNextTextureId{1};

// Rounded to the nearest byte without a call into the maths library (every vertex of a frame
// converts its colour); NaN reads as 0.
uint8_t ToByte(float v) { return static_cast<uint8_t>((v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f) * 255.0f + 0.5f); }

// Fills a texture from a signed distance function (negative inside, in pixels), anti-aliased
// over one pixel at the edge.
template <class Distance>
std::shared_ptr<Texture> FromDistance(std::string name, int width, int height, Color color, Distance distance) {
    auto texture = std::make_shared<Texture>(std::move(name), width, height);
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) {
            // Samples the pixel's centre, so column 0 is measured at 0.5.
            float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // A centre right on the edge (d = 0) gets half coverage; from d = -0.5 inwards it is
            // full, from 0.5 outwards none.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            Color c = color;
            c.a *= coverage;
            texture->SetPixel(x, y, Pixel::From(c));
        }
    }
    return texture;
}

} // namespace

Pixel Pixel::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Members initialise in declaration order, so the raised _width and _height are ready when _pixels
// takes its size from them.
Texture::Texture(std::string name, int width, int height)
    : _name(std::move(name)), _width(std::max(width, 1)), _height(std::max(height, 1)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height)), _id(gNextTextureId++) {}

Pixel Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
}

void Texture::SetPixel(int x, int y, Pixel pixel) {
    // A write outside the picture is dropped and leaves the version as it was.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)] = pixel;
    ++_version;
}

void Texture::Fill(Pixel pixel) {
    std::fill(_pixels.begin(), _pixels.end(), pixel);
    ++_version;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color) {
    auto texture = std::make_shared<Texture>("Solid", width, height);
    texture->Fill(Pixel::From(color));
    return texture;
}

std::shared_ptr<Texture> Texture::RoundedRect(int width, int height, float radius, Color color) {
    float w = static_cast<float>(std::max(width, 1));
    float h = static_cast<float>(std::max(height, 1));
    // A 10 x 4 rectangle asked for radius 5 gets 2; a larger one would turn the shrunk box's half
    // height negative.
    float r = std::clamp(radius, 0.0f, std::min(w, h) / 2.0f);
    return FromDistance("RoundedRect", width, height, color, [=](float x, float y) {
        // Distance to a box shrunk by r, minus r.
        float qx = std::fabs(x - w / 2.0f) - (w / 2.0f - r);
        float qy = std::fabs(y - h / 2.0f) - (h / 2.0f - r);
        // Counts only beyond the shrunk box. For 10 x 10 with r = 3, the corner pixel has qx = qy
        // = 2.5, so 3.54 - 3 = 0.54 and it stays clear.
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    });
}

std::shared_ptr<Texture> Texture::Circle(int diameter, Color color) {
    float r = static_cast<float>(std::max(diameter, 1)) / 2.0f;
    return FromDistance("Circle", diameter, diameter, color, [=](float x, float y) { return std::hypot(x - r, y - r) - r; });
}

std::shared_ptr<Texture> Texture::Ring(int diameter, float thickness, Color color) {
    float r = static_cast<float>(std::max(diameter, 1)) / 2.0f;
    // r is at least 0.5, so the clamp's bounds never cross.
    float t = std::clamp(thickness, 0.5f, r);
    return FromDistance("Ring", diameter, diameter, color, [=](float x, float y) {
        float d = std::hypot(x - r, y - r);
        // The larger distance keeps what is inside the outer circle and outside the inner one.
        // With r = 10 and t = 4, d = 8 gives -2 (ring) and d = 3 gives 3 (hole).
        return std::max(d - r, (r - t) - d);
    });
}

std::shared_ptr<Texture> Texture::Glyph(const std::string& utf8, int pixelSize, Color color) {
    // Held until return, covering both the font lookup and the rendering.
    auto lock = FontLibrary::Lock();
    TTF_Font* font = FontLibrary::Shared().Get(FontStyle::Regular, pixelSize);
    SDL_Surface* rendered = font && !utf8.empty() ? TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})
                                                  : nullptr;
    if (!rendered) return std::make_shared<Texture>("Glyph", 1, 1);
    // RGBA32 fixes the byte order in memory as R, G, B, A on every platform, which alphaAt's
    // offset 3 relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return std::make_shared<Texture>("Glyph", 1, 1);
    // Crop to the pixels with ink, so that the glyph centres on its sprite's pivot.
    int minX = rgba->w, minY = rgba->h, maxX = -1, maxY = -1;
    auto alphaAt = [rgba](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]; };
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alphaAt(x, y) > 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // No pixel had ink, as with a space, so there are no bounds to crop to.
    if (maxX < 0) {
        SDL_FreeSurface(rgba);
        return std::make_shared<Texture>("Glyph", 1, 1);
    }
    // The bounds are inclusive: columns 3 to 7 make 5 pixels.
    auto texture = std::make_shared<Texture>("Glyph " + utf8, maxX - minX + 1, maxY - minY + 1);
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            Color c = color;
            c.a *= static_cast<float>(alphaAt(x, y)) / 255.0f;
            texture->SetPixel(x - minX, y - minY, Pixel::From(c));
        }
    SDL_FreeSurface(rgba);
    return texture;
}

} // namespace Engine
