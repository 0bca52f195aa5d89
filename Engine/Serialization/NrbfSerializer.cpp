// Record encoding and decoding over the stream writer and reader.
#include "Engine/Serialization/NrbfSerializer.h"

#include <cassert>
#include <deque>
#include <limits>
#include <string>
#include <unordered_map>

#include "Engine/Serialization/NrbfReader.h"
#include "Engine/Serialization/NrbfRecordReader.h"
#include "Engine/Serialization/NrbfWriter.h"

namespace Engine::Nrbf {
namespace detail {
namespace {

// --- Writing.

class Encoder final : public FieldSink {
public:
    explicit Encoder(const ClassDescription& cls) : _cls(cls) {}

    // Ids are handed out in writing order. With one library, the root array is 1, the library 2
    // and the first record 3. The records lie `stride` bytes apart from `first`, which is not read
    // through when `count` is 0.
    std::vector<uint8_t> Array(const void* first, std::size_t stride, std::size_t count) {
        assert(count <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) && "an array holds at most 2^31 - 1 records");
        // An estimate: 5 bytes per field is a member reference, one kind byte and a four-byte id.
        // For 100 records of 3 fields it is 64 + 100 * (8 + 15) = 2364 bytes.
        _out.Reserve(64 + count * (8 + 5 * _cls.fields.size()));
        const int32_t rootId = NextId();
        _out.Header(rootId);
        WriteLibraries();
        MemberType itemType;
        itemType.binaryType = BinaryType::Class;
        itemType.className = _cls.name;
        itemType.libraryId = _libraryIds.at(_cls.library);
        _out.BinaryArray(rootId, static_cast<int32_t>(count), itemType);
        const auto* bytes = static_cast<const uint8_t*>(first);
        if (_cls.valueType) {
            // A value type's records are themselves the array's items, so each id is drawn only
            // when its record starts. If record 0 is 3 and holds one new string, the string is 4
            // and record 1 is 5.
            for (std::size_t i = 0; i < count; ++i) WriteRecord(NextId(), bytes + i * stride);
        } else {
            // A class's items are references written ahead of the records, so the ids are taken as
            // one block before any string or list can draw from the same counter. With firstItemId
            // 3 and two records, the references are 3 and 4, and the first string inside record 0
            // becomes 5.
            const int32_t firstItemId = _nextId;
            for (std::size_t i = 0; i < count; ++i) _out.MemberReference(NextId());
            for (std::size_t i = 0; i < count; ++i) WriteRecord(firstItemId + static_cast<int32_t>(i), bytes + i * stride);
        }
        return Finish();
    }

    // Here the record itself is the root, so it takes the id that the header names. The libraries
    // still come before it, because its metadata refers to them by id.
    std::vector<uint8_t> Object(const void* record) {
        const int32_t rootId = NextId();
        _out.Header(rootId);
        WriteLibraries();
        WriteRecord(rootId, record);
        return Finish();
    }

private:
    // An array that a field refers to, written after the records.
    struct PendingList {
        int32_t id;
        // Points into the class description's fields, so the description must outlive the
        // encoder's work.
        const FieldDescription* field;
        std::vector<uint64_t> items;
    };

    // One counter serves the root, records, strings, lists, boxed enum items and libraries, so no
    // two of them share an id. It starts at 1, which leaves 0 free to mean "no metadata written
    // yet".
    int32_t NextId() { return _nextId++; }

    // Declares every library before the root. RecordReader's loop over a value type's inline
    // records takes nothing but class records, so a library declared at its first use would push
    // the stream off the fast path. MemberTypeOf and WriteList also look ids up with at(), which
    // throws for a name not added here.
    void WriteLibraries() {
        AddLibrary(_cls.library);
        for (const FieldDescription& field : _cls.fields)
            if (field.kind == FieldKind::EnumArray) AddLibrary(field.enumLibrary);
    }

