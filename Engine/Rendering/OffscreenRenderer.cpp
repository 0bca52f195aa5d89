// Software rendering into memory, and PNG files through SDL2_image.
#include "Engine/Rendering/OffscreenRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/FrameBuilder.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/SoftwareRasterizer.h"

namespace Engine {

// Builds the runtime's current frame and rasterises it in software into a new texture of the
// screen's size. SavePng goes through Capture, then hands those pixels to SDL2_image, reporting
// failure as text and success as an empty optional.
std::shared_ptr<Texture> OffscreenRenderer::Capture(Runtime& runtime) {
    Graphics& graphics = Graphics::Of(runtime);
    auto picture = std::make_shared<Texture>("Frame", graphics.screenWidth(), graphics.screenHeight());
    std::span<Pixel> pixels = picture->WritablePixels();
    SoftwareRasterizer rasterizer;
    rasterizer.Draw(FrameBuilder::Build(runtime), {pixels.data(), picture->width(), picture->height(), picture->width()});
    return picture;
}

std::optional<std::string> OffscreenRenderer::SavePng(Runtime& runtime, const std::filesystem::path& file) {
    std::shared_ptr<Texture> picture = Capture(runtime);
    // The surface borrows the pixels instead of copying them, so picture has to stay alive until
    // the surface is freed. The pitch is in bytes: a row 540 pixels wide takes 2160.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(picture->pixels().data()), picture->width(),
                                                              picture->height(), 32, picture->width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return std::string("cannot make a surface: ") + SDL_GetError();
    int result = IMG_SavePNG(surface, file.c_str());
    // Freed before the result is looked at, so both outcomes release it.
    SDL_FreeSurface(surface);
    if (result != 0) return "cannot write " + file.string() + ": " + IMG_GetError();
    return std::nullopt;
}

} // namespace Engine
