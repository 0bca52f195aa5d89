// The checking [MS-NRBF] stream reader.
#include "Engine/Serialization/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

namespace Engine::Nrbf {

// Cursor::Read copies bytes straight into integers, which on a big-endian machine would reverse
// every multi-byte value.
static_assert(std::endian::native == std::endian::little, "the reader copies little-endian values as they are");

namespace {

// Carries an error out of any depth of the parser to Parse, the one place that catches it. The
// reading methods can therefore return plain values and need no error checks after each call.
struct ParseFailure {
    std::string message;
};

// The record kind's name, or its number when it is none of the standard's.
std::string RecordLabel(uint8_t raw) {
    std::string_view name = RecordName(static_cast<RecordType>(raw));
    return name.empty() ? "unknown record kind " + std::to_string(raw) : std::string(name);
}

// Bounds-checked little-endian reads over the input.
class Cursor {
public:
    // Keeps a view of the input and no copy, so the bytes must stay alive while the cursor is
    // used.
    explicit Cursor(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    std::size_t offset() const { return _pos; }
    // Cannot wrap below zero, because _pos moves only after Need has confirmed that the bytes are
    // there.
    std::size_t left() const { return _bytes.size() - _pos; }

    // Takes the offset explicitly because a bad value is often noticed after the cursor has moved
    // past it; the message should point at where the field or record began.
    [[noreturn]] void FailAt(std::size_t at, const std::string& message) const {
        throw ParseFailure{"at byte " + std::to_string(at) + ": " + message};
    }
    [[noreturn]] void Fail(const std::string& message) const { FailAt(_pos, message); }

    // Compares the count with what is left instead of adding it to the position, so a huge count
    // cannot overflow the test. Callers also use it to refuse an impossible count before
    // allocating for it.
    void Need(uint64_t count, const char* what) const {
        if (count > left())
            Fail(std::string(what) + " needs " + std::to_string(count) + " bytes, but the file has " +
                 std::to_string(left()) + " left");
    }

    uint8_t U8(const char* what) {
        Need(1, what);
        return _bytes[_pos++];
    }

    // The next byte, not consumed; the caller has checked that there is one.
    uint8_t Peek() const { return _bytes[_pos]; }

    template <class Int>
    Int Read(const char* what) {
        Need(sizeof(Int), what);
        Int value;
        // Fields follow one another without padding, so the address may not be aligned for Int;
        // memcpy works at any address.
        std::memcpy(&value, _bytes.data() + _pos, sizeof(Int));
        _pos += sizeof(Int);
        return value;
    }

    int32_t I32(const char* what) { return Read<int32_t>(what); }

    // A count or length: an Int32 that must not be negative.
    int32_t Count(const char* what) {
        std::size_t at = _pos;
        int32_t value = I32(what);
        if (value < 0) FailAt(at, std::string(what) + " is negative (" + std::to_string(value) + ")");
        return value;
    }

    // A LengthPrefixedString: a 7-bit encoded byte length of at most 2^31 - 1, then UTF-8 bytes.
    std::string String(const char* what) {
        std::size_t at = _pos;
        // Each byte gives seven bits, lowest first, and its high bit says that another follows: AC
        // 02 is 0x2C + (2 << 7) = 300.
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = U8(what);
            // The fifth byte lands at bit 28, so only its three lowest bits fit below 2^31. 0x07
            // after four bytes of FF gives exactly 2^31 - 1.
            if (i == 4 && b > 0x07) FailAt(at, std::string(what) + " has a length prefix beyond 2^31 - 1");
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) FailAt(at, std::string(what) + " has a length prefix longer than 5 bytes");
        }
        // Checked before the string is made, so a false length cannot cause a large allocation.
        Need(length, what);
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        _pos += length;
        return text;
    }

private:
    std::span<const uint8_t> _bytes;
    std::size_t _pos = 0;
};

// Where a record stands, which decides what is allowed there. References, nulls and typed
// primitives need an enclosing object, and runs of nulls need an array.
enum class Slot { TopLevel, Member, ArrayItem };

// Counted in values, not bytes.
constexpr std::size_t kSmallReservation = 256;

// A recursive descent parser: ReadRecord handles one record, ReadObject passes it to the class,
// string or array reader, and those call ReadRecord again for nested values. Finished objects go
// into _doc and only their ids travel back up. References and library uses are noted with their
// offsets and checked once the stream is read, since they may name something defined later.
class Parser {
public:
    explicit Parser(std::span<const uint8_t> bytes) : _in(bytes) {}

