// SdlRenderBackend: draws assembled frames through an SDL_Renderer (a window's, or the software
// renderer of an off-screen surface), keeping the uploaded textures and laid-out texts of
// recent frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "Engine/Rendering/TextRasterizer.h"
#include "Engine/Rendering/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

struct Frame;

class SdlRenderBackend {
public:
    // Cached textures and texts unused for this many frames are released.
    static constexpr uint64_t kKeepFrames = 120;

    explicit SdlRenderBackend(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~SdlRenderBackend();
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Draws every pass of the frame; the caller presents.
    void Draw(const Frame& frame);

    std::size_t cachedTextureCount() const { return _textures.size(); }
    std::size_t cachedTextCount() const { return _texts.size(); }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
        TextureRef keep;
    };
    struct CachedText {
        std::optional<RasterizedText> raster;
        uint64_t lastFrame = 0;
    };

    SDL_Texture* Upload(const TextureRef& texture);
    const std::optional<RasterizedText>& Raster(const struct TextBlock& block, float pixelsPerUnit);
    void Evict();

    SDL_Renderer* _renderer;
    std::unordered_map<uint64_t, CachedTexture> _textures;
    std::unordered_map<std::string, CachedText> _texts;
    uint64_t _frame = 0;
};

} // namespace Engine
