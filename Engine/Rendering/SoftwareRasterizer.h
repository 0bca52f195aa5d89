// SoftwareRasterizer: draws assembled frames into a picture in memory with the processor alone —
// screenshots, and the window where the display has no graphics hardware.
//
// A triangle covers the pixels whose centres lie inside it, its corners taken on a 1/16-pixel
// grid; a centre on the edge shared by two triangles belongs to one of them only (the top-left
// rule), so a translucent fan is blended once per pixel. Plain-colour triangles fill their
// spans directly and blend only where alpha < 1; textured ones take the nearest texel,
// multiplied by the vertices' colour. Blending is SDL_BLENDMODE_BLEND's: rgb = src × a +
// dst × (1 - a), alpha = a + dst alpha × (1 - a). Text blocks are rendered into pictures once
// (TextRasterCache) and drawn as textured quads.
#pragma once

#include <cstddef>

#include "Engine/Rendering/TextRasterCache.h"
#include "Engine/Rendering/Texture.h"

namespace Engine {

struct Frame;

// Where a frame is drawn: RGBA pixels (Pixel's layout) row by row from the top-left.
struct RasterTarget {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;                   // pixels from the start of one row to the next, >= width
};

class SoftwareRasterizer {
public:
    // Draws every pass of `frame`; pixels that no pass clears or covers keep what they held.
    void Draw(const Frame& frame, const RasterTarget& target);

    [[nodiscard]] std::size_t cachedTextCount() const { return _texts.size(); }

private:
    TextRasterCache _texts;           // kept across frames: a text is rendered once
};

} // namespace Engine
