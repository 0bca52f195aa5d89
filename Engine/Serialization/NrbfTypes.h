// The vocabulary of [MS-NRBF] streams (record kinds, member and primitive types, their names and
// sizes) and the result type of the module's readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace Engine::Nrbf {

// The first byte of every record.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a class record declares the type of each member.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The record kind's name ("ClassWithId"), or an empty view for a value outside the enum.
[[nodiscard]] std::string_view RecordName(RecordType type);
// The .NET name of a primitive type ("Int32"), or an empty view for a value outside the enum.
[[nodiscard]] std::string_view PrimitiveName(PrimitiveType type);
// Bytes of a fixed-width primitive on the wire; 0 for Char and Decimal (variable) and Null/String.
[[nodiscard]] int PrimitiveSize(PrimitiveType type);
// True for the types that may carry a value in a stream (every PrimitiveType but Null and String).
[[nodiscard]] bool IsValuePrimitive(PrimitiveType type);
// True for the eight integer types, the underlying types an enum may have.
[[nodiscard]] bool IsIntegerPrimitive(PrimitiveType type);
[[nodiscard]] bool IsSignedPrimitive(PrimitiveType type);
// The integer `bits` of integer type `from` as the bits of integer type `to` (as Value::bits holds
// them), or nothing when either type is no integer or the number does not fit `to`.
[[nodiscard]] std::optional<uint64_t> ConvertInteger(PrimitiveType from, uint64_t bits, PrimitiveType to);
// A library's simple name: its full name up to the first comma, without trailing spaces
// ("Tessera" for "Tessera, Version=0.0.0.0, ...").
[[nodiscard]] std::string_view LibrarySimpleName(std::string_view library);

// Why a stream was refused: it is not a valid stream (Malformed), or it is a valid one that
// holds something other than what was asked for (WrongType).
struct Error {
    enum class Kind { Malformed, WrongType };
    Kind kind = Kind::Malformed;
    std::string message;
};

// A value or the reason there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : _state(std::move(value)) {} // NOLINT: a value converts to a result
    Result(Error error) : _state(std::move(error)) {} // NOLINT: so does an error

    bool ok() const { return _state.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(_state); }
    const T& value() const { return std::get<0>(_state); }
    const Error& error() const { return std::get<1>(_state); }

private:
    std::variant<T, Error> _state;
};

} // namespace Engine::Nrbf
