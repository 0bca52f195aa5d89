// Writes the records of an [MS-NRBF] stream, one call per record. The caller chooses object ids
// and the order of records; the writer only encodes them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Serialization/NrbfDocument.h"
#include "Engine/Serialization/NrbfTypes.h"

namespace Engine::Nrbf {

class Writer {
public:
    [[nodiscard]] const std::vector<uint8_t>& bytes() const { return _bytes; }
    [[nodiscard]] std::vector<uint8_t> Take() { return std::move(_bytes); }
    void Reserve(std::size_t bytes) { _bytes.reserve(bytes); }

    // --- Records.
    void Header(int32_t rootId);
    void Library(int32_t id, std::string_view name);
    // Class metadata with member names and types, then the caller writes the member values.
    void ClassWithMembersAndTypes(int32_t id, std::string_view className, std::span<const std::string> memberNames,
                                  std::span<const MemberType> memberTypes, int32_t libraryId);
    // A class record that reuses the metadata of the earlier class record `metadataId`.
    void ClassWithId(int32_t id, int32_t metadataId);
    // A one-dimensional, zero-based array; the caller writes `length` items after it.
    void BinaryArray(int32_t id, int32_t length, const MemberType& itemType);
    // An array of primitives; the caller writes `length` raw values of `type` after it.
    void ArraySinglePrimitive(int32_t id, int32_t length, PrimitiveType type);
    void ObjectString(int32_t id, std::string_view value);
    void MemberReference(int32_t id);
    void ObjectNull();
    void MessageEnd();

    // --- Raw values inside records.
    // A fixed-width primitive (see PrimitiveSize) from its bits as Value::bits holds them.
    void Primitive(PrimitiveType type, uint64_t bits);
    void Byte(uint8_t value) { _bytes.push_back(value); }
    void Int32(int32_t value);
    void LengthPrefixedString(std::string_view text);

private:
    void TypeInfo(const MemberType& type);

    std::vector<uint8_t> _bytes;
};

} // namespace Engine::Nrbf
