// Cached text pictures.
#include "Engine/Rendering/TextRasterCache.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Engine/Rendering/DrawList.h"

namespace Engine {
namespace {

// Keeps rendered text pictures between frames in a map keyed by what shapes them. Get builds the
// key, renders on a miss and stamps the entry with the current frame. EndFrame drops entries with
// old stamps, then advances the counter, so it belongs after the frame's last use of a picture.
int Byte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void Append(std::string& key, long value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    key.append(digits, end);
    key += ',';
}

// Everything that changes the picture: the text, the pixel size and the layout and colours.
void MakeKey(std::string& key, const TextBlock& b, int pixelSize) {
    key.assign(b.text);
    key += '\x1f';
    // Lengths are rounded to steps: box widths 2.01 and 2.04 both give 16. The block colour's
    // alpha is absent because Tokenize ignores it.
    for (long v : {static_cast<long>(pixelSize), std::lround(b.box.x * 8), std::lround(b.box.y * 8), static_cast<long>(b.alignment),
                   static_cast<long>(b.wrap), static_cast<long>(b.richText), static_cast<long>(b.maxVisibleCharacters),
                   std::lround(b.lineSpacing * 100), static_cast<long>(Byte(b.color.r)), static_cast<long>(Byte(b.color.g)),
                   static_cast<long>(Byte(b.color.b)), std::lround(b.fontSize * 100)})
        Append(key, v);
    if (b.outlineWidth > 0) {
        for (long v : {std::lround(b.outlineWidth * 100), static_cast<long>(Byte(b.outlineColor.r)), static_cast<long>(Byte(b.outlineColor.g)),
                       static_cast<long>(Byte(b.outlineColor.b)), static_cast<long>(Byte(b.outlineColor.a))})
            Append(key, v);
    }
}

} // namespace

const std::optional<RasterizedText>& TextRasterCache::Get(const TextBlock& block, float pixelsPerUnit) {
    const int pixelSize = static_cast<int>(std::lround(block.fontSize * pixelsPerUnit));
    MakeKey(_key, block, pixelSize);
    auto found = _texts.find(_key);
    if (found == _texts.end()) {
        found = _texts.emplace(_key, Entry{}).first;
        // The scale is recomputed from the whole size: font size 0.5 at 45 gives 23 pixels, hence
        // 46. An empty result is stored too, so it is not retried.
        found->second.raster = TextRasterizer::Rasterize(block, static_cast<float>(pixelSize) / block.fontSize);
    }
    found->second.lastFrame = _frame;
    return found->second.raster;
}

void TextRasterCache::EndFrame() {
    // A picture last used in frame 10 outlives the end of frame 130 and goes at the end of 131.
    std::erase_if(_texts, [this](const auto& entry) { return entry.second.lastFrame + kKeepFrames < _frame; });
    ++_frame;
}

} // namespace Engine
