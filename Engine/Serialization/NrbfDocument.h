// The object graph of one [MS-NRBF] stream as the reader found it: libraries, class metadata,
// and every object (class instance, array, string) by its object id.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "Engine/Serialization/NrbfIdIndex.h"
#include "Engine/Serialization/NrbfTypes.h"

namespace Engine::Nrbf {

// A member's declared type, as a class record with types (or an array record) states it.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null; // Primitive and PrimitiveArray
    std::string className;                         // SystemClass and Class
    int32_t libraryId = 0;                         // Class
};

// One value in a member slot or array slot.
struct Value {
    enum class Kind : uint8_t {
        Null,      // no object
        NullRun,   // `count` nulls in a row (array items only)
        Primitive, // `primitive` with its raw bits
        Object,    // the object with id `objectId` (inline or referenced alike)
    };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Null;
    int32_t objectId = 0;
    uint32_t count = 1;
    // The primitive's little-endian bits, zero-extended: Boolean 0 or 1, integers and floats as
    // stored, Char the Unicode code point (U+FFFD for an invalid sequence), TimeSpan and DateTime their 64 bits, Decimal the index
    // of its text in Document::decimals.
    uint64_t bits = 0;
};

struct Library {
    int32_t id = 0;
    std::string name;
};

struct ClassMetadata {
    std::string name;                      // full type name, e.g. "Tessera.Achievements.TreasureSaveData"
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;   // empty when the record declared no types
    int32_t libraryId = 0;                 // 0 for system classes, which name no library
    bool system = false;
};

struct ClassObject {
    uint32_t metadata = 0;                 // index into Document::classes
    std::vector<Value> members;            // in the order of the metadata's member names
};

struct ArrayObject {
    RecordType record = RecordType::BinaryArray; // the record form it came in
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<int32_t> lengths;          // one per dimension
    std::vector<int32_t> lowerBounds;      // one per dimension (zeros unless an *Offset array)
    MemberType elementType;
    std::vector<Value> items;              // in row-major order; NullRun entries stand for several
    uint64_t itemCount = 0;                // the product of the lengths
};

struct StringObject {
    std::string value;                     // the stream's UTF-8 bytes, unchanged
};

struct Object {
    int32_t id = 0;
    std::variant<ClassObject, ArrayObject, StringObject> body;
};

class Document {
public:
    int32_t rootId = 0;
    std::vector<Library> libraries;
    std::vector<ClassMetadata> classes;
    std::vector<Object> objects;           // in stream order
    std::vector<std::string> decimals;     // the texts of Decimal primitives
    std::size_t trailingBytes = 0;         // bytes after the MessageEnd record, which readers ignore

    // The object with this id, or null.
    [[nodiscard]] const Object* Find(int32_t id) const;
    [[nodiscard]] const Object& root() const { return *Find(rootId); }
    // The library with this id, or null.
    [[nodiscard]] const Library* FindLibrary(int32_t id) const;

    // Used by the reader. The adds are false (and add nothing) for an id already taken. Ids from 0
    // below `tableLimit` are indexed in a table of that many entries at most.
    void SetIndexLimit(std::size_t tableLimit) { _objectIndex.SetTableLimit(tableLimit); }
    [[nodiscard]] bool AddObject(Object object);
    [[nodiscard]] bool AddLibrary(Library library);

private:
    IdIndex _objectIndex;
    std::unordered_map<int32_t, uint32_t> _libraryIndex;
};

} // namespace Engine::Nrbf
