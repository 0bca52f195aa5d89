// The direct record reader: one pass over the stream, each record filled as it is read; strings
// and arrays that members refer to are kept as places in the input until the end resolves them.
#include "Engine/Serialization/NrbfRecordReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine::Nrbf::detail {

static_assert(std::endian::native == std::endian::little, "the reader copies little-endian values as they are");

namespace {

// Thrown wherever the stream is left to the general reader.
struct GiveUp {};

[[noreturn]] void Leave() { throw GiveUp{}; }

// More members than this in a class record: left to the general reader (names are compared pairwise).
constexpr int32_t kMaxMembers = 64;

// Bounds-checked little-endian reads; any shortfall gives up.
class Input {
public:
    explicit Input(std::span<const uint8_t> bytes) : _data(bytes.data()), _size(bytes.size()) {}

    std::size_t offset() const { return _pos; }
    std::size_t left() const { return _size - _pos; }
    const uint8_t* data() const { return _data; }

    void Need(uint64_t count) const {
        if (count > left()) Leave();
    }
    uint8_t U8() {
        Need(1);
        return _data[_pos++];
    }
    int32_t I32() {
        Need(4);
        int32_t value;
        std::memcpy(&value, _data + _pos, 4);
        _pos += 4;
        return value;
    }
    // A count or length, which is never negative.
    int32_t Count() {
        const int32_t value = I32();
        if (value < 0) Leave();
        return value;
    }
    void Skip(uint64_t count) {
        Need(count);
        _pos += static_cast<std::size_t>(count);
    }
    // A LengthPrefixedString with the general reader's limits, viewed in place.
    std::string_view String() {
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            const uint8_t b = U8();
            if (i == 4 && b > 0x07) Leave(); // beyond 2^31 - 1, or a sixth byte
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        Need(length);
        std::string_view text(reinterpret_cast<const char*>(_data + _pos), length);
        _pos += length;
        return text;
    }

private:
    const uint8_t* _data;
    std::size_t _size;
    std::size_t _pos = 0;
};

// A primitive of fixed width (every value primitive but Char and Decimal).
bool IsFixedWidth(PrimitiveType type) { return IsValuePrimitive(type) && PrimitiveSize(type) > 0; }

// The bits of the fixed-width primitive at `at`, as Value::bits holds them.
uint64_t BitsAt(const uint8_t* at, PrimitiveType type) {
    uint64_t bits = 0;
    std::memcpy(&bits, at, static_cast<std::size_t>(PrimitiveSize(type)));
    if (type == PrimitiveType::Boolean) bits = bits != 0 ? 1 : 0;
    return bits;
}

// What an object id stands for.
struct Entry {
    enum class Kind : uint8_t { None, Root, Record, Boxed, String, Primitives, Enums };
    Kind kind = Kind::None;
    PrimitiveType primitive = PrimitiveType::Null; // Primitives: the items' type
    uint32_t index = 0; // Record, Boxed: the metadata; String, Primitives: offset in the input; Enums: first pool item
    uint32_t count = 0; // String: bytes; Primitives, Enums: items
};

// The objects by id: small ids (the writers count from 1) in a table, others in a map. The table
// grows with the ids met and never past a quarter of the input's size in entries.
class Objects {
public:
    explicit Objects(std::size_t inputSize) : _tableLimit(inputSize / 4 + 16) {}

    // Gives up for an id already taken.
    void Add(int32_t id, const Entry& entry) {
        Entry& slot = SlotOf(id);
        if (slot.kind != Entry::Kind::None) Leave();
        slot = entry;
    }

    [[nodiscard]] const Entry* Find(int32_t id) const {
        const Entry* found = nullptr;
        if (InTable(id)) {
            const auto i = static_cast<std::size_t>(id);
            if (i < _table.size()) found = &_table[i];
        } else if (auto it = _others.find(id); it != _others.end()) {
            found = &it->second;
        }
        return found && found->kind != Entry::Kind::None ? found : nullptr;
    }

private:
    bool InTable(int32_t id) const { return id >= 0 && static_cast<std::size_t>(id) < _tableLimit; }

    Entry& SlotOf(int32_t id) {
        if (!InTable(id)) return _others[id];
        const auto i = static_cast<std::size_t>(id);
        if (i >= _table.size()) _table.resize(std::min(_tableLimit, std::max(i + 1, _table.size() * 2)));
        return _table[i];
    }

