// TextRasterCache: the rasterised pictures of the text blocks of recent frames, so that a text
// shown frame after frame is laid out and rendered once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "Engine/Rendering/TextRasterizer.h"

namespace Engine {

struct TextBlock;

class TextRasterCache {
public:
    // Pictures unused for this many frames are released.
    static constexpr uint64_t kKeepFrames = 120;

    // The picture of `block` at `pixelsPerUnit` screen pixels per layout unit (nothing when
    // it shows nothing). Pixel sizes are whole, so nearly equal scales share one picture. Valid
    // until the next EndFrame.
    [[nodiscard]] const std::optional<RasterizedText>& Get(const TextBlock& block, float pixelsPerUnit);
    // Ends a frame: releases the pictures unused for kKeepFrames frames.
    void EndFrame();

    [[nodiscard]] std::size_t size() const { return _texts.size(); }

private:
    struct Entry {
        std::optional<RasterizedText> raster;
        uint64_t lastFrame = 0;
    };

    std::unordered_map<std::string, Entry> _texts;
    std::string _key;                 // scratch: the key is rebuilt for every text of every frame
    uint64_t _frame = 1;
};

} // namespace Engine
