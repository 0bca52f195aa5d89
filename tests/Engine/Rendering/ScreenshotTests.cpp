// Screenshots: a real PNG of the screen's size, and a clear error where it cannot be written.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/OffscreenRenderer.h"
#include "Support/TempDir.h"

using namespace Engine;

namespace {

// Saves a frame with OffscreenRenderer::SavePng into a temporary folder, then reads the bytes back
// and checks the PNG header by hand; a second test checks the error text for a path whose folder
// was not created.
std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores integers highest byte first: 0, 0, 0, 123 gives 123. Indexing is unchecked, so the
// caller must ensure at + 3 lies inside b.
uint32_t BigEndian(const std::vector<uint8_t>& b, std::size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | uint32_t{b[at + 3]};
}

TEST(Screenshot, WritesAPngOfTheScreensSize) {
    TestSupport::TempDir dir;
    Runtime runtime;
    runtime.CreateObject("Camera").AddComponent<Camera>();
    struct Size {
        int width, height;
    };
    // Unequal sides in 123 x 45 would expose a swapped width and height.
    for (Size size : {Size{Graphics::kDefaultWidth, Graphics::kDefaultHeight}, Size{123, 45}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Graphics::Of(runtime).SetScreenSize(size.width, size.height);
        auto file = dir / "frame.png";
        ASSERT_EQ(OffscreenRenderer::SavePng(runtime, file), std::nullopt);
        std::vector<uint8_t> png = ReadAll(file);
        // Signature (8) plus the whole IHDR chunk (4 length, 4 type, 13 data, 4 CRC) make 33
        // bytes; stopping here keeps the reads below in range.
        ASSERT_GE(png.size(), 33u);
        const std::vector<uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
        EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
        EXPECT_EQ(BigEndian(png, 16), static_cast<uint32_t>(size.width));
        EXPECT_EQ(BigEndian(png, 20), static_cast<uint32_t>(size.height));
    }
}

TEST(Screenshot, AnUnwritablePlaceIsReportedNotCrashed) {
    TestSupport::TempDir dir;
    Runtime runtime;
    auto error = OffscreenRenderer::SavePng(runtime, dir / "missing-folder" / "frame.png");
    // Must stop on failure, since the next line dereferences the optional.
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("missing-folder"), std::string::npos) << *error;
}

} // namespace