    void AddLibrary(const std::string& name) {
        if (_libraryIds.count(name)) return;
        int32_t id = NextId();
        _libraryIds.emplace(name, id);
        _out.Library(id, name);
    }

    // The first record carries the class name, member names and types; each later one only names
    // the first record's id as its metadata. Member values carry no names, so they must follow in
    // the order of `_cls.fields`, the order in which the metadata lists them.
    void WriteRecord(int32_t id, const void* record) {
        if (_recordMetadataId) {
            _out.ClassWithId(id, _recordMetadataId);
        } else {
            std::vector<std::string> names;
            std::vector<MemberType> types;
            for (const FieldDescription& field : _cls.fields) {
                names.push_back(field.name);
                types.push_back(MemberTypeOf(field));
            }
            _out.ClassWithMembersAndTypes(id, _cls.name, names, types, _libraryIds.at(_cls.library));
            _recordMetadataId = id;
        }
        for (const FieldDescription& field : _cls.fields) {
            // The field's write function calls back into the FieldSink methods below, and
            // BeginList needs to know which field it serves. Each call must produce exactly one
            // member value, or all values after it would be read as the wrong members.
            _field = &field;
            field.write(record, *this);
        }
        _field = nullptr;
    }

    MemberType MemberTypeOf(const FieldDescription& field) const {
        MemberType type;
        switch (field.kind) {
        case FieldKind::Primitive:
            type.binaryType = BinaryType::Primitive;
            type.primitive = field.primitive;
            break;
        case FieldKind::String: type.binaryType = BinaryType::String; break;
        case FieldKind::PrimitiveArray:
            type.binaryType = BinaryType::PrimitiveArray;
            type.primitive = field.primitive;
            break;
        case FieldKind::EnumArray:
            type.binaryType = BinaryType::Class;
            // The member is declared as the array type and the array's items as the enum itself:
            // for an enum class Color the member type is Color[], while WriteList gives its items
            // the type Color.
            type.className = field.enumClass + "[]";
            type.libraryId = _libraryIds.at(field.enumLibrary);
            break;
        }
        return type;
    }

    // FieldSink.
    void Primitive(PrimitiveType type, uint64_t bits) override { _out.Primitive(type, bits); }

    void String(const std::optional<std::string>& value) override {
        if (!value) return _out.ObjectNull();
        // Each distinct text is written once, where it first occurs, and referred to afterwards.
        // The id stored here is the one NextId() returns below, so nothing may draw an id in
        // between. With the counter at 7, the texts a, b, a give string 7, string 8 and a
        // reference to 7. An empty text is a string like the others; only an absent one is null.
        auto [it, added] = _stringIds.try_emplace(*value, _nextId);
        if (!added) return _out.MemberReference(it->second);
        _out.ObjectString(NextId(), *value);
    }

    void BeginList(std::optional<std::size_t> count) override {
        if (!count) return _out.ObjectNull();
        assert(*count <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) && "an array holds at most 2^31 - 1 items");
        // The member holds a forward reference; the array with this id follows in Finish. An empty
        // list is thus a reference to an array of length 0, distinct from the null written for an
        // absent list.
        int32_t id = NextId();
        _out.MemberReference(id);
        _pending.push_back({id, _field, {}});
        _pending.back().items.reserve(*count);
    }

    // Items go to the list begun last, so a field must hand over all its items before the next
    // BeginList.
    void ListItem(uint64_t bits) override { _pending.back().items.push_back(bits); }

    // The lists wait until here because a value type's records sit inside the root array, which is
    // complete only after the last record. They are written in the order they were begun.
    std::vector<uint8_t> Finish() {
        for (const PendingList& list : _pending) WriteList(list);
        _out.MessageEnd();
        return _out.Take();
    }