    std::size_t _tableLimit;
    std::vector<Entry> _table;
    std::unordered_map<int32_t, Entry> _others;
};

// A member of a class record and what it fills.
struct Member {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null; // Primitive members: fixed width
    int field = -1;                                // the record field it fills, or -1
};

struct Metadata {
    bool record = false; // of the record class; else a boxed enum value, with the one member value__
    std::vector<Member> members;
};

// A boxed enum value of an array.
struct PooledValue {
    PrimitiveType primitive;
    uint64_t bits;
};

// A member reference of a record's field, resolved at the end.
struct Deferred {
    uint32_t record;
    uint32_t field;
    int32_t id;
};

class Reader final : public FieldSource {
public:
    Reader(const ClassDescription& cls, std::span<const uint8_t> bytes, ArraySink& sink)
        : _cls(cls), _in(bytes), _objects(bytes.size()), _sink(sink) {}

    void Run() {
        ReadHeader();
        auto kind = static_cast<RecordType>(_in.U8());
        for (; kind == RecordType::BinaryLibrary; kind = static_cast<RecordType>(_in.U8())) ReadLibrary();
        if (kind != RecordType::BinaryArray) Leave();
        ReadRoot();
        for (;;) {
            switch (kind = static_cast<RecordType>(_in.U8())) {
            case RecordType::MessageEnd: return Finish();
            case RecordType::BinaryLibrary: ReadLibrary(); break;
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::ClassWithId: {
                // A class's records follow its root in the root's order; a value type's are inline.
                const std::size_t index = _recordCount;
                if (_cls.valueType || index >= _rootItems.size()) Leave();
                if (ReadRecord(kind) != _rootItems[index]) Leave();
                break;
            }
            case RecordType::BinaryObjectString: {
                const int32_t id = _in.I32();
                AddString(id, _in.String());
                break;
            }
            case RecordType::ArraySinglePrimitive: {
                const int32_t id = _in.I32();
                const int32_t length = _in.Count();
                ReadPrimitives(id, length, static_cast<PrimitiveType>(_in.U8()));
                break;
            }
            case RecordType::BinaryArray: ReadArray(); break;
            default: Leave();
            }
        }
    }

private:
    void ReadHeader() {
        if (_in.U8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) Leave();
        _rootId = _in.I32();
        (void)_in.I32(); // header id
        const int32_t major = _in.I32();
        const int32_t minor = _in.I32();
        if (major != 1 || minor != 0) Leave();
    }

    void ReadLibrary() {
        const int32_t id = _in.I32();
        if (!_libraries.emplace(id, _in.String()).second) Leave();
    }

    // The root array (its kind byte read), and for a value type its records.
    void ReadRoot() {
        const int32_t id = _in.I32();
        if (id != _rootId || _in.U8() != static_cast<uint8_t>(BinaryArrayType::Single) || _in.I32() != 1) Leave();
        const int32_t length = _in.Count();
        if (_in.U8() != static_cast<uint8_t>(BinaryType::Class) || _in.String() != _cls.name) Leave();
        UseRecordLibrary(_in.I32());
        _objects.Add(id, {Entry::Kind::Root});
        const auto count = static_cast<std::size_t>(length);
        if (!_cls.valueType) {
            _in.Need(uint64_t{5} * count); // each item a member reference
            _rootItems.resize(count);
            for (int32_t& item : _rootItems) {
                if (_in.U8() != static_cast<uint8_t>(RecordType::MemberReference)) Leave();
                item = _in.I32();
            }
            _sink.Reserve(count);
            return;
        }
        _in.Need(uint64_t{9} * count); // each item a class record of at least an id and a metadata id
        _sink.Reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto kind = static_cast<RecordType>(_in.U8());
            if (kind != RecordType::ClassWithMembersAndTypes && kind != RecordType::ClassWithId) Leave();
            (void)ReadRecord(kind);
        }
    }

