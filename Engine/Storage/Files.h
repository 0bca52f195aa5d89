// Whole-file reads and writes. Writes go to a temporary file in the same folder that is then
// renamed over the target, so a failed write (no space, a crash) leaves the old file whole; the
// temporary a killed write leaves behind is removed by RemoveStaleTemporaries. Reads refuse a
// file over kMaxReadBytes before reading it, and say why a file gave nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Engine::Files {

// The largest file a whole-file read takes, 256 MiB: far beyond any save, and small enough that
// a damaged or hostile file cannot exhaust memory before its contents are looked at.
inline constexpr std::uintmax_t kMaxReadBytes = std::uintmax_t{256} << 20;

// Why a whole-file read gave nothing.
enum class ReadError {
    None,
    Missing,      // no file at the path (or a folder on the way is missing)
    NotAFile,     // a folder, device, pipe or socket
    NoPermission, // the file or a folder on the way may not be read
    TooLarge,     // over the size limit; nothing was read
    Failed,       // the system refused otherwise (an I/O error)
};

template <class Buffer>
struct [[nodiscard]] ReadResult {
    Buffer data;                       // the whole file when error is None, else empty
    ReadError error = ReadError::None;
    std::string reason;                // why, in a few words for a log line ("it is a folder")

    explicit operator bool() const { return error == ReadError::None; }
};

// Throws std::filesystem::filesystem_error when the file cannot be written; creates no folders.
void WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
void WriteAllText(const std::filesystem::path& path, std::string_view text);

// The whole file, or the reason there is none. Never blocks on a pipe or device.
ReadResult<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxReadBytes);
ReadResult<std::string> ReadText(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxReadBytes);
// The whole file, or nothing when it does not exist, cannot be read or is over kMaxReadBytes.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path);
[[nodiscard]] std::optional<std::string> ReadAllText(const std::filesystem::path& path);

// True for a regular file (or a link to one).
[[nodiscard]] bool Exists(const std::filesystem::path& path);
// Removes a file; a missing file is no error. False if it exists and could not be removed.
bool Delete(const std::filesystem::path& path);

// Renames a file that cannot be used to "<name>.broken-<UTC time>" beside it (with "-2", "-3"
// ... when that name is taken), so it is kept for a person to look at and its name is free for
// a fresh file. The new path, or nothing with `error` set.
[[nodiscard]] std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::error_code& error);

// Removes, in `folder` itself (not its subfolders), the temporary files that writes killed part
// way left behind: regular files whose name is one WriteAllBytes gives its temporaries
// ("<name>.tmp-<process id>-<number>") and whose process no longer runs (or is this one, which
// has no write under way when it calls this). Returns how many it removed.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

} // namespace Engine::Files
