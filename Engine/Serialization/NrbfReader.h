// Reads any [MS-NRBF] serialization stream into a Document, checking it against the bytes that
// are really there.
//
// What the reader guarantees, for any input:
//  1. It never reads outside the input and never crashes; a stream it cannot take gives an Error
//     of kind Malformed whose message names the byte offset and the reason.
//  2. It allocates in proportion to the input: every length, count and rank is checked against
//     the bytes left before anything is reserved, and runs of nulls stay runs.
//  3. The Document it returns is consistent: object and library ids are unique, every member
//     reference, metadata id, library id and the root id resolve, the stream starts with a
//     header (version 1.0) and ends with MessageEnd. Bytes after MessageEnd are left unread, as
//     the standard reader leaves them, and only counted (Document::trailingBytes).
//  4. Record kinds outside the object-graph subset (method calls and returns) and unknown record,
//     member or primitive kinds are refused by name or number.
//  5. Text is never decoded into something it does not say: strings keep their bytes, and a Char
//     that is not valid UTF-8 (overlong, a surrogate, beyond U+10FFFF, cut short) is U+FFFD.
// Class records nested inline inside each other count as nesting; more than kMaxNesting levels
// are refused (the standard serializer writes referenced objects flat, so real streams stay
// a few levels deep).
#pragma once

#include <cstdint>
#include <span>

#include "Engine/Serialization/NrbfDocument.h"
#include "Engine/Serialization/NrbfTypes.h"

namespace Engine::Nrbf {

inline constexpr int kMaxNesting = 200;

[[nodiscard]] Result<Document> Parse(std::span<const uint8_t> bytes);

} // namespace Engine::Nrbf