    // A record (its kind byte read) into a new record of the sink; returns its id.
    int32_t ReadRecord(RecordType kind) {
        const int32_t id = _in.I32();
        const uint32_t metadata = kind == RecordType::ClassWithId ? ReuseMetadata(true) : ReadMetadata(true);
        _objects.Add(id, {Entry::Kind::Record, PrimitiveType::Null, metadata, 0});
        const auto index = static_cast<uint32_t>(_recordCount++);
        void* record = _sink.Add();
        for (const Member& member : _metadata[metadata].members) {
            if (member.type == BinaryType::Primitive) {
                _in.Need(static_cast<uint64_t>(PrimitiveSize(member.primitive)));
                const uint64_t bits = BitsAt(_in.data() + _in.offset(), member.primitive);
                _in.Skip(static_cast<uint64_t>(PrimitiveSize(member.primitive)));
                if (member.field >= 0) Fill(record, member.field, Current::Kind::Bits, member.primitive, bits);
                continue;
            }
            switch (static_cast<RecordType>(_in.U8())) {
            case RecordType::ObjectNull:
                if (member.field >= 0) Fill(record, member.field, Current::Kind::Null);
                break;
            case RecordType::MemberReference: {
                const int32_t target = _in.I32();
                if (member.field >= 0) _deferred.push_back({index, static_cast<uint32_t>(member.field), target});
                else _references.push_back(target);
                break;
            }
            case RecordType::BinaryObjectString: {
                const int32_t stringId = _in.I32();
                const std::string_view text = _in.String();
                AddString(stringId, text);
                if (member.field >= 0) {
                    if (_cls.fields[static_cast<std::size_t>(member.field)].kind != FieldKind::String) Leave();
                    _current.text = text;
                    Fill(record, member.field, Current::Kind::Text);
                }
                break;
            }
            default: Leave();
            }
        }
        return id;
    }

    // A ClassWithId's metadata: that of an earlier class record, of the kind asked for.
    uint32_t ReuseMetadata(bool record) {
        const Entry* owner = _objects.Find(_in.I32());
        if (!owner || (owner->kind != Entry::Kind::Record && owner->kind != Entry::Kind::Boxed)) Leave();
        if (_metadata[owner->index].record != record) Leave();
        return owner->index;
    }

    // A ClassWithMembersAndTypes's class name, members and library: of the record class, with each
    // member matched to its field, or a boxed enum value.
    uint32_t ReadMetadata(bool record) {
        if ((_in.String() == _cls.name) != record) Leave();
        const int32_t count = _in.Count();
        if (count > kMaxMembers) Leave();
        const auto n = static_cast<std::size_t>(count);
        std::array<std::string_view, kMaxMembers> names;
        for (std::size_t i = 0; i < n; ++i) {
            names[i] = _in.String();
            for (std::size_t j = 0; j < i; ++j)
                if (names[j] == names[i]) Leave();
        }
        Metadata meta;
        meta.record = record;
        meta.members.resize(n);
        for (Member& member : meta.members) member.type = static_cast<BinaryType>(_in.U8());
        for (Member& member : meta.members) {
            switch (member.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                member.primitive = static_cast<PrimitiveType>(_in.U8());
                if (!IsValuePrimitive(member.primitive)) Leave();
                if (member.type == BinaryType::Primitive && !IsFixedWidth(member.primitive)) Leave();
                break;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: break;
            case BinaryType::SystemClass: (void)_in.String(); break;
            case BinaryType::Class:
                (void)_in.String();
                _libraryUses.push_back(_in.I32());
                break;
            default: Leave();
            }
        }
        const int32_t library = _in.I32();
        if (record) {
            UseRecordLibrary(library);
            for (std::size_t i = 0; i < n; ++i) MatchField(meta.members[i], names[i]);
        } else {
            _libraryUses.push_back(library);
            const bool boxed = n == 1 && names[0] == "value__" && meta.members[0].type == BinaryType::Primitive &&
                               IsIntegerPrimitive(meta.members[0].primitive);
            if (!boxed) Leave();
        }
        _metadata.push_back(std::move(meta));
        return static_cast<uint32_t>(_metadata.size() - 1);
    }

    // The field a record member fills; gives up where the member's type cannot fill it here.
    void MatchField(Member& member, std::string_view name) const {
        for (std::size_t f = 0; f < _cls.fields.size(); ++f)
            if (_cls.fields[f].name == name) member.field = static_cast<int>(f);
        if (member.field < 0) return;
        const FieldDescription& field = _cls.fields[static_cast<std::size_t>(member.field)];
        if (member.type == BinaryType::Primitive) {
            if (field.kind != FieldKind::Primitive) Leave();
            if (field.enumValue ? !IsIntegerPrimitive(member.primitive) : member.primitive != field.primitive) Leave();
        } else if (field.kind == FieldKind::Primitive) {
            Leave(); // a boxed or typed value in an object slot
        }
    }

