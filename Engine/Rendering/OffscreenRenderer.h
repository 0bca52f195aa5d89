// OffscreenRenderer: draws the current frame of a runtime with the software rasteriser into
// memory, with no display — for screenshots and tests.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Rendering/Texture.h"

namespace Engine {

class Runtime;

class OffscreenRenderer {
public:
    // The frame as a picture of the screen's size ((0, 0) is the top-left pixel); what no pass
    // covers is transparent.
    [[nodiscard]] static std::shared_ptr<Texture> Capture(Runtime& runtime);
    // Writes the frame as a PNG of the screen's size; the error message on failure.
    [[nodiscard]] static std::optional<std::string> SavePng(Runtime& runtime, const std::filesystem::path& file);
};

} // namespace Engine
