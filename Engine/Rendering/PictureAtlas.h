// PictureAtlas: pictures made while drawing (a figure drawn small), packed into a few shared
// textures, so that quads drawn from any of them continue one batch of the frame.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "Engine/Math/Rect.h"
#include "Engine/Rendering/Texture.h"

namespace Engine {

class PictureAtlas {
public:
    // Pixels across and down a page; a picture larger than a page is not held.
    static constexpr int kPageSize = 512;
    // Pages made at most; once they are full, pictures are not held (their drawings draw as
    // triangles).
    static constexpr std::size_t kMaxPages = 8;

    struct Region {
        TextureRef texture;           // the page
        Rect uv;                      // 0..1 from the page's top-left
    };

    // The atlas of the calling thread. A frame is built on one thread, so its pages are written
    // only there and are never read by another thread while they change.
    [[nodiscard]] static PictureAtlas& OfThisThread();

    // Copies a picture of width × height pixels (row-major from the top-left) onto a page, or
    // returns nothing when it does not fit a page or every page is full.
    [[nodiscard]] std::optional<Region> Add(int width, int height, std::span<const Pixel> pixels);

    [[nodiscard]] std::size_t pageCount() const { return _pages.size(); }

private:
    // Rows of pictures ("shelves") filled from the left, one under the other.
    struct Page {
        std::shared_ptr<Texture> texture;
        int x = 0, y = 0, shelf = 0;  // the free place on the current shelf, and its height
    };
    std::vector<Page> _pages;
};

} // namespace Engine
