// Drawing frames with SDL_Renderer.
#include "Engine/Rendering/SdlRenderBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "Engine/Rendering/FrameBuilder.h"

namespace Engine {
namespace {

// Puts an assembled frame on an SDL renderer in one of two ways, fixed when the backend is made.
// In Software mode the rasterizer draws the frame into _picture, which is uploaded to one
// streaming texture and copied over the screen. In Geometry mode the passes run in order, each
// clearing its viewport if asked and then handing SDL its triangles, and its texts as textured
// quads. Upload keeps SDL textures by texture id and stamps them with _frame, and Evict, run last,
// drops those long unused.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Rounds outward so that no partly covered pixel is lost: 10.2 to 20.5 becomes 10 to 21, a width
// of 11. An inverted rect gets size 0.
SDL_Rect Pixels(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.xMin())), y0 = static_cast<int>(std::floor(r.yMin()));
    int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Whether the renderer rasterises on the processor: SDL's software renderer, or a GL renderer on
// a software GL driver (a virtual display's).
bool RasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    // The prefix test covers SDL's "opengl" and its GL ES names alike. Without a current context
    // the driver's name cannot be asked for, so the answer is false and Geometry is picked.
    if (std::string_view(info.name).rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01; // GL_RENDERER
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string_view driver(reinterpret_cast<const char*>(name));
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (driver.find(software) != std::string_view::npos) return true;
    return false;
}

} // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer)
    : SdlRenderBackend(renderer, RasterisesInSoftware(renderer) ? Mode::Software : Mode::Geometry) {}

// Has to run while the renderer still exists, since SDL frees a renderer's textures together with
// it. The renderer itself is not destroyed here.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, cached] : _textures)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    if (_screen) SDL_DestroyTexture(_screen);
}

void SdlRenderBackend::Draw(const Frame& frame) {
    if (_mode == Mode::Software) DrawSoftware(frame);
    else DrawGeometry(frame);
}

void SdlRenderBackend::DrawSoftware(const Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0) return;
    if (!_screen || _screenWidth != frame.width || _screenHeight != frame.height) {
        if (_screen) SDL_DestroyTexture(_screen);
        _screen = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
        // _screen is null after a failure, so the next frame tries again.
        if (!_screen) return;
        // The picture replaces what is on the screen, whatever its alpha.
        SDL_SetTextureBlendMode(_screen, SDL_BLENDMODE_NONE);
        _screenWidth = frame.width;
        _screenHeight = frame.height;
        _picture.assign(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height), Pixel{0, 0, 0, 255});
    }
    _rasterizer.Draw(frame, {_picture.data(), frame.width, frame.height, frame.width});
    SDL_UpdateTexture(_screen, nullptr, _picture.data(), frame.width * static_cast<int>(sizeof(Pixel)));
    // A clip left set on the renderer would cut the copy.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_RenderCopy(_renderer, _screen, nullptr, nullptr);
}

SDL_Texture* SdlRenderBackend::Upload(const TextureRef& texture) {
    if (!texture) return nullptr;
    // Makes an empty entry for a new id. If creation then fails, the entry stays with a null
    // texture and a later call retries.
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

void SdlRenderBackend::Evict() {
    _texts.EndFrame();
    std::erase_if(_textures, [this](const auto& entry) {
        // A sum, because a difference of these unsigned numbers would wrap in the first frames.
        // With kKeepFrames at 120, a texture last used in frame 10 goes in frame 131.
        if (entry.second.lastFrame + kKeepFrames >= _frame) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

void SdlRenderBackend::DrawGeometry(const Frame& frame) {
    // Counted before any upload, so that what this frame uses carries its number when Evict runs.
    ++_frame;
    SDL_RenderSetClipRect(_renderer, nullptr);
    for (const RenderPass& pass : frame.passes) {
        if (pass.clear) {
            SDL_Color c = ToSdl(*pass.clear);
            SDL_Rect area = Pixels(pass.viewport);
            // The clear colour replaces the pixels, alpha included, rather than blending over
            // them.
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(_renderer, &area);
        }
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        const DrawList& list = pass.list;
        _vertices.resize(list.vertices().size());
        static_assert(sizeof(ScreenVertex) == sizeof(SDL_Vertex) && offsetof(ScreenVertex, color) == offsetof(SDL_Vertex, color) &&
                          offsetof(ScreenVertex, u) == offsetof(SDL_Vertex, tex_coord),
                      "screen vertices are laid out as SDL's");
        std::memcpy(_vertices.data(), list.vertices().data(), list.vertices().size() * sizeof(SDL_Vertex));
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
                // An item without a texture is drawn in its vertex colours alone; one whose upload
                // failed is skipped rather than drawn as a bare block.
                if (item.texture && !texture) continue;
                // The indices count from the start of the pass's list, so the whole vertex array
                // is given for each item.
                SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                                   list.indices().data() + item.first, static_cast<int>(item.count));
                continue;
            }
            const TextBlock& block = list.texts()[item.first];
            // Length in pixels of one layout unit along the text's y axis: (0, 0.1) gives 0.1, so
            // a font size of 12 comes to 1.2 pixels and is skipped below.
            float pixelsPerUnit = std::hypot(block.axisYx, block.axisYy);
            if (block.fontSize * pixelsPerUnit < 2.0f) continue; // too small to read
            const std::optional<RasterizedText>& raster = _texts.Get(block, pixelsPerUnit);
            if (!raster) continue;
            SDL_Texture* texture = Upload(raster->texture);
            if (!texture) continue;
            auto at = [&block](float a, float b) {
                return SDL_FPoint{block.originX + block.axisXx * a + block.axisYx * b, block.originY + block.axisXy * a + block.axisYy * b};
            };
            // White, so that the picture keeps its own colours; only the block's alpha fades it.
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
        // The next pass's clear is a fill, and a clip left over from the last item would cut it.
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    Evict();
}

} // namespace Engine