    Document Run() {
        ReadHeader();
        // Every object record takes at least 5 bytes, so the ids of a stream that counts them up
        // from 1 stay below a fifth of its size: those go to tables of 4 bytes an entry.
        const std::size_t idLimit = _in.left() / 5 + 16;
        _doc.SetIndexLimit(idLimit);
        // The limit must be set before the first Add, because it decides whether an id is looked
        // up in the table or the map. With 5000 bytes left it is 1016, so id 1015 goes to the
        // table and 1016 to the map.
        _classOf.SetTableLimit(idLimit);
        for (;;) {
            if (_in.left() == 0) _in.Fail("the stream ends without its MessageEnd record");
            // Taken before the kind byte is read, so that errors point at the start of the record.
            std::size_t at = _in.offset();
            uint8_t raw = _in.U8("record kind");
            if (raw == static_cast<uint8_t>(RecordType::MessageEnd)) break;
            // The returned value is not needed here: the object is already in _doc, and no slot is
            // waiting for it.
            ReadRecord(raw, at, Slot::TopLevel, 0);
        }
        // The standard reader stops at MessageEnd and leaves what follows unread; so does this one.
        _doc.trailingBytes = _in.left();
        // Offset 1 is where the root id stands, right after the header's kind byte.
        if (!_doc.Find(_doc.rootId))
            _in.FailAt(1, "the header names root object " + std::to_string(_doc.rootId) + ", which the stream does not hold");
        // Only now are all objects known. Code that uses the document, such as the dump, relies on
        // these checks when it dereferences the result of Find.
        for (auto [at, id] : _references)
            if (!_doc.Find(id)) _in.FailAt(at, "reference to object " + std::to_string(id) + ", which the stream does not hold");
        for (auto [at, id] : _libraryUses)
            if (!_doc.FindLibrary(id)) _in.FailAt(at, "library " + std::to_string(id) + " is named but never defined");
        // Empties the parser's document, so Run is good for one call.
        return std::move(_doc);
    }

private:
    // The header is 17 bytes: the kind byte and four Int32 values. The header id is read only to
    // step over it.
    void ReadHeader() {
        if (_in.left() == 0) _in.Fail("the file is empty");
        uint8_t first = _in.U8("header");
        if (first != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
            _in.FailAt(0, "not a serialization stream: it starts with " + RecordLabel(first) + ", not a header record");
        _doc.rootId = _in.I32("header root id");
        (void)_in.I32("header id");
        std::size_t at = _in.offset();
        int32_t major = _in.I32("header major version");
        int32_t minor = _in.I32("header minor version");
        if (major != 1 || minor != 0)
            _in.FailAt(at, "stream version " + std::to_string(major) + "." + std::to_string(minor) + "; only 1.0 exists");
    }

    // Reads one record (its kind byte `raw` at `at` already consumed) standing in `slot`, with any
    // library records before it. Returns what the slot holds.
    Value ReadRecord(uint8_t raw, std::size_t at, Slot slot, int depth) {
        // Only a library record inside a member or array item goes round again, since it does not
        // fill the slot and the record after it must. Looping keeps a long row of library records
        // from using up the stack.
        for (;;) {
            auto type = static_cast<RecordType>(raw);
            switch (type) {
            case RecordType::BinaryLibrary:
                ReadLibrary(at);
                // At the top level there is no slot to fill, so Run goes on with the next record
                // itself.
                if (slot == Slot::TopLevel) return {};
                at = _in.offset();
                raw = _in.U8("record kind");
                continue;
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                // Each nested class member or array item is read one level deeper, so this bounds
                // the recursion however the input is built. It is tested before the object's
                // contents are read.
                if (depth > kMaxNesting) _in.FailAt(at, "objects nested more than " + std::to_string(kMaxNesting) + " levels deep");
                Value value;
                value.kind = Value::Kind::Object;
                value.objectId = ReadObject(type, at, depth);
                return value;
            }
            case RecordType::MemberReference:
            case RecordType::ObjectNull:
            case RecordType::MemberPrimitiveTyped:
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
                // These records only fill a slot; at the top level there is none to receive the
                // value.
                if (slot == Slot::TopLevel) _in.FailAt(at, RecordLabel(raw) + " cannot stand outside an object");
                return ReadSlotRecord(type, at, slot);
            case RecordType::MessageEnd:
                // Run handles a MessageEnd between objects itself, so one that arrives here has
                // cut an object short. FailAt does not return, so the case needs no break.
                _in.FailAt(at, "MessageEnd inside an unfinished object");
            case RecordType::SerializedStreamHeader:
                _in.FailAt(at, "a second header record inside the stream");
            case RecordType::MethodCall:
            case RecordType::MethodReturn:
                _in.FailAt(at, RecordLabel(raw) + " records are remoting calls, not saved objects");
            }
            // The cast accepts any byte, so a kind that no case names ends up here.
            _in.FailAt(at, RecordLabel(raw));
        }
    }

