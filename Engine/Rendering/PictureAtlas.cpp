// Pictures packed into shared pages.
#include "Engine/Rendering/PictureAtlas.h"

#include <algorithm>
#include <cstring>

namespace Engine {

// Packs small pictures into large shared textures, with one atlas per thread. Add fills the last
// page in rows called shelves, left to right and then downwards, and returns the page with the
// picture's place on it; earlier pages are not tried again.
PictureAtlas& PictureAtlas::OfThisThread() {
    thread_local PictureAtlas atlas;
    return atlas;
}

std::optional<PictureAtlas::Region> PictureAtlas::Add(int width, int height, std::span<const Pixel> pixels) {
    if (width < 1 || height < 1 || width > kPageSize || height > kPageSize) return std::nullopt;
    // The exact count keeps the row copies below inside the source.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return std::nullopt;
    // The last page first; a new shelf where the row is full, a new page where the page is.
    Page* page = _pages.empty() ? nullptr : &_pages.back();
    // Were a page 100 wide, a picture of 20 at x = 90 would start a new shelf below the tallest
    // picture of this one.
    if (page && page->x + width > kPageSize) {
        page->y += page->shelf;
        page->x = page->shelf = 0;
    }
    if (!page || page->y + height > kPageSize) {
        if (_pages.size() >= kMaxPages) return std::nullopt;
        _pages.push_back({std::make_shared<Texture>("Picture atlas", kPageSize, kPageSize)});
        page = &_pages.back();
    }
    const std::span<Pixel> target = page->texture->WritablePixels();
    for (int row = 0; row < height; ++row)
        std::memcpy(&target[static_cast<std::size_t>((page->y + row) * kPageSize + page->x)],
                    &pixels[static_cast<std::size_t>(row * width)], static_cast<std::size_t>(width) * sizeof(Pixel));
    const float size = static_cast<float>(kPageSize);
    // The place is in fractions of the page, taken before x moves on.
    Region region{page->texture, Rect(static_cast<float>(page->x) / size, static_cast<float>(page->y) / size,
                                      static_cast<float>(width) / size, static_cast<float>(height) / size)};
    page->x += width;
    page->shelf = std::max(page->shelf, height);
    return region;
}

} // namespace Engine
