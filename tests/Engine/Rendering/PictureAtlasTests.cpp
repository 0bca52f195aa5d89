// The picture atlas: pictures placed apart on shared pages, and refused when they cannot fit.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Rendering/PictureAtlas.h"

namespace {

using namespace Engine;

TEST(PictureAtlas, PlacesPicturesApartOnSharedPagesAndRefusesWhatCannotFit) {
    PictureAtlas atlas;
    const int size = PictureAtlas::kPageSize;
    // Pictures of three rows wide enough that a few fill a shelf and shelves fill a page.
    const int w = size / 3 + 1, h = size / 4;
    std::vector<PictureAtlas::Region> regions;
    for (int i = 0; i < 9; ++i) {
        std::vector<Pixel> pixels(static_cast<std::size_t>(w * h), Pixel{static_cast<uint8_t>(i + 1), 0, 0, 255});
        std::optional<PictureAtlas::Region> region = atlas.Add(w, h, pixels);
        ASSERT_TRUE(region) << i;
        regions.push_back(*region);
    }
    EXPECT_EQ(atlas.pageCount(), 2u) << "two to a shelf, four shelves a page";
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const PictureAtlas::Region& r = regions[i];
        // Each region's corners hold its own picture: nothing later wrote over it.
        const int x0 = static_cast<int>(r.uv.xMin() * static_cast<float>(size) + 0.5f);
        const int y0 = static_cast<int>(r.uv.yMin() * static_cast<float>(size) + 0.5f);
        EXPECT_EQ(r.texture->GetPixel(x0, y0).r, static_cast<int>(i) + 1) << i;
        EXPECT_EQ(r.texture->GetPixel(x0 + w - 1, y0 + h - 1).r, static_cast<int>(i) + 1) << i;
        EXPECT_EQ(r.texture, regions[i < 8 ? 0 : 8].texture) << "the first page is shared until full";
    }
    const std::vector<Pixel> large(static_cast<std::size_t>((size + 1) * 2));
    EXPECT_FALSE(atlas.Add(size + 1, 2, large)) << "wider than a page";
    EXPECT_FALSE(atlas.Add(2, 2, large)) << "pixels that do not match the size";
    const std::vector<Pixel> page(static_cast<std::size_t>(size * size));
    while (atlas.pageCount() < PictureAtlas::kMaxPages) ASSERT_TRUE(atlas.Add(size, size, page));
    EXPECT_FALSE(atlas.Add(1, 1, std::vector<Pixel>(1))) << "every page full";
}

} // namespace
