// Renders any valid [MS-NRBF] stream as JSON, for looking into save files.
//
// The JSON is an object with "root" (the root object) and, when needed, "objects" (the objects
// not shown inside the root: those nested deeper than kDumpInlineDepth, and any the root does
// not reach) and "trailingBytes" (how many bytes follow the MessageEnd record, when any do;
// readers ignore them). A class instance is {"id", "class", "library", "members": {name: value}}, an array
// {"id", "array": item type, "items": [...]} (with "lengths" and "lowerBounds" when it has more
// than one dimension or bounds other than 0; items in row-major order); strings are JSON strings,
// numbers JSON numbers (Single and Double NaN and infinities as the strings "NaN", "Infinity",
// "-Infinity"), Char and Decimal strings, DateTime {"ticks", "kind"}, TimeSpan its ticks. An
// object shown once more, or reached again through a cycle, is {"ref": id}.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

#include "Engine/Serialization/NrbfTypes.h"

namespace Engine::Nrbf {

inline constexpr int kDumpInlineDepth = 64;

// The JSON text (indented by two spaces), or why the stream is not valid.
[[nodiscard]] Result<std::string> DumpJson(std::span<const uint8_t> bytes);

// The save-dump command: prints `file` as JSON to `out` and returns 0, or prints one line
// naming the file and the reason to `err` and returns 1: that it cannot be read and why (missing,
// a folder, no permission, over Files::kMaxReadBytes, which is refused unread), or where and why
// its stream is not valid.
[[nodiscard]] int DumpFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

} // namespace Engine::Nrbf