    void WriteList(const PendingList& list) {
        const FieldDescription& field = *list.field;
        // The length comes from the items received, not from the count announced to BeginList, so
        // it agrees with what is written below.
        const auto length = static_cast<int32_t>(list.items.size());
        if (field.kind == FieldKind::PrimitiveArray) {
            _out.ArraySinglePrimitive(list.id, length, field.primitive);
            for (uint64_t bits : list.items) _out.Primitive(field.primitive, bits);
            return;
        }
        MemberType itemType;
        itemType.binaryType = BinaryType::Class;
        itemType.className = field.enumClass;
        itemType.libraryId = _libraryIds.at(field.enumLibrary);
        _out.BinaryArray(list.id, length, itemType);
        // Starts at 0 for an enum not yet written and is shared by all lists of that enum, so only
        // its very first item carries the full metadata. If that item is 20, items 21 and 22 and
        // those of later lists name 20. The line break in the key keeps class and library names
        // from running together.
        int32_t& metadataId = _enumMetadataIds[field.enumClass + '\n' + field.enumLibrary];
        for (uint64_t bits : list.items) {
            int32_t id = NextId();
            if (metadataId) {
                _out.ClassWithId(id, metadataId);
            } else {
                static const std::string kValueMember[] = {"value__"};
                MemberType valueType;
                valueType.binaryType = BinaryType::Primitive;
                valueType.primitive = field.primitive;
                _out.ClassWithMembersAndTypes(id, field.enumClass, kValueMember, std::span(&valueType, 1), itemType.libraryId);
                metadataId = id;
            }
            _out.Primitive(field.primitive, bits);
        }
    }

    const ClassDescription& _cls;
    Writer _out;
    int32_t _nextId = 1;
    int32_t _recordMetadataId = 0;
    const FieldDescription* _field = nullptr;
    std::unordered_map<std::string, int32_t> _libraryIds;
    std::unordered_map<std::string, int32_t> _stringIds;
    std::unordered_map<std::string, int32_t> _enumMetadataIds;
    std::deque<PendingList> _pending;
};

// --- Reading.

struct DecodeFailure {
    Error error;
};

// Ends the decoding from any depth; Decode catches the failure and returns its error. Callers rely
// on this never returning, as String() does by having no return after it.
[[noreturn]] void Refuse(Error::Kind kind, std::string message) { throw DecodeFailure{{kind, std::move(message)}}; }

// An integer's number as text, for messages.
std::string IntegerText(PrimitiveType type, uint64_t bits) {
    // Signed types are first cut to their width so that the sign shows: the Int16 bits 0xFFFF give
    // -1, not 65535. The default case prints the bits as an unsigned number.
    switch (type) {
    case PrimitiveType::SByte: return std::to_string(static_cast<int8_t>(bits));
    case PrimitiveType::Int16: return std::to_string(static_cast<int16_t>(bits));
    case PrimitiveType::Int32: return std::to_string(static_cast<int32_t>(bits));
    case PrimitiveType::Int64: return std::to_string(static_cast<int64_t>(bits));
    default: return std::to_string(bits);
    }
}

// Walks a parsed Document and fills records through each field's read function. That function gets
// only this object, so `_field` and `_value` must be set before it is called, and `_list` is set
// by BeginList for the ListItem calls that follow.
class Decoder final : public FieldSource {
public:
    Decoder(const ClassDescription& cls, const Document& doc) : _cls(cls), _doc(doc) {}

