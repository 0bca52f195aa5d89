// Drawing frames with SDL_Renderer.
#include "Engine/Rendering/SdlRenderBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Rendering/FrameBuilder.h"

namespace Engine {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

SDL_Rect Pixels(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.xMin())), y0 = static_cast<int>(std::floor(r.yMin()));
    int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::string TextKey(const TextBlock& b, int pixelSize) {
    std::string key = b.text;
    key += '\x1f';
    key += std::to_string(pixelSize) + ',' + std::to_string(std::lround(b.box.x * 8)) + ',' +
           std::to_string(std::lround(b.box.y * 8)) + ',' + std::to_string(static_cast<int>(b.alignment)) + ',' +
           std::to_string(b.wrap) + ',' + std::to_string(b.richText) + ',' + std::to_string(b.maxVisibleCharacters) + ',' +
           std::to_string(std::lround(b.lineSpacing * 100)) + ',' + std::to_string(Byte(b.color.r)) + ',' +
           std::to_string(Byte(b.color.g)) + ',' + std::to_string(Byte(b.color.b)) + ',' +
           std::to_string(std::lround(b.fontSize * 100));
    if (b.outlineWidth > 0) {
        key += ',' + std::to_string(std::lround(b.outlineWidth * 100)) + ',' + std::to_string(Byte(b.outlineColor.r)) + ',' +
               std::to_string(Byte(b.outlineColor.g)) + ',' + std::to_string(Byte(b.outlineColor.b)) + ',' +
               std::to_string(Byte(b.outlineColor.a));
    }
    return key;
}

} // namespace

SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, cached] : _textures)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
}

SDL_Texture* SdlRenderBackend::Upload(const TextureRef& texture) {
    if (!texture) return nullptr;
    CachedTexture& cached = _textures[texture->id()];
    cached.lastFrame = _frame;
    if (cached.texture && cached.version == texture->version()) return cached.texture;
    if (!cached.texture) {
        cached.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width(),
                                           texture->height());
        if (!cached.texture) return nullptr;
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(cached.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(cached.texture, nullptr, texture->pixels().data(), texture->width() * 4);
    cached.version = texture->version();
    cached.keep = texture;
    return cached.texture;
}

const std::optional<RasterizedText>& SdlRenderBackend::Raster(const TextBlock& block, float pixelsPerUnit) {
    // Pixel sizes are whole, so nearly equal scales share one layout.
    int pixelSize = static_cast<int>(std::lround(block.fontSize * pixelsPerUnit));
    CachedText& cached = _texts[TextKey(block, pixelSize)];
    if (cached.lastFrame == 0) cached.raster = TextRasterizer::Rasterize(block, static_cast<float>(pixelSize) / block.fontSize);
    cached.lastFrame = _frame;
    return cached.raster;
}

void SdlRenderBackend::Evict() {
    std::erase_if(_texts, [this](const auto& entry) { return entry.second.lastFrame + kKeepFrames < _frame; });
    std::erase_if(_textures, [this](const auto& entry) {
        if (entry.second.lastFrame + kKeepFrames >= _frame) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

void SdlRenderBackend::Draw(const Frame& frame) {
    ++_frame;
    SDL_RenderSetClipRect(_renderer, nullptr);
    std::vector<SDL_Vertex> vertices;
    for (const RenderPass& pass : frame.passes) {
        if (pass.clear) {
            SDL_Color c = ToSdl(*pass.clear);
            SDL_Rect area = Pixels(pass.viewport);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(_renderer, &area);
        }
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        const DrawList& list = pass.list;
        vertices.clear();
        for (const ScreenVertex& v : list.vertices())
            vertices.push_back({{v.x, v.y}, SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
        for (const DrawList::Item& item : list.items()) {
            if (item.clip) {
                SDL_Rect clip = Pixels(*item.clip);
                if (clip.w <= 0 || clip.h <= 0) continue;
                SDL_RenderSetClipRect(_renderer, &clip);
            } else {
                SDL_RenderSetClipRect(_renderer, nullptr);
            }
            if (item.kind == DrawList::Item::Kind::Triangles) {
                SDL_Texture* texture = Upload(item.texture);
                if (item.texture && !texture) continue;
                SDL_RenderGeometry(_renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                                   list.indices().data() + item.first, static_cast<int>(item.count));
                continue;
            }
            const TextBlock& block = list.texts()[item.first];
            float pixelsPerUnit = std::hypot(block.axisYx, block.axisYy);
            if (block.fontSize * pixelsPerUnit < 2.0f) continue; // too small to read
            const std::optional<RasterizedText>& raster = Raster(block, pixelsPerUnit);
            if (!raster) continue;
            SDL_Texture* texture = Upload(raster->texture);
            if (!texture) continue;
            auto at = [&block](float a, float b) {
                return SDL_FPoint{block.originX + block.axisXx * a + block.axisYx * b, block.originY + block.axisXy * a + block.axisYy * b};
            };
            SDL_Color tint = ToSdl(Color(1, 1, 1, block.color.a));
            const SDL_Vertex quad[4] = {
                {at(raster->left, raster->top), tint, {0, 0}},
                {at(raster->right, raster->top), tint, {1, 0}},
                {at(raster->right, raster->bottom), tint, {1, 1}},
                {at(raster->left, raster->bottom), tint, {0, 1}},
            };
            static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(_renderer, texture, quad, 4, kQuad, 6);
        }
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    Evict();
}

} // namespace Engine
