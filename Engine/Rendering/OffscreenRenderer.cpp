// Software rendering into surfaces, and PNG files through SDL2_image.
#include "Engine/Rendering/OffscreenRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Rendering/FrameBuilder.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/SdlRenderBackend.h"

namespace Engine {
namespace {

// A surface of the screen's size with the frame drawn into it; the caller frees it.
SDL_Surface* Render(Runtime& runtime, std::string& error) {
    Graphics& graphics = Graphics::Of(runtime);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, graphics.screenWidth(), graphics.screenHeight(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        SdlRenderBackend backend(renderer);
        backend.Draw(FrameBuilder::Build(runtime));
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    return surface;
}

} // namespace

std::shared_ptr<Texture> OffscreenRenderer::Capture(Runtime& runtime) {
    std::string error;
    SDL_Surface* surface = Render(runtime, error);
    if (!surface) {
        Debug::LogError(error);
        return nullptr;
    }
    auto picture = std::make_shared<Texture>("Frame", surface->w, surface->h);
    SDL_LockSurface(surface);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            const uint8_t* p = pixels + y * surface->pitch + x * 4;
            picture->SetPixel(x, y, Pixel{p[0], p[1], p[2], p[3]});
        }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return picture;
}

std::optional<std::string> OffscreenRenderer::SavePng(Runtime& runtime, const std::filesystem::path& file) {
    std::string error;
    SDL_Surface* surface = Render(runtime, error);
    if (!surface) return error;
    int result = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) return "cannot write " + file.string() + ": " + IMG_GetError();
    return std::nullopt;
}

} // namespace Engine
