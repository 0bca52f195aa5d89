// FontLibrary: the project's TrueType fonts (DejaVu Sans) opened through SDL2_ttf, per style
// and pixel size.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

struct _TTF_Font;

namespace Engine {

enum class FontStyle { Regular, Bold, Italic, BoldItalic };

class FontLibrary {
public:
    // Fonts are read-only files, so one library serves the whole process.
    static FontLibrary& Shared();
    // SDL2_ttf and its fonts are not safe to use from two threads at once, and runtimes on
    // several threads build glyphs: hold this while opening a font or drawing with one.
    [[nodiscard]] static std::unique_lock<std::recursive_mutex> Lock();

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    // The font at `pixelSize` (clamped to 1..512), or null when the file cannot be opened
    // (logged once per file).
    _TTF_Font* Get(FontStyle style, int pixelSize);
    [[nodiscard]] static std::filesystem::path PathOf(FontStyle style);

private:
    FontLibrary();
    std::map<std::pair<FontStyle, int>, _TTF_Font*> _fonts;
    std::map<FontStyle, bool> _reported;
    bool _ready = false;
};

} // namespace Engine