    // Handles the five kinds that ReadRecord sends here; the default case therefore means one of
    // the two runs of nulls.
    Value ReadSlotRecord(RecordType type, std::size_t at, Slot slot) {
        Value value;
        switch (type) {
        case RecordType::MemberReference: {
            std::size_t idAt = _in.offset();
            value.kind = Value::Kind::Object;
            value.objectId = _in.I32("reference id");
            // The target may come later in the stream or be an object still being read, so its
            // existence cannot be tested yet.
            _references.emplace_back(idAt, value.objectId);
            return value;
        }
        case RecordType::ObjectNull:
            return value;
        case RecordType::MemberPrimitiveTyped: {
            std::size_t typeAt = _in.offset();
            // The slot's declared type does not say which primitive this is, so the record carries
            // its own kind byte before the value.
            auto primitive = static_cast<PrimitiveType>(_in.U8("primitive kind"));
            if (!IsValuePrimitive(primitive)) _in.FailAt(typeAt, "MemberPrimitiveTyped of " + PrimitiveLabel(primitive));
            return ReadPrimitive(primitive);
        }
        default: {
            // A class member takes exactly one value, so a run makes sense only among array items.
            if (slot != Slot::ArrayItem) _in.FailAt(at, RecordLabel(static_cast<uint8_t>(type)) + " outside an array");
            std::size_t countAt = _in.offset();
            int32_t count = type == RecordType::ObjectNullMultiple256 ? _in.U8("null count") : _in.I32("null count");
            // Zero is refused as well as negative counts, so each run read by ReadItems fills at
            // least one position. It also makes the cast to unsigned below lossless.
            if (count <= 0) _in.FailAt(countAt, "a run of " + std::to_string(count) + " nulls");
            value.kind = Value::Kind::NullRun;
            value.count = static_cast<uint32_t>(count);
            return value;
        }
        }
    }

    static std::string PrimitiveLabel(PrimitiveType type) {
        std::string_view name = PrimitiveName(type);
        return name.empty() ? "unknown primitive kind " + std::to_string(static_cast<int>(type)) : std::string(name);
    }

    void ReadLibrary(std::size_t at) {
        Library library;
        library.id = _in.I32("library id");
        library.name = _in.String("library name");
        if (!_doc.AddLibrary(std::move(library))) _in.FailAt(at, "library id defined twice");
    }

    // Reads the record's body, stores the object and returns its id. ReadRecord lets only object
    // kinds through, so the default case is one of the five class records.
    int32_t ReadObject(RecordType type, std::size_t at, int depth) {
        switch (type) {
        case RecordType::BinaryObjectString: {
            Object object;
            object.id = _in.I32("string id");
            object.body = StringObject{_in.String("string")};
            return Add(std::move(object), at);
        }
        case RecordType::BinaryArray: return ReadBinaryArray(at, depth);
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: return ReadSingleArray(type, at, depth);
        default: return ReadClass(type, at, depth);
        }
    }

