// TextRasterizer: lays a text block out (rich-text runs, word wrap, alignment, line spacing) and
// renders it with the project's fonts into a picture, at a given number of screen pixels per
// layout unit.
#pragma once

#include <memory>
#include <optional>

#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/Texture.h"

namespace Engine {

struct RasterizedText {
    std::shared_ptr<Texture> texture;
    // Where the picture's edges lie in the block's layout frame (see TextBlock): a runs right,
    // b runs up.
    float left = 0, right = 0, top = 0, bottom = 0;
};

class TextRasterizer {
public:
    // Nothing when there is nothing to show (no letters, a font below 1 pixel, no font).
    [[nodiscard]] static std::optional<RasterizedText> Rasterize(const TextBlock& block, float pixelsPerUnit);
};

} // namespace Engine
