// The field table through which a record type describes itself to the stream serializer: its
// full class name, its library, whether it is a value type, and its fields by name.
//
// A record type T provides `static const Engine::Nrbf::ClassTable<T>& NrbfClass();` and is
// default-constructible and copyable. Fields are listed in the order the standard serializer
// writes them: the class's own fields in declaration order, then those of its base classes
// (a base class offers a function template that adds its fields to any derived table). Field
// types and how they appear in the stream:
//   bool, (u)int8/16/32/64_t, float, double   a primitive member of that type
//   an enum with an integer underlying type   a primitive of the underlying type (read also from
//                                             the boxed form the standard serializer writes)
//   std::optional<std::string>                a string object; nullopt is null
//   std::optional<std::vector<P>>             an array of primitives (P as above); nullopt is null
//   the same with EnumArrayField              an array of boxed enum values of a named enum class
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/Serialization/NrbfTypes.h"

namespace Engine::Nrbf {

// Receives a record's field values while it is written.
class FieldSink {
public:
    virtual void Primitive(PrimitiveType type, uint64_t bits) = 0;
    virtual void String(const std::optional<std::string>& value) = 0;
    // Null when `count` is empty; otherwise `count` ListItem calls follow.
    virtual void BeginList(std::optional<std::size_t> count) = 0;
    virtual void ListItem(uint64_t bits) = 0;

protected:
    ~FieldSink() = default;
};

// Supplies a record's field values while it is read; throws its own error for a value of the
// wrong kind.
class FieldSource {
public:
    virtual uint64_t Primitive(PrimitiveType type) = 0;
    virtual std::optional<std::string> String() = 0;
    // Empty for null; otherwise the item count, whose items ListItem returns.
    virtual std::optional<std::size_t> BeginList() = 0;
    virtual uint64_t ListItem(std::size_t index) = 0;

protected:
    ~FieldSource() = default;
};

enum class FieldKind { Primitive, String, PrimitiveArray, EnumArray };

struct FieldDescription {
    std::string name;
    FieldKind kind = FieldKind::Primitive;
    PrimitiveType primitive = PrimitiveType::Null; // Primitive and arrays: the (item) type
    bool enumValue = false;                        // Primitive: the field is an enum of that underlying type
    std::string enumClass;                         // EnumArray: full name of the enum type
    std::string enumLibrary;                       // EnumArray: its library
    void (*write)(const void* record, FieldSink& sink) = nullptr;
    void (*read)(void* record, FieldSource& source) = nullptr;
};

// The type-independent part of a class table, which the serializer works from.
struct ClassDescription {
    std::string name;     // full type name, e.g. "Tessera.Achievements.TreasureSaveData"
    std::string library;  // full library name, e.g. "Tessera, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
    bool valueType = false;
    std::vector<FieldDescription> fields;
};

enum class ClassKind { Class, ValueType };

namespace detail {

template <class T>
concept Scalar = (std::is_arithmetic_v<T> || std::is_enum_v<T>) && !std::is_same_v<T, char> &&
                 !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                 !std::is_same_v<T, char32_t> && !std::is_same_v<T, long double>;

template <Scalar T>
constexpr PrimitiveType PrimitiveOf() {
    if constexpr (std::is_enum_v<T>) {
        return PrimitiveOf<std::underlying_type_t<T>>();
    } else if constexpr (std::is_same_v<T, bool>) {
        return PrimitiveType::Boolean;
    } else if constexpr (std::is_same_v<T, float>) {
        static_assert(sizeof(float) == 4);
        return PrimitiveType::Single;
    } else if constexpr (std::is_same_v<T, double>) {
        static_assert(sizeof(double) == 8);
        return PrimitiveType::Double;
    } else if constexpr (std::is_signed_v<T>) {
        if constexpr (sizeof(T) == 1) return PrimitiveType::SByte;
        else if constexpr (sizeof(T) == 2) return PrimitiveType::Int16;
        else if constexpr (sizeof(T) == 4) return PrimitiveType::Int32;
        else return PrimitiveType::Int64;
    } else {
        if constexpr (sizeof(T) == 1) return PrimitiveType::Byte;
        else if constexpr (sizeof(T) == 2) return PrimitiveType::UInt16;
        else if constexpr (sizeof(T) == 4) return PrimitiveType::UInt32;
        else return PrimitiveType::UInt64;
    }
}

// The value's bits as the stream stores them, zero-extended.
template <Scalar T>
uint64_t ToBits(T value) {
    if constexpr (std::is_enum_v<T>) {
        return ToBits(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? 1 : 0;
    } else if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<uint32_t>(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<uint64_t>(value);
    } else {
        return static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    }
}

template <Scalar T>
T FromBits(uint64_t bits) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(FromBits<std::underlying_type_t<T>>(bits));
    } else if constexpr (std::is_same_v<T, bool>) {
        return bits != 0;
    } else if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<float>(static_cast<uint32_t>(bits));
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(bits);
    } else {
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    }
}