    // The record class's library, here or in the root: checked by simple name at the end.
    void UseRecordLibrary(int32_t library) {
        if (library == 0) Leave();
        _libraryUses.push_back(library);
        if (library != _recordLibrary) _recordLibraries.push_back(library);
        _recordLibrary = library;
    }

    void AddString(int32_t id, std::string_view text) {
        _objects.Add(id, {Entry::Kind::String, PrimitiveType::Null, OffsetOf(text.data()), static_cast<uint32_t>(text.size())});
    }

    uint32_t OffsetOf(const void* at) const {
        return static_cast<uint32_t>(static_cast<const uint8_t*>(at) - _in.data());
    }

    void ReadPrimitives(int32_t id, int32_t length, PrimitiveType type) {
        if (!IsFixedWidth(type)) Leave();
        const uint64_t bytes = static_cast<uint64_t>(length) * static_cast<uint64_t>(PrimitiveSize(type));
        _in.Need(bytes);
        _objects.Add(id, {Entry::Kind::Primitives, type, static_cast<uint32_t>(_in.offset()), static_cast<uint32_t>(length)});
        _in.Skip(bytes);
    }

    // A BinaryArray at the top level (its kind byte read): of a primitive, or of boxed enum values.
    void ReadArray() {
        const int32_t id = _in.I32();
        if (_in.U8() != static_cast<uint8_t>(BinaryArrayType::Single) || _in.I32() != 1) Leave();
        const int32_t length = _in.Count();
        const auto itemType = static_cast<BinaryType>(_in.U8());
        if (itemType == BinaryType::Primitive) return ReadPrimitives(id, length, static_cast<PrimitiveType>(_in.U8()));
        if (itemType != BinaryType::Class) Leave();
        (void)_in.String(); // the enum's class name: any, as the decoder takes any
        _libraryUses.push_back(_in.I32());
        const auto first = static_cast<uint32_t>(_pool.size());
        for (int32_t i = 0; i < length; ++i) {
            const auto kind = static_cast<RecordType>(_in.U8());
            if (kind != RecordType::ClassWithMembersAndTypes && kind != RecordType::ClassWithId) Leave();
            const int32_t itemId = _in.I32();
            const uint32_t metadata = kind == RecordType::ClassWithId ? ReuseMetadata(false) : ReadMetadata(false);
            _objects.Add(itemId, {Entry::Kind::Boxed, PrimitiveType::Null, metadata, 0});
            const PrimitiveType type = _metadata[metadata].members[0].primitive;
            _in.Need(static_cast<uint64_t>(PrimitiveSize(type)));
            _pool.push_back({type, BitsAt(_in.data() + _in.offset(), type)});
            _in.Skip(static_cast<uint64_t>(PrimitiveSize(type)));
        }
        _objects.Add(id, {Entry::Kind::Enums, PrimitiveType::Null, first, static_cast<uint32_t>(length)});
    }

    void Finish() {
        if (!_cls.valueType && _recordCount != _rootItems.size()) Leave(); // a record missing
        for (int32_t id : _references)
            if (!_objects.Find(id)) Leave();
        for (int32_t library : _libraryUses)
            if (!_libraries.count(library)) Leave();
        const std::string_view simpleName = LibrarySimpleName(_cls.library);
        for (int32_t library : _recordLibraries)
            if (LibrarySimpleName(_libraries.at(library)) != simpleName) Leave();
        for (const Deferred& reference : _deferred) Resolve(reference);
    }

