// Texture: an RGBA picture held in memory, made in code (the game ships no image files).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Engine/Math/Color.h"

namespace Engine {

// 8-bit RGBA pixel, straight (not premultiplied) alpha.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Pixel&) const = default;
    [[nodiscard]] static Pixel From(Color c);
};

class Texture {
public:
    // A transparent picture; width and height >= 1 (smaller sizes are raised to 1).
    Texture(std::string name, int width, int height);

    const std::string& name() const { return _name; }
    int width() const { return _width; }
    int height() const { return _height; }
    // Row-major from the top-left pixel, width × height entries.
    const std::vector<Pixel>& pixels() const { return _pixels; }
    // (0, 0) is the top-left pixel; outside the picture reads as transparent.
    [[nodiscard]] Pixel GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Pixel pixel);
    void Fill(Pixel pixel);
    // Every pixel, row-major from the top-left, to overwrite at once (a frame drawn into it);
    // raises the version as SetPixel does.
    [[nodiscard]] std::span<Pixel> WritablePixels() {
        ++_version;
        return _pixels;
    }
    // Unique per texture for the process lifetime; with version() it keys the GPU copies.
    uint64_t id() const { return _id; }
    // Raised by every change of the pixels.
    uint64_t version() const { return _version; }

    // --- Pictures made in code. Edges are anti-aliased over one pixel.
    [[nodiscard]] static std::shared_ptr<Texture> Solid(int width, int height, Color color);
    // A rectangle with corners rounded by `radius` pixels (clamped to half the shorter side).
    [[nodiscard]] static std::shared_ptr<Texture> RoundedRect(int width, int height, float radius, Color color);
    [[nodiscard]] static std::shared_ptr<Texture> Circle(int diameter, Color color);
    // A ring of `thickness` pixels inside a circle of `diameter`.
    [[nodiscard]] static std::shared_ptr<Texture> Ring(int diameter, float thickness, Color color);
    // One line of UTF-8 text (an icon glyph such as "★" or a letter) rendered with the
    // project's font at `pixelSize`, cropped to its ink; an empty picture if the font is missing.
    [[nodiscard]] static std::shared_ptr<Texture> Glyph(const std::string& utf8, int pixelSize, Color color);

private:
    std::string _name;
    int _width;
    int _height;
    std::vector<Pixel> _pixels;
    uint64_t _id;
    uint64_t _version = 1;
};

using TextureRef = std::shared_ptr<const Texture>;

} // namespace Engine
