// The names and sizes of the stream's record and primitive kinds, shared by reader, writer and dump.
#include "Engine/Serialization/NrbfTypes.h"

#include <limits>

namespace Engine::Nrbf {

// There is no default case, so a stream byte cast to the enum without a matching enumerator, 18
// for example, falls through to the empty view at the end. The returned views refer to string
// literals and never expire.
std::string_view RecordName(RecordType type) {
    switch (type) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
    }
    return {};
}

// IsValuePrimitive takes an empty name to mean an undefined type, so an enumerator added without a
// case here would be refused there as well. The number 4 has no enumerator and yields the empty
// view.
std::string_view PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    }
    return {};
}

// A result of 0 means that no fixed width exists, not that the value takes no room.
// Writer::Primitive asserts on it, and ConvertInteger checks for integer types before it
// multiplies the size into a bit width.
int PrimitiveSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
    }
}

// Works by exclusion: the type must have a name, which rules out undefined numbers, and must not
// be one of the two named types that carry no value.
bool IsValuePrimitive(PrimitiveType type) {
    return !PrimitiveName(type).empty() && type != PrimitiveType::Null && type != PrimitiveType::String;
}

// Boolean and Char are left out, so ConvertInteger refuses them in either direction.
bool IsIntegerPrimitive(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64: return true;
    default: return false;
    }
}

// Tells the signed integers from the unsigned ones only. It is also false for Single, Double and
// TimeSpan, so ask it after IsIntegerPrimitive.
bool IsSignedPrimitive(PrimitiveType type) {
    return type == PrimitiveType::SByte || type == PrimitiveType::Int16 || type == PrimitiveType::Int32 ||
           type == PrimitiveType::Int64;
}

// Widens the source to a 64-bit number, checks that against the target's range, then cuts it to
// the target's width. SByte bits 0xFF become -1, which gives 0xFFFF as an Int16 but nothing as a
// Byte.
std::optional<uint64_t> ConvertInteger(PrimitiveType from, uint64_t bits, PrimitiveType to) {
    if (!IsIntegerPrimitive(from) || !IsIntegerPrimitive(to)) return std::nullopt;
    // The number, sign-extended from its width; a UInt64 above INT64_MAX fits only a UInt64.
    int64_t number = 0;
    // Marks a UInt64 whose top bit is set. Without it 0xFFFFFFFFFFFFFFFF would look like -1 after
    // the cast and be accepted as an SByte.
    bool above = false;
    switch (from) {
    case PrimitiveType::SByte: number = static_cast<int8_t>(bits); break;
    case PrimitiveType::Int16: number = static_cast<int16_t>(bits); break;
    case PrimitiveType::Int32: number = static_cast<int32_t>(bits); break;
    case PrimitiveType::Int64: number = static_cast<int64_t>(bits); break;
    case PrimitiveType::UInt64:
        above = bits > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        number = static_cast<int64_t>(bits);
        break;
    // These bits are taken whole, so those above the type's width must already be zero. The signed
    // cases drop them through their narrowing casts.
    default: number = static_cast<int64_t>(bits); break; // unsigned of up to 32 bits
    }
    const int width = PrimitiveSize(to) * 8;
    const bool isSigned = IsSignedPrimitive(to);
    bool fits = false;
    // The large UInt64 goes first because its number is negative here. 64-bit targets come next,
    // since the shifts below would overflow for them; for 8 bits those shifts give -128 to 127
    // signed and 0 to 255 unsigned.
    if (above) fits = to == PrimitiveType::UInt64;
    else if (width == 64) fits = isSigned || number >= 0;
    else if (isSigned) fits = number >= -(int64_t{1} << (width - 1)) && number < (int64_t{1} << (width - 1));
    else fits = number >= 0 && number < (int64_t{1} << width);
    if (!fits) return std::nullopt;
    // Clears the sign extension above the target's width, so -1 as an Int32 is returned as
    // 0xFFFFFFFF. A width of 64 needs its own mask because shifting by 64 is undefined.
    return static_cast<uint64_t>(number) & (width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1);
}

std::string_view LibrarySimpleName(std::string_view library) {
    // Without a comma find returns npos, and substr then keeps the whole name. The result is a
    // view into the argument and must not outlive its text.
    std::string_view name = library.substr(0, library.find(','));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

} // namespace Engine::Nrbf