    void Array(ArraySink& sink) {
        const Object& root = _doc.root();
        const auto* array = std::get_if<ArrayObject>(&root.body);
        if (!array) Refuse(Error::Kind::WrongType, "the stream holds " + Describe(root) + ", not an array of " + _cls.name);
        // The element type is checked even when the array is empty. A system class has no library
        // id, so 0 is passed and LibraryMatches says no, whatever the class name.
        bool ofRecords = (array->elementType.binaryType == BinaryType::Class ||
                          array->elementType.binaryType == BinaryType::SystemClass) &&
                         array->elementType.className == _cls.name &&
                         LibraryMatches(array->elementType.binaryType == BinaryType::Class ? array->elementType.libraryId : 0);
        if (!ofRecords) Refuse(Error::Kind::WrongType, "the stream holds " + Describe(root) + ", not an array of " + _cls.name);
        RequireVector(*array, [] { return std::string("the root array"); });
        // A run of nulls is one Value that stands for several items, so the two sizes differ when
        // there is a longer run: an object, a run of 3 and an object make 3 values for 5 items. A
        // lone null leaves the sizes equal and is refused in the loop below.
        if (array->items.size() != array->itemCount) Refuse(Error::Kind::WrongType, "the array of " + _cls.name + " holds nulls");
        sink.Reserve(array->items.size());
        for (std::size_t i = 0; i < array->items.size(); ++i) {
            _item = i;
            const Value& item = array->items[i];
            if (item.kind != Value::Kind::Object)
                Refuse(Error::Kind::WrongType, Where() + " of the array of " + _cls.name + " is " + Describe(item));
            // Parse has made sure that the reference resolves, so Find's result is used unchecked.
            // The sink gets its new record before the object's class is checked, and nothing here
            // removes it on failure: after an error the sink holds the records added so far.
            Record(*_doc.Find(item.objectId), sink.Add());
        }
    }

    void Single(void* record) {
        _item.reset();
        Record(_doc.root(), record);
    }

private:
    void Record(const Object& object, void* record) {
        const auto* cls = std::get_if<ClassObject>(&object.body);
        const ClassPlan* plan = cls ? &PlanOf(cls->metadata) : nullptr;
        if (!plan || !plan->record) Refuse(Error::Kind::WrongType, Where() + " is " + Describe(object) + ", not a " + _cls.name);
        // Goes by the class's fields, not by the stream's members, so members that match no field
        // are passed over.
        for (std::size_t f = 0; f < _cls.fields.size(); ++f) {
            if (plan->slots[f] < 0) continue; // not in the stream: the field keeps its default
            _field = &_cls.fields[f];
            _value = &cls->members[static_cast<std::size_t>(plan->slots[f])];
            _field->read(record, *this);
        }
    }

    bool LibraryMatches(int32_t libraryId) const {
        const Library* library = libraryId ? _doc.FindLibrary(libraryId) : nullptr;
        return library && LibrarySimpleName(library->name) == LibrarySimpleName(_cls.library);
    }

    // What a class's metadata means for the record: whether it is the record's class (by name and
    // library), and the member index of each field (-1: absent). Worked out once per metadata.
    struct ClassPlan {
        bool record = false;
        // Parallel to `_cls.fields`: for fields X, Y, Z and stream members Z, X it is 1, -1, 0.
        std::vector<int> slots;
    };

    const ClassPlan& PlanOf(uint32_t metadata) {
        // Sized once for all the metadata and never again, so the references returned stay valid
        // while other plans are worked out.
        if (_plans.empty()) _plans.resize(_doc.classes.size());
        std::optional<ClassPlan>& plan = _plans[metadata];
        if (!plan) {
            const ClassMetadata& meta = _doc.classes[metadata];
            plan.emplace();
            plan->record = meta.name == _cls.name && LibraryMatches(meta.system ? 0 : meta.libraryId);
            for (const FieldDescription& field : _cls.fields) {
                int slot = -1;
                for (std::size_t m = 0; m < meta.memberNames.size(); ++m)
                    if (meta.memberNames[m] == field.name) slot = static_cast<int>(m);
                plan->slots.push_back(slot);
            }
        }
        return *plan;
    }

    // `what` names the array in a message.
    template <class What>
    void RequireVector(const ArrayObject& array, const What& what) const {
        // The rank is tested before lowerBounds[0] is read. A jagged array can have a single
        // length too, hence the test of the array type; a SingleOffset array passes when its bound
        // is 0.
        bool vector = array.lengths.size() == 1 && array.lowerBounds[0] == 0 &&
                      (array.arrayType == BinaryArrayType::Single || array.arrayType == BinaryArrayType::SingleOffset);
        if (!vector) Refuse(Error::Kind::WrongType, what() + " is not a one-dimensional, zero-based array");
    }

