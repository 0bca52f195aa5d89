// JSON rendering of a parsed stream.
#include "Engine/Serialization/NrbfDump.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <deque>
#include <ostream>

#include <nlohmann/json.hpp>

#include "Engine/Serialization/NrbfReader.h"
#include "Engine/Storage/Files.h"

namespace Engine::Nrbf {
namespace {

using Json = nlohmann::json;

// Strings shown again and runs of nulls make the text larger than the stream; past this many
// bytes of such text the dump gives up rather than exhaust memory.
constexpr uint64_t kExpansionBudget = uint64_t{256} << 20;

// Thrown by Spend from deep inside the rendering recursion and caught in DumpJson, which turns it
// into an Error.
struct TooLarge {};

// Picks the UTF-8 length from the size of the code point: 0x20AC takes the three-byte branch and
// becomes E2 82 AC. The code must be a valid code point; the reader's ReadChar sees to that by
// replacing surrogates and values beyond U+10FFFF.
std::string Utf8(uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// JSON has no literal for NaN or the infinities, and the library would write them as null, so they
// become strings here.
Json Floating(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

// A Single as the double with the same shortest decimal text, so 0.1f prints as 0.1.
Json Single(float value) {
    if (!std::isfinite(value)) return Floating(value);
    char text[32];
    // Converting 0.1f straight to double would print 0.10000000149011612; going through the
    // shortest text avoids that. That text fits easily in 32 characters.
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double shortest = 0;
    std::from_chars(text, end, shortest);
    return shortest;
}

// Turns a parsed Document into one JSON tree by following ids from the root. It counts on Parse
// having checked that referenced objects and libraries exist, so lookups are dereferenced without
// a test. The document must outlive the renderer and stay unchanged, since objects are told apart
// by their address.
class Renderer {
public:
    explicit Renderer(const Document& doc) : _doc(doc), _shown(doc.objects.size(), false) {}

    Json Render() {
        Json out;
        out["root"] = Reference(_doc.rootId, 0);
        Json others = Json::array();
        Drain(others);
        // What the root does not reach follows in document order. The flag is tested on each pass
        // because showing one object may also show later ones.
        for (const Object& object : _doc.objects) {
            if (_shown[Index(object)]) continue;
            others.push_back(Show(object, 0));
            Drain(others);
        }
        if (!others.empty()) out["objects"] = std::move(others);
        if (_doc.trailingBytes > 0) out["trailingBytes"] = _doc.trailingBytes;
        return out;
    }

private:
    // Valid only for an element of _doc.objects itself; a copy of an object would give a
    // meaningless position.
    std::size_t Index(const Object& object) const { return static_cast<std::size_t>(&object - _doc.objects.data()); }

    void Spend(uint64_t bytes) {
        // The sum cannot wrap, because the first step past the budget throws.
        _spent += bytes;
        if (_spent > kExpansionBudget) throw TooLarge{};
    }

    void Drain(Json& others) {
        while (!_deferred.empty()) {
            const Object* object = _deferred.front();
            _deferred.pop_front();
            // An object met several times at the depth limit is queued each time, so it may
            // already be shown when its turn comes. Show can queue more objects, which this same
            // loop then handles.
            if (!_shown[Index(*object)]) others.push_back(Show(*object, 0));
        }
    }

    Json Reference(int32_t id, int depth) {
        const Object& object = *_doc.Find(id);
        if (const auto* text = std::get_if<StringObject>(&object.body)) {
            // The first showing is text the stream itself holds, so only repeats are charged, with
            // 2 for the quotes. A string of 1 MiB reaches the limit at its 256th repeat.
            if (_shown[Index(object)]) Spend(text->value.size() + 2);
            _shown[Index(object)] = true;
            return text->value;
        }
        if (_shown[Index(object)]) return Json{{"ref", id}};
        // This bounds the recursion. In a chain of 200 nested objects the first 64 appear under
        // the root, and the rest start again at depth 0 in three entries of "objects". Strings
        // return above and are never queued.
        if (depth >= kDumpInlineDepth) {
            _deferred.push_back(&object);
            return Json{{"ref", id}};
        }
        return Show(object, depth);
    }

    Json Show(const Object& object, int depth) {
        // Marked before the contents are rendered, so a cycle back to this object finds the flag
        // and ends in a "ref".
        _shown[Index(object)] = true;
        // Reached for strings that nothing shown refers to; the others are written in place by
        // Reference.
        if (const auto* text = std::get_if<StringObject>(&object.body)) return Json{{"id", object.id}, {"string", text->value}};
        Json out;
        out["id"] = object.id;
        if (const auto* cls = std::get_if<ClassObject>(&object.body)) {
            const ClassMetadata& meta = _doc.classes[cls->metadata];
            out["class"] = meta.name;
            if (!meta.system) out["library"] = _doc.FindLibrary(meta.libraryId)->name;
            Json members = Json::object();
            // Names work as keys without loss because the reader refuses a class that names a
            // member twice.
            for (std::size_t i = 0; i < cls->members.size(); ++i) members[meta.memberNames[i]] = Item(cls->members[i], depth + 1);
            out["members"] = std::move(members);
            return out;
        }
        const auto& array = std::get<ArrayObject>(object.body);
        out["array"] = TypeName(array.elementType);
        if (array.elementType.binaryType == BinaryType::Class)
            out["library"] = _doc.FindLibrary(array.elementType.libraryId)->name;
        // The reader stores one lower bound for each length, so index 0 exists here.
        bool plain = array.lengths.size() == 1 && array.lowerBounds[0] == 0;
        if (!plain) {
            out["lengths"] = array.lengths;
            out["lowerBounds"] = array.lowerBounds;
        }
        Json items = Json::array();
        for (const Value& item : array.items) {
            if (item.kind == Value::Kind::NullRun) {
                // Charged before the loop, at 5 bytes for "null" and its comma. A run of 53687091
                // nulls costs 268435455 and just fits; one more null throws before anything is
                // added.
                Spend(uint64_t{5} * item.count);
                for (uint32_t i = 0; i < item.count; ++i) items.push_back(nullptr);
            } else {
                items.push_back(Item(item, depth + 1));
            }
        }
        out["items"] = std::move(items);
        return out;
    }

    Json Item(const Value& value, int depth) {
        switch (value.kind) {
        case Value::Kind::Null:
        case Value::Kind::NullRun: return nullptr;
        case Value::Kind::Object: return Reference(value.objectId, depth);
        case Value::Kind::Primitive: return Primitive(value);
        }
        return nullptr;
    }

    // The reader keeps values as raw, zero-extended bits, so the casts here restore the sign: an
    // SByte stored as 0xFF comes out as -1.
    Json Primitive(const Value& value) const {
        const uint64_t bits = value.bits;
        switch (value.primitive) {
        case PrimitiveType::Boolean: return bits != 0;
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64: return bits;
        case PrimitiveType::SByte: return static_cast<int8_t>(bits);
        case PrimitiveType::Int16: return static_cast<int16_t>(bits);
        case PrimitiveType::Int32: return static_cast<int32_t>(bits);
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan: return static_cast<int64_t>(bits);
        case PrimitiveType::Single: return Single(std::bit_cast<float>(static_cast<uint32_t>(bits)));
        case PrimitiveType::Double: return Floating(std::bit_cast<double>(bits));
        case PrimitiveType::Char: return Utf8(static_cast<uint32_t>(bits));
        // For a Decimal the bits are a position in the document's list of texts, not a number.
        case PrimitiveType::Decimal: return _doc.decimals[bits];
        // The top two bits hold the kind and the lower 62 the ticks.
        case PrimitiveType::DateTime: return Json{{"ticks", bits & 0x3FFFFFFFFFFFFFFFull}, {"kind", bits >> 62}};
        default: return nullptr;
        }
    }

    static std::string TypeName(const MemberType& type) {
        switch (type.binaryType) {
        case BinaryType::Primitive: return std::string(PrimitiveName(type.primitive));
        case BinaryType::String: return "String";
        case BinaryType::Object: return "Object";
        case BinaryType::SystemClass:
        case BinaryType::Class: return type.className;
        case BinaryType::ObjectArray: return "Object[]";
        case BinaryType::StringArray: return "String[]";
        case BinaryType::PrimitiveArray: return std::string(PrimitiveName(type.primitive)) + "[]";
        }
        return "unknown";
    }

    const Document& _doc;
    std::vector<bool> _shown;
    std::deque<const Object*> _deferred;
    uint64_t _spent = 0;
};

} // namespace

Result<std::string> DumpJson(std::span<const uint8_t> bytes) {
    Result<Document> parsed = Parse(bytes);
    if (!parsed) return parsed.error();
    try {
        // Strings are copied from the stream without a UTF-8 check; the replace handler writes
        // U+FFFD for invalid bytes where the default would throw.
        return Renderer(parsed.value()).Render().dump(2, ' ', false, Json::error_handler_t::replace);
    } catch (const TooLarge&) {
        return Error{Error::Kind::Malformed, "the stream expands to more than 256 MiB of repeated strings and nulls; too large to print"};
    }
}

int DumpFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    Files::ReadResult<std::vector<uint8_t>> bytes = Files::ReadBytes(file);
    if (!bytes) {
        err << file.string() << ": cannot read the file: " << bytes.reason << "\n";
        return 1;
    }
    // The whole text is built before anything goes to `out`, so a failed dump leaves `out`
    // untouched.
    Result<std::string> json = DumpJson(bytes.data);
    if (!json) {
        err << file.string() << ": not a valid save stream: " << json.error().message << "\n";
        return 1;
    }
    out << json.value() << "\n";
    return 0;
}

} // namespace Engine::Nrbf