template <class M> struct ListTraits : std::false_type {};
template <Scalar E> struct ListTraits<std::optional<std::vector<E>>> : std::true_type {
    using Item = E;
};

template <class> struct MemberPointer;
template <class C, class M> struct MemberPointer<M C::*> {
    using Type = M;
};

template <class T, auto Member>
void WriteField(const void* record, FieldSink& sink) {
    const auto& value = static_cast<const T*>(record)->*Member;
    using M = std::remove_cvref_t<decltype(value)>;
    if constexpr (Scalar<M>) {
        sink.Primitive(PrimitiveOf<M>(), ToBits(value));
    } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        sink.String(value);
    } else {
        if (!value) return sink.BeginList(std::nullopt);
        sink.BeginList(value->size());
        for (const auto& item : *value) sink.ListItem(ToBits(item));
    }
}

template <class T, auto Member>
void ReadField(void* record, FieldSource& source) {
    auto& value = static_cast<T*>(record)->*Member;
    using M = std::remove_cvref_t<decltype(value)>;
    if constexpr (Scalar<M>) {
        value = FromBits<M>(source.Primitive(PrimitiveOf<M>()));
    } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        value = source.String();
    } else {
        using Item = typename ListTraits<M>::Item;
        std::optional<std::size_t> count = source.BeginList();
        if (!count) {
            value.reset();
            return;
        }
        value.emplace();
        value->reserve(*count);
        for (std::size_t i = 0; i < *count; ++i) value->push_back(FromBits<Item>(source.ListItem(i)));
    }
}

} // namespace detail

template <class T>
class ClassTable : public ClassDescription {
public:
    ClassTable(std::string className, std::string libraryName, ClassKind kind = ClassKind::Class) {
        name = std::move(className);
        library = std::move(libraryName);
        valueType = kind == ClassKind::ValueType;
    }

    // A field of T (or of a base class of T) under `fieldName`.
    template <auto Member>
    ClassTable& Field(std::string fieldName) {
        using M = typename detail::MemberPointer<decltype(Member)>::Type;
        FieldDescription field = Make<Member>(std::move(fieldName));
        if constexpr (detail::Scalar<M>) {
            field.kind = FieldKind::Primitive;
            field.primitive = detail::PrimitiveOf<M>();
            field.enumValue = std::is_enum_v<M>;
        } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
            field.kind = FieldKind::String;
        } else {
            static_assert(detail::ListTraits<M>::value, "a field is a scalar, an optional string or an optional vector of scalars");
            field.kind = FieldKind::PrimitiveArray;
            field.primitive = detail::PrimitiveOf<typename detail::ListTraits<M>::Item>();
        }
        fields.push_back(std::move(field));
        return *this;
    }

    // An optional vector of an enum, written as an array of the enum class `enumClass` of
    // library `enumLibrary`, each item a boxed value.
    template <auto Member>
    ClassTable& EnumArrayField(std::string fieldName, std::string enumClass, std::string enumLibrary) {
        using M = typename detail::MemberPointer<decltype(Member)>::Type;
        static_assert(detail::ListTraits<M>::value && std::is_enum_v<typename detail::ListTraits<M>::Item>,
                      "an enum array field is an optional vector of an enum");
        FieldDescription field = Make<Member>(std::move(fieldName));
        field.kind = FieldKind::EnumArray;
        field.primitive = detail::PrimitiveOf<typename detail::ListTraits<M>::Item>();
        field.enumClass = std::move(enumClass);
        field.enumLibrary = std::move(enumLibrary);
        fields.push_back(std::move(field));
        return *this;
    }

private:
    template <auto Member>
    static FieldDescription Make(std::string fieldName) {
        FieldDescription field;
        field.name = std::move(fieldName);
        field.write = &detail::WriteField<T, Member>;
        field.read = &detail::ReadField<T, Member>;
        return field;
    }
};

template <class T>
concept Record = std::default_initializable<T> && std::copy_constructible<T> && requires {
    { T::NrbfClass() } -> std::convertible_to<const ClassTable<T>&>;
};

} // namespace Engine::Nrbf