    // Where the value being read stands, for messages (built only for one).
    std::string Where() const { return _item ? "item " + std::to_string(*_item) : "the root"; }
    std::string Member() const { return Where() + ", member " + _field->name + " of " + _cls.name; }
    std::string MemberItem(std::size_t index) const { return Member() + " item " + std::to_string(index); }

    std::string Describe(const Value& value) const {
        switch (value.kind) {
        case Value::Kind::Null:
        case Value::Kind::NullRun: return "null";
        case Value::Kind::Primitive: return "a " + std::string(PrimitiveName(value.primitive));
        case Value::Kind::Object: return Describe(*_doc.Find(value.objectId));
        }
        return "unknown";
    }

    std::string Describe(const Object& object) const {
        if (std::holds_alternative<StringObject>(object.body)) return "a string";
        if (const auto* cls = std::get_if<ClassObject>(&object.body)) return "a " + _doc.classes[cls->metadata].name;
        const auto& array = std::get<ArrayObject>(object.body);
        switch (array.elementType.binaryType) {
        case BinaryType::Primitive: return "an array of " + std::string(PrimitiveName(array.elementType.primitive));
        case BinaryType::Class:
        case BinaryType::SystemClass: return "an array of " + array.elementType.className;
        case BinaryType::String: return "an array of strings";
        default: return "an array of objects";
        }
    }

    // FieldSource.
    uint64_t Primitive(PrimitiveType type) override {
        // An enum field accepts any integer type whose number fits, but a plain primitive must
        // have exactly the field's type: an Int16 is not widened for an Int32 field.
        if (_field->enumValue) return EnumBits(*_value, type, [this] { return Member(); });
        if (_value->kind != Value::Kind::Primitive || _value->primitive != type)
            Refuse(Error::Kind::WrongType, Member() + " is " + Describe(*_value) + ", not a " + std::string(PrimitiveName(type)));
        return _value->bits;
    }

    // An enum value for a field of underlying type `type`: an integer, or a boxed enum (a class
    // with the one member value__, as the standard serializer writes enum members and items), of
    // any enum class and integer type, as long as the number fits `type`. `where` names the value
    // in a message.
    template <class Where>
    uint64_t EnumBits(const Value& item, PrimitiveType type, const Where& where) const {
        // Looks through a box when there is one. An object that is not a boxed enum stays as it is
        // and fails the next check, so the message describes the object itself.
        const Value* value = &item;
        if (item.kind == Value::Kind::Object) {
            const auto* boxed = std::get_if<ClassObject>(&_doc.Find(item.objectId)->body);
            if (boxed && boxed->members.size() == 1 && _doc.classes[boxed->metadata].memberNames[0] == "value__")
                value = &boxed->members[0];
        }
        if (value->kind != Value::Kind::Primitive || !IsIntegerPrimitive(value->primitive))
            Refuse(Error::Kind::WrongType, where() + " is " + Describe(item) + ", not an enum value");
        // Goes by the number, not the width: an Int32 of 200 fits a Byte, while 300 or -1 is
        // refused.
        std::optional<uint64_t> bits = ConvertInteger(value->primitive, value->bits, type);
        if (!bits)
            Refuse(Error::Kind::WrongType, where() + " (" + IntegerText(value->primitive, value->bits) + ") does not fit a " +
                                               std::string(PrimitiveName(type)));
        return *bits;
    }

    std::optional<std::string> String() override {
        if (_value->kind == Value::Kind::Null) return std::nullopt;
        if (_value->kind == Value::Kind::Object)
            if (const auto* text = std::get_if<StringObject>(&_doc.Find(_value->objectId)->body)) return text->value;
        Refuse(Error::Kind::WrongType, Member() + " is " + Describe(*_value) + ", not a string");
    }