    // Fills a record's field from the string or array its member refers to.
    void Resolve(const Deferred& reference) {
        const Entry* target = _objects.Find(reference.id);
        if (!target) Leave();
        const FieldDescription& field = _cls.fields[reference.field];
        switch (field.kind) {
        case FieldKind::String:
            if (target->kind != Entry::Kind::String) Leave();
            _current.text = std::string_view(reinterpret_cast<const char*>(_in.data()) + target->index, target->count);
            return Fill(_sink.At(reference.record), static_cast<int>(reference.field), Current::Kind::Text);
        case FieldKind::PrimitiveArray:
            if (target->kind != Entry::Kind::Primitives || target->primitive != field.primitive) Leave();
            break;
        case FieldKind::EnumArray:
            if (target->kind != Entry::Kind::Enums && !(target->kind == Entry::Kind::Primitives && IsIntegerPrimitive(target->primitive)))
                Leave();
            break;
        case FieldKind::Primitive: Leave(); // never deferred: MatchField keeps references out
        }
        _current.list = target;
        Fill(_sink.At(reference.record), static_cast<int>(reference.field), Current::Kind::List);
    }

    // The value being read into a field, for the FieldSource calls of its read function.
    struct Current {
        enum class Kind { Bits, Null, Text, List };
        Kind kind = Kind::Null;
        PrimitiveType primitive = PrimitiveType::Null;
        uint64_t bits = 0;
        std::string_view text;
        const Entry* list = nullptr;
    };

    void Fill(void* record, int field, Current::Kind kind, PrimitiveType primitive = PrimitiveType::Null, uint64_t bits = 0) {
        _current.kind = kind;
        _current.primitive = primitive;
        _current.bits = bits;
        _field = &_cls.fields[static_cast<std::size_t>(field)];
        _field->read(record, *this);
    }

    // FieldSource. MatchField and Resolve let through only values of the field's kind.
    uint64_t Primitive(PrimitiveType type) override {
        if (!_field->enumValue) return _current.bits;
        std::optional<uint64_t> bits = ConvertInteger(_current.primitive, _current.bits, type);
        if (!bits) Leave();
        return *bits;
    }

    std::optional<std::string> String() override {
        if (_current.kind == Current::Kind::Null) return std::nullopt;
        return std::string(_current.text);
    }

    std::optional<std::size_t> BeginList() override {
        if (_current.kind == Current::Kind::Null) return std::nullopt;
        return _current.list->count;
    }

    uint64_t ListItem(std::size_t index) override {
        const Entry& list = *_current.list;
        PrimitiveType type = list.primitive;
        uint64_t bits = 0;
        if (list.kind == Entry::Kind::Primitives) {
            bits = BitsAt(_in.data() + list.index + index * static_cast<std::size_t>(PrimitiveSize(type)), type);
        } else {
            const PooledValue& value = _pool[list.index + index];
            type = value.primitive;
            bits = value.bits;
        }
        if (_field->kind == FieldKind::PrimitiveArray) return bits;
        std::optional<uint64_t> converted = ConvertInteger(type, bits, _field->primitive);
        if (!converted) Leave();
        return *converted;
    }

    const ClassDescription& _cls;
    Input _in;
    Objects _objects;
    ArraySink& _sink;
    int32_t _rootId = 0;
    std::vector<int32_t> _rootItems;           // a class's root: the ids of its records, in order
    std::size_t _recordCount = 0;
    std::vector<Metadata> _metadata;
    std::unordered_map<int32_t, std::string_view> _libraries;
    std::vector<int32_t> _libraryUses;         // every library id named, to resolve at the end
    std::vector<int32_t> _recordLibraries;     // those naming the record class's library
    int32_t _recordLibrary = 0;                // the last of those, to list each run once
    std::vector<int32_t> _references;          // member references that fill no field
    std::vector<Deferred> _deferred;
    std::vector<PooledValue> _pool;
    Current _current;
    const FieldDescription* _field = nullptr;
};

bool HasRepeatedFieldNames(const ClassDescription& cls) {
    for (std::size_t i = 0; i < cls.fields.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (cls.fields[i].name == cls.fields[j].name) return true;
    return false;
}

} // namespace

bool RecordReader::TryRead(const ClassDescription& cls, std::span<const uint8_t> bytes, ArraySink& sink) {
    // Offsets into the input are kept in 32 bits; a class that names a field twice fills both
    // from one member, which only the general decoder does.
    if (bytes.size() > std::numeric_limits<uint32_t>::max() || HasRepeatedFieldNames(cls)) return false;
    try {
        Reader(cls, bytes, sink).Run();
        return true;
    } catch (const GiveUp&) {
        sink.Clear();
        return false;
    }
}

} // namespace Engine::Nrbf::detail