    // Called once an object's contents are read, so nested objects are stored before the one that
    // holds them. Members may still refer to the enclosing object, because references are checked
    // at the end.
    int32_t Add(Object object, std::size_t at) {
        // Copied first because the object is moved away before the message could need its id.
        int32_t id = object.id;
        if (!_doc.AddObject(std::move(object))) _in.FailAt(at, "object id " + std::to_string(id) + " is used twice");
        return id;
    }

    // Takes the kind byte from the caller because a class lists all its kind bytes before the
    // details of any, while an array has a single kind with its details right behind it. `at` is
    // used for the error about an unknown kind.
    MemberType ReadTypeInfo(uint8_t rawBinaryType, std::size_t at) {
        MemberType type;
        type.binaryType = static_cast<BinaryType>(rawBinaryType);
        switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            std::size_t primitiveAt = _in.offset();
            type.primitive = static_cast<PrimitiveType>(_in.U8("primitive kind"));
            if (!IsValuePrimitive(type.primitive)) _in.FailAt(primitiveAt, "member type of " + PrimitiveLabel(type.primitive));
            break;
        }
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray: break;
        case BinaryType::SystemClass: type.className = _in.String("class name"); break;
        case BinaryType::Class:
        {
            type.className = _in.String("class name");
            std::size_t libraryAt = _in.offset();
            type.libraryId = _in.I32("library id");
            _libraryUses.emplace_back(libraryAt, type.libraryId);
            break;
        }
        default: _in.FailAt(at, "unknown member type " + std::to_string(rawBinaryType));
        }
        return type;
    }

    // Finds or reads the class layout, registers it under this object's id, then reads one value
    // for each member name. Records that reuse a layout share one entry in _doc.classes.
    int32_t ReadClass(RecordType type, std::size_t at, int depth) {
        int32_t id = _in.I32("object id");
        uint32_t metadataIndex = 0;
        if (type == RecordType::ClassWithId) {
            std::size_t metaAt = _in.offset();
            int32_t metadataId = _in.I32("metadata id");
            // Unlike a reference, this cannot wait until the end: without the layout there is no
            // telling how many values follow or how they are stored.
            std::optional<uint32_t> defined = _classOf.Find(metadataId);
            if (!defined)
                _in.FailAt(metaAt, "ClassWithId reuses the metadata of object " + std::to_string(metadataId) +
                                       ", which no earlier class record defines");
            metadataIndex = *defined;
        } else {
            ClassMetadata meta;
            meta.system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
            meta.name = _in.String("class name");
            const auto count = static_cast<std::size_t>(_in.Count("member count"));
            _in.Need(count, "member names"); // every name takes at least its length byte
            meta.memberNames.reserve(count);
            for (std::size_t i = 0; i < count; ++i) meta.memberNames.push_back(_in.String("member name"));
            CheckUniqueNames(meta, at);
            // The other two kinds carry no types. Their memberTypes stays empty, and the member
            // loop below takes that to mean that every value is a record.
            if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes) {
                _in.Need(count, "member types");
                std::vector<uint8_t> kinds(count);
                // All kind bytes come first, then the details. For an Int32 and a String member
                // that is two kind bytes, then one primitive kind byte for the Int32 and nothing
                // for the String.
                for (std::size_t i = 0; i < count; ++i) kinds[i] = _in.U8("member type");
                meta.memberTypes.reserve(count);
                for (std::size_t i = 0; i < count; ++i) meta.memberTypes.push_back(ReadTypeInfo(kinds[i], at));
            }
            if (!meta.system) {
                std::size_t libraryAt = _in.offset();
                meta.libraryId = _in.I32("library id");
                _libraryUses.emplace_back(libraryAt, meta.libraryId);
            }
            // Taken before push_back, so it is the position the new entry will get.
            metadataIndex = static_cast<uint32_t>(_doc.classes.size());
            _doc.classes.push_back(std::move(meta));
        }
        // Registered before the members are read, so that a nested object can reuse the layout: a
        // list node with id 1 may hold the next node as a ClassWithId naming 1. An object that
        // reused a layout can be named by later records in the same way.
        if (!_classOf.Add(id, metadataIndex)) _in.FailAt(at, "object id " + std::to_string(id) + " is used twice");

        // Copy what the loop needs: reading members may grow _doc.classes.
        const std::size_t count = _doc.classes[metadataIndex].memberNames.size();
        // A class without members also counts as untyped, which does no harm because the loop then
        // has nothing to read.
        const bool typed = !_doc.classes[metadataIndex].memberTypes.empty();
        _in.Need(count, "member values"); // every value takes at least one byte
        ClassObject body;
        body.metadata = metadataIndex;
        // The bytes left are shared by every object still being read (nested records), so they
        // justify no more than a small reservation each; the vector grows with what is read.
        body.members.reserve(std::min<std::size_t>(count, kSmallReservation));
        for (std::size_t i = 0; i < count; ++i) {
            if (typed) {
                // Looked up anew on each pass and not used after the nested ReadRecord below,
                // which may add classes and move the whole vector.
                const MemberType& memberType = _doc.classes[metadataIndex].memberTypes[i];
                if (memberType.binaryType == BinaryType::Primitive) {
                    // A member declared primitive is stored as its bare value with no kind byte;
                    // reading it as a record would take its first byte for a kind.
                    body.members.push_back(ReadPrimitive(memberType.primitive));
                    continue;
                }
            }
            std::size_t valueAt = _in.offset();
            body.members.push_back(ReadRecord(_in.U8("member value"), valueAt, Slot::Member, depth + 1));
        }
        Object object;
        object.id = id;
        object.body = std::move(body);
        return Add(std::move(object), at);
    }

    void CheckUniqueNames(const ClassMetadata& meta, std::size_t at) {
        // The views point into meta.memberNames, which must not change while the set is in use.
        std::unordered_set<std::string_view> seen;
        seen.reserve(meta.memberNames.size());
        for (const std::string& name : meta.memberNames)
            if (!seen.insert(name).second) _in.FailAt(at, "class " + meta.name + " names member " + name + " twice");
    }

    // Reads the general array form, in stream order: id, array kind, rank, all lengths, lower
    // bounds where the kind has them, item type, items.
    int32_t ReadBinaryArray(std::size_t at, int depth) {
        Object object;
        object.id = _in.I32("array id");
        ArrayObject array;
        array.record = RecordType::BinaryArray;
        std::size_t typeAt = _in.offset();
        uint8_t rawArrayType = _in.U8("array kind");
        // Compared as a raw number, so that only known kinds are cast to the enum.
        if (rawArrayType > static_cast<uint8_t>(BinaryArrayType::RectangularOffset))
            _in.FailAt(typeAt, "unknown array kind " + std::to_string(rawArrayType));
        array.arrayType = static_cast<BinaryArrayType>(rawArrayType);
        std::size_t rankAt = _in.offset();
        int32_t rank = _in.I32("array rank");
        bool rankOne = array.arrayType == BinaryArrayType::Single || array.arrayType == BinaryArrayType::SingleOffset ||
                       array.arrayType == BinaryArrayType::Jagged || array.arrayType == BinaryArrayType::JaggedOffset;
        if (rank < 1 || rank > 32 || (rankOne && rank != 1))
            _in.FailAt(rankAt, "array rank " + std::to_string(rank) + " for this array kind");
        uint64_t total = 1;
        for (int32_t i = 0; i < rank; ++i) {
            int32_t length = _in.Count("array length");
            array.lengths.push_back(length);
            // Cannot overflow 64 bits: both factors are at most 2^31 - 1, as the product is tested
            // after each dimension. 65535 x 32768 items pass, while 65536 x 32768 is exactly 2^31
            // and fails.
            total *= static_cast<uint64_t>(length);
            if (total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                _in.FailAt(rankAt, "array of more than 2^31 - 1 items");
        }
        bool offsets = array.arrayType == BinaryArrayType::SingleOffset || array.arrayType == BinaryArrayType::JaggedOffset ||
                       array.arrayType == BinaryArrayType::RectangularOffset;
        for (std::size_t i = 0; i < array.lengths.size(); ++i) {
            std::size_t boundAt = _in.offset();
            int32_t bound = offsets ? _in.I32("array lower bound") : 0;
            // Tests the last index of the dimension, in 64 bits because the sum may not fit in 32.
            // With a lower bound of 2147483647 a length of 1 is accepted and 2 is refused.
            if (static_cast<int64_t>(bound) + array.lengths[i] - 1 > std::numeric_limits<int32_t>::max())
                _in.FailAt(boundAt, "array indices beyond 2^31 - 1");
            array.lowerBounds.push_back(bound);
        }
        std::size_t elementAt = _in.offset();
        array.elementType = ReadTypeInfo(_in.U8("array item type"), elementAt);
        // Must be set before the items are read, since both item readers take their count from it.
        array.itemCount = total;
        if (array.elementType.binaryType == BinaryType::Primitive)
            ReadPrimitiveItems(array);
        else
            ReadItems(array, depth);
        object.body = std::move(array);
        return Add(std::move(object), at);
    }

    // These records have one dimension that starts at 0. The stream names the item type only for
    // primitives; for the other two it follows from the record kind.
    int32_t ReadSingleArray(RecordType type, std::size_t at, int depth) {
        Object object;
        object.id = _in.I32("array id");
        ArrayObject array;
        array.record = type;
        int32_t length = _in.Count("array length");
        array.lengths.push_back(length);
        array.lowerBounds.push_back(0);
        array.itemCount = static_cast<uint64_t>(length);
        if (type == RecordType::ArraySinglePrimitive) {
            std::size_t primitiveAt = _in.offset();
            array.elementType.binaryType = BinaryType::Primitive;
            array.elementType.primitive = static_cast<PrimitiveType>(_in.U8("primitive kind"));
            if (!IsValuePrimitive(array.elementType.primitive))
                _in.FailAt(primitiveAt, "array of " + PrimitiveLabel(array.elementType.primitive));
            ReadPrimitiveItems(array);
        } else {
            array.elementType.binaryType = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            ReadItems(array, depth);
        }
        object.body = std::move(array);
        return Add(std::move(object), at);
    }

    void ReadPrimitiveItems(ArrayObject& array) {
        int size = PrimitiveSize(array.elementType.primitive);
        // A kind without a fixed size counts as one byte an item, the least it can take. The check
        // comes before the reservation, which thus stays in proportion to the input: 1000 Int32
        // items need 4000 bytes present.
        _in.Need(array.itemCount * static_cast<uint64_t>(size > 0 ? size : 1), "array items");
        array.items.reserve(array.itemCount);
        for (uint64_t i = 0; i < array.itemCount; ++i) array.items.push_back(ReadPrimitive(array.elementType.primitive));
    }

    void ReadItems(ArrayObject& array, int depth) {
        // Each item record takes at least a byte and runs of nulls stand for many; as with class
        // members, only a small reservation, the rest grows with the items read.
        array.items.reserve(std::min<uint64_t>(array.itemCount, kSmallReservation));
        // Counts array positions, not entries in `items`. A run of nulls stays one entry, so an
        // array of 10 with three objects and then 7 nulls ends with 4 entries.
        uint64_t filled = 0;
        while (filled < array.itemCount) {
            std::size_t at = _in.offset();
            Value item = ReadRecord(_in.U8("array item"), at, Slot::ArrayItem, depth + 1);
            // The subtraction cannot wrap, because the loop runs only while filled is below
            // itemCount.
            if (item.kind == Value::Kind::NullRun && item.count > array.itemCount - filled)
                _in.FailAt(at, "a run of " + std::to_string(item.count) + " nulls overruns the array (" +
                                   std::to_string(array.itemCount - filled) + " items left)");
            filled += item.kind == Value::Kind::NullRun ? item.count : 1;
            array.items.push_back(item);
        }
    }

    // Stores the value as raw bits with the upper part zero, whatever its sign: an Int16 of -2
    // becomes 0xFFFE. Whoever reads the bits must cast them to the type in `primitive`.
    Value ReadPrimitive(PrimitiveType type) {
        Value value;
        value.kind = Value::Kind::Primitive;
        value.primitive = type;
        switch (type) {
        // Any byte other than 0 counts as true and is stored as 1.
        case PrimitiveType::Boolean: value.bits = _in.U8("Boolean") != 0 ? 1 : 0; break;
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: value.bits = _in.U8("byte"); break;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: value.bits = _in.Read<uint16_t>("16-bit value"); break;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: value.bits = _in.Read<uint32_t>("32-bit value"); break;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: value.bits = _in.Read<uint64_t>("64-bit value"); break;
        case PrimitiveType::Char: value.bits = ReadChar(); break;
        case PrimitiveType::Decimal: {
            std::size_t at = _in.offset();
            std::string text = _in.String("Decimal");
            if (!IsDecimalText(text)) _in.FailAt(at, "Decimal value \"" + text.substr(0, 40) + "\" is not a decimal number");
            // The text does not fit in the bits, so they hold its position in _doc.decimals, taken
            // before the text is added.
            value.bits = _doc.decimals.size();
            _doc.decimals.push_back(std::move(text));
            break;
        }
        default: _in.Fail("value of " + PrimitiveLabel(type));
        }
        return value;
    }

    // A Char: one UTF-8 encoded code point. An invalid sequence decodes to U+FFFD, as the standard
    // reader's decoder and the dump do for strings, so that an overlong form, a surrogate or a
    // value beyond U+10FFFF never passes for the code point it spells. A lead byte takes the
    // continuation bytes its form announces; a byte that is no continuation ends the sequence
    // early and is left for the next value. Only running out of bytes is an error.
    uint32_t ReadChar() {
        constexpr uint32_t kReplacement = 0xFFFD;
        const uint8_t lead = _in.U8("Char");
        if (lead < 0x80) return lead;
        const int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
        if (extra == 0) return kReplacement; // a continuation byte or 0xF8-0xFF: no sequence starts here
        // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes. E2 82 AC starts with 2, grows to 0x82 and ends as 0x20AC.
        uint32_t code = lead & (0x3Fu >> extra);
        for (int i = 0; i < extra; ++i) {
            _in.Need(1, "Char");
            // Looks without consuming: after C3 41 this value is U+FFFD, and 41 is still there to
            // be read as the next one.
            if ((_in.Peek() & 0xC0) != 0x80) return kReplacement;
            code = (code << 6) | (_in.U8("Char") & 0x3Fu);
        }
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000}; // below these, the form is overlong
        // C0 80 gives 0, below the 0x80 that two bytes must reach, and ED A0 80 gives the
        // surrogate 0xD800; both are replaced.
        if (code < kLeast[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return kReplacement;
        return code;
    }

    // The invariant text of a .NET Decimal: an optional minus, digits, an optional fraction.
    static bool IsDecimalText(const std::string& text) {
        std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
        // Counts the digits on both sides of the point, leading zeros included.
        std::size_t digits = 0;
        bool point = false;
        for (; i < text.size(); ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                ++digits;
            } else if (text[i] == '.' && !point && digits > 0 && i + 1 < text.size()) {
                // The point needs a digit before it and a character after it, so ".5" and "1."
                // fail. A second point fails too, so what follows the first must be digits.
                point = true;
            } else {
                return false;
            }
        }
        // The largest Decimal, 79228162514264337593543950335, has 29 digits. Requiring at least
        // one digit refuses an empty text and a lone minus.
        return digits > 0 && digits <= 29;
    }

    Cursor _in;
    Document _doc;
    IdIndex _classOf;                                          // class object id -> metadata index
    std::vector<std::pair<std::size_t, int32_t>> _references;  // (offset, id) to check at the end
    std::vector<std::pair<std::size_t, int32_t>> _libraryUses; // (offset, library id)
};

} // namespace

// The document holds its own copies of names and texts, so the input bytes need to live only until
// this returns.
Result<Document> Parse(std::span<const uint8_t> bytes) {
    try {
        return Parser(bytes).Run();
    } catch (const ParseFailure& failure) {
        return Error{Error::Kind::Malformed, failure.message};
    }
}

} // namespace Engine::Nrbf
