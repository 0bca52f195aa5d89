// Reads an array of records straight from its stream into the records, without a Document, for
// the layouts that the writer here and the standard serializer produce: the fast path of loading.
//
// It is a shortcut beside Parse and the Document decoder, never a second opinion: it takes a
// stream only where they would take it, and then gives the same records. Whatever it does not
// handle or finds amiss (another layout, a malformed or foreign stream, a value of the wrong
// kind) makes it give up with the sink cleared, and the caller reads the stream the general way,
// which also words the error. The layout it takes:
//   the header (version 1.0); libraries; the root, a single BinaryArray of the record class whose
//   items are member references (a class) or inline class records (a value type); then, at the
//   top level, the records in the order the root lists them, libraries, strings, arrays of
//   fixed-width primitives (ArraySinglePrimitive, or a BinaryArray of a primitive) and arrays of
//   boxed enum values (a BinaryArray of a class whose items are class records with the one typed
//   integer member value__); MessageEnd.
//   Record members with types: fixed-width primitives, and strings, nulls or member references.
// It checks what Parse checks of those records (lengths against the bytes left, unique ids, and
// that references, metadata and libraries resolve) and what the decoder checks of the records
// (class and library by simple name, each field's kind, enum values that fit). Its memory is in
// proportion to the input, as Parse's is.
#pragma once

#include <cstdint>
#include <span>

#include "Engine/Serialization/NrbfClass.h"
#include "Engine/Serialization/NrbfSerializer.h"

namespace Engine::Nrbf::detail {

class RecordReader {
public:
    // True when the stream's records are in the sink; false, with the sink cleared, when the
    // general reader must decide.
    [[nodiscard]] static bool TryRead(const ClassDescription& cls, std::span<const uint8_t> bytes, ArraySink& sink);
};

} // namespace Engine::Nrbf::detail