    std::optional<std::size_t> BeginList() override {
        // Cleared first so that a list left from an earlier field cannot pass the check below when
        // this value is no object.
        _list = nullptr;
        if (_value->kind == Value::Kind::Null) return std::nullopt;
        if (_value->kind == Value::Kind::Object) _list = std::get_if<ArrayObject>(&_doc.Find(_value->objectId)->body);
        if (!_list) Refuse(Error::Kind::WrongType, Member() + " is " + Describe(*_value) + ", not an array");
        RequireVector(*_list, [this] { return Member(); });
        // Equal sizes mean that each stored value is one item, so ListItem can index them
        // directly. A lone null gets past this and is refused by ListItem, which names its
        // position.
        if (_list->items.size() != _list->itemCount) Refuse(Error::Kind::WrongType, Member() + " holds nulls");
        return _list->items.size();
    }

    uint64_t ListItem(std::size_t index) override {
        const Value& item = _list->items[index];
        const PrimitiveType type = _field->primitive;
        if (_field->kind == FieldKind::PrimitiveArray) {
            if (item.kind != Value::Kind::Primitive || item.primitive != type)
                Refuse(Error::Kind::WrongType, MemberItem(index) + " is " + Describe(item) + ", not a " + std::string(PrimitiveName(type)));
            return item.bits;
        }
        return EnumBits(item, type, [&] { return MemberItem(index); });
    }

    const ClassDescription& _cls;
    const Document& _doc;
    std::vector<std::optional<ClassPlan>> _plans; // by metadata index
    std::optional<std::size_t> _item; // the root array's item being read; none for a single record
    const FieldDescription* _field = nullptr;
    const Value* _value = nullptr;
    const ArrayObject* _list = nullptr;
};

template <class Fn>
std::optional<Error> Decode(const ClassDescription& cls, std::span<const uint8_t> bytes, Fn&& fn) {
    // The decoder keeps a reference to this Document, so it must live until `fn` returns.
    // Malformed streams come back as Parse's error; only refusals by the decoder travel as
    // exceptions.
    Result<Document> parsed = Parse(bytes);
    if (!parsed) return parsed.error();
    try {
        Decoder decoder(cls, parsed.value());
        fn(decoder);
    } catch (const DecodeFailure& failure) {
        return failure.error;
    }
    return std::nullopt;
}

} // namespace

std::vector<uint8_t> EncodeArray(const ClassDescription& cls, const void* first, std::size_t stride, std::size_t count) {
    return Encoder(cls).Array(first, stride, count);
}

std::vector<uint8_t> EncodeObject(const ClassDescription& cls, const void* record) { return Encoder(cls).Object(record); }

std::optional<Error> DecodeArray(const ClassDescription& cls, std::span<const uint8_t> bytes, ArraySink& sink) {
    // Falling through is right only because TryRead leaves the sink cleared when it returns false;
    // otherwise the general path would add its records after leftover ones. Every error thus comes
    // from the general path.
    if (RecordReader::TryRead(cls, bytes, sink)) return std::nullopt;
    return DecodeArrayFromDocument(cls, bytes, sink);
}

std::optional<Error> DecodeArrayFromDocument(const ClassDescription& cls, std::span<const uint8_t> bytes, ArraySink& sink) {
    return Decode(cls, bytes, [&](Decoder& decoder) { decoder.Array(sink); });
}

std::optional<Error> DecodeObject(const ClassDescription& cls, std::span<const uint8_t> bytes, void* record) {
    // Fields are filled one by one, so after an error the record may already hold some values from
    // the stream.
    return Decode(cls, bytes, [&](Decoder& decoder) { decoder.Single(record); });
}

} // namespace detail
} // namespace Engine::Nrbf
