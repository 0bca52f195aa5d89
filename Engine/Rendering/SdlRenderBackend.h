// SdlRenderBackend: draws assembled frames through an SDL_Renderer (a window's, or the software
// renderer of an off-screen surface), keeping the uploaded textures and laid-out texts of
// recent frames.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Engine/Rendering/SoftwareRasterizer.h"
#include "Engine/Rendering/TextRasterCache.h"
#include "Engine/Rendering/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace Engine {

struct Frame;

class SdlRenderBackend {
public:
    // Cached textures unused for this many frames are released.
    static constexpr uint64_t kKeepFrames = 120;

    // How a frame reaches the renderer.
    enum class Mode {
        // Its triangles, for the renderer to rasterise: the way for graphics hardware.
        Geometry,
        // Rasterised here (SoftwareRasterizer) into one picture that is copied over the screen:
        // where the renderer rasterises on the processor anyway (SDL's software renderer, or a
        // GL driver that is itself software), this costs a fraction of handing it the triangles.
        Software,
    };

    // Picks the mode from the renderer: Software where it rasterises on the processor.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    SdlRenderBackend(SDL_Renderer* renderer, Mode mode) : _renderer(renderer), _mode(mode) {}
    ~SdlRenderBackend();
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Draws every pass of the frame; the caller presents.
    void Draw(const Frame& frame);

    [[nodiscard]] Mode mode() const { return _mode; }
    std::size_t cachedTextureCount() const { return _textures.size(); }
    std::size_t cachedTextCount() const { return _mode == Mode::Software ? _rasterizer.cachedTextCount() : _texts.size(); }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
        TextureRef keep;
    };

    void DrawGeometry(const Frame& frame);
    void DrawSoftware(const Frame& frame);
    SDL_Texture* Upload(const TextureRef& texture);
    void Evict();

    SDL_Renderer* _renderer;
    Mode _mode;
    // Geometry: the textures uploaded to the renderer, the texts' pictures, the vertices in SDL's
    // layout (kept for their memory).
    std::unordered_map<uint64_t, CachedTexture> _textures;
    TextRasterCache _texts;
    std::vector<SDL_Vertex> _vertices;
    uint64_t _frame = 0;
    // Software: the frame's picture and its texture on the renderer, both of the frame's size.
    SoftwareRasterizer _rasterizer;
    std::vector<Pixel> _picture;
    SDL_Texture* _screen = nullptr;
    int _screenWidth = 0, _screenHeight = 0;
};

} // namespace Engine
