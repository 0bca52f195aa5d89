// Encoding of [MS-NRBF] records.
#include "Engine/Serialization/NrbfWriter.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace Engine::Nrbf {

// Primitive copies the first bytes of a 64-bit value, which are its low bytes only on a
// little-endian host.
static_assert(std::endian::native == std::endian::little, "the writer copies values in host order");

// Comes before any other record and takes 17 bytes: the kind and four Int32 values.
void Writer::Header(int32_t rootId) {
    Byte(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    Int32(rootId);
    Int32(-1); // no remoting headers
    Int32(1);  // major version
    Int32(0);  // minor version
}

// Class records and class-typed members refer to a library by this id, so write it before them.
void Writer::Library(int32_t id, std::string_view name) {
    Byte(static_cast<uint8_t>(RecordType::BinaryLibrary));
    Int32(id);
    LengthPrefixedString(name);
}

// Writes the metadata only; the caller follows with the member values in the same order as the
// names.
void Writer::ClassWithMembersAndTypes(int32_t id, std::string_view className, std::span<const std::string> memberNames,
                                      std::span<const MemberType> memberTypes, int32_t libraryId) {
    assert(memberNames.size() == memberTypes.size() && "one type per member");
    Byte(static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes));
    Int32(id);
    LengthPrefixedString(className);
    Int32(static_cast<int32_t>(memberNames.size()));
    for (const std::string& name : memberNames) LengthPrefixedString(name);
    // All kinds come before any extra type information, hence two loops. An Int32 member followed
    // by a string gives the bytes 0, 1 and then 8, as the string adds nothing.
    for (const MemberType& type : memberTypes) Byte(static_cast<uint8_t>(type.binaryType));
    for (const MemberType& type : memberTypes) TypeInfo(type);
    Int32(libraryId);
}

// The metadataId is the id of a class record already written. Its member names and types apply
// again, so the values must follow in that order.
void Writer::ClassWithId(int32_t id, int32_t metadataId) {
    Byte(static_cast<uint8_t>(RecordType::ClassWithId));
    Int32(id);
    Int32(metadataId);
}

// Writes no lower bound, as the Single form starts at zero. The caller then writes the items to
// fill the length.
void Writer::BinaryArray(int32_t id, int32_t length, const MemberType& itemType) {
    Byte(static_cast<uint8_t>(RecordType::BinaryArray));
    Int32(id);
    Byte(static_cast<uint8_t>(BinaryArrayType::Single));
    Int32(1); // rank
    Int32(length);
    Byte(static_cast<uint8_t>(itemType.binaryType));
    TypeInfo(itemType);
}

// The items follow as bare values with no record byte of their own.
void Writer::ArraySinglePrimitive(int32_t id, int32_t length, PrimitiveType type) {
    Byte(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
    Int32(id);
    Int32(length);
    Byte(static_cast<uint8_t>(type));
}

void Writer::ObjectString(int32_t id, std::string_view value) {
    Byte(static_cast<uint8_t>(RecordType::BinaryObjectString));
    Int32(id);
    LengthPrefixedString(value);
}

void Writer::MemberReference(int32_t id) {
    Byte(static_cast<uint8_t>(RecordType::MemberReference));
    Int32(id);
}

void Writer::ObjectNull() { Byte(static_cast<uint8_t>(RecordType::ObjectNull)); }

void Writer::MessageEnd() { Byte(static_cast<uint8_t>(RecordType::MessageEnd)); }

// Keeps the low bytes of bits, so 0x1234 as an Int16 is written as 34 12.
void Writer::Primitive(PrimitiveType type, uint64_t bits) {
    int size = PrimitiveSize(type);
    assert(size > 0 && "only fixed-width primitives are written from bits");
    std::size_t at = _bytes.size();
    _bytes.resize(at + static_cast<std::size_t>(size));
    std::memcpy(_bytes.data() + at, &bits, static_cast<std::size_t>(size));
}

void Writer::Int32(int32_t value) {
    std::size_t at = _bytes.size();
    _bytes.resize(at + 4);
    std::memcpy(_bytes.data() + at, &value, 4);
}

// The length counts bytes, not characters, and goes out seven bits at a time, lowest first, with
// the high bit set while more follow. A length of 300 becomes AC 02; an empty text still writes
// one zero byte, thanks to the do loop.
void Writer::LengthPrefixedString(std::string_view text) {
    assert(text.size() <= 0x7FFFFFFFu && "a stream string holds at most 2^31 - 1 bytes");
    auto length = static_cast<uint32_t>(text.size());
    do {
        uint8_t b = length & 0x7F;
        length >>= 7;
        Byte(length ? (b | 0x80) : b);
    } while (length);
    _bytes.insert(_bytes.end(), text.begin(), text.end());
}

void Writer::TypeInfo(const MemberType& type) {
    switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: Byte(static_cast<uint8_t>(type.primitive)); break;
    case BinaryType::SystemClass: LengthPrefixedString(type.className); break;
    case BinaryType::Class:
        LengthPrefixedString(type.className);
        Int32(type.libraryId);
        break;
    // String, Object, ObjectArray and StringArray are complete with their kind byte.
    default: break;
    }
}

} // namespace Engine::Nrbf
