// Opening and caching the TrueType fonts.
#include "Engine/Rendering/FontLibrary.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <set>
#include <string>

#include "Engine/Debug/Log.h"

#ifndef SKIRMISH_FONT_DIR
#define SKIRMISH_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace Engine {

FontLibrary& FontLibrary::Shared() {
    auto lock = Lock();
    static FontLibrary library;
    return library;
}

std::unique_lock<std::recursive_mutex> FontLibrary::Lock() {
    static std::recursive_mutex mutex;
    return std::unique_lock(mutex);
}

FontLibrary::FontLibrary() {
    _ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!_ready) Debug::LogError(std::string("text cannot be drawn: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Process exit: TTF_Quit may already have run through SDL's own teardown; the fonts are
    // released with the process either way, so only close them while TTF is still up.
    if (TTF_WasInit() == 0) return;
    std::set<TTF_Font*> open; // a missing style shares the regular font's entry
    for (auto& [key, font] : _fonts)
        if (font) open.insert(font);
    for (TTF_Font* font : open) TTF_CloseFont(font);
}

std::filesystem::path FontLibrary::PathOf(FontStyle style) {
    const char* file = "DejaVuSans.ttf";
    switch (style) {
    case FontStyle::Regular: break;
    case FontStyle::Bold: file = "DejaVuSans-Bold.ttf"; break;
    case FontStyle::Italic: file = "DejaVuSans-Oblique.ttf"; break;
    case FontStyle::BoldItalic: file = "DejaVuSans-BoldOblique.ttf"; break;
    }
    return std::filesystem::path(SKIRMISH_FONT_DIR) / file;
}

_TTF_Font* FontLibrary::Get(FontStyle style, int pixelSize) {
    auto lock = Lock();
    if (!_ready) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(style, pixelSize);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(PathOf(style).c_str(), pixelSize);
    if (!font && style != FontStyle::Regular) font = Get(FontStyle::Regular, pixelSize); // styles are optional
    if (!font && !_reported[style]) {
        _reported[style] = true;
        Debug::LogError("font " + PathOf(style).string() + " cannot be opened: " + TTF_GetError());
    }
    _fonts[key] = font;
    return font;
}

} // namespace Engine
