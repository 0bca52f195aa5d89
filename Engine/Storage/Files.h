// Whole-file reads and writes. Writes go to a temporary file in the same folder that is then
// renamed over the target, so a failed write (no space, a crash) leaves the old file whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Files {

// Throws std::filesystem::filesystem_error when the file cannot be written; creates no folders.
void WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
void WriteAllText(const std::filesystem::path& path, std::string_view text);
// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path);
std::optional<std::string> ReadAllText(const std::filesystem::path& path);
bool Exists(const std::filesystem::path& path);
// Removes a file; a missing file is no error. False if it exists and could not be removed.
bool Delete(const std::filesystem::path& path);

} // namespace Engine::Files
