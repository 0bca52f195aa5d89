// Writes records (see NrbfClass.h) as [MS-NRBF] streams in the form the standard serializer
// produces, and reads them back from any stream a conforming writer made for them.
//
// The form written, for an array of records:
//   header (root 1), the libraries the records name, the root BinaryArray of the record class,
//   then for a class the items as member references followed by the records (the first a class
//   record with member names and types, the later ones reusing its metadata), for a value type
//   the records inline as the items; then the arrays the records' fields refer to, in order (an
//   enum array is a BinaryArray of boxed values, each a class record with the one member
//   "value__"); then MessageEnd. Equal strings within a stream are written once and referenced.
// A single record is the same without the array: its class record is the root.
//
// What is read: the root must be a one-dimensional, zero-based array of the record class (or, for
// the single form, the record itself), its items class records of exactly that class; the class
// and library names are compared (the library by its simple name, before the version). Members
// are matched by name: a member the record does not know is skipped, a field the stream lacks
// keeps its default. Every present member must hold its field's kind: the exact primitive type,
// a string or null, an array or null. An enum, as a field or as the items of an enum array, may
// come as a boxed value of any enum class (the standard serializer's form: a class record with
// the one member value__) or as an integer of any type that fits (a primitive Int32 array among
// them); this writer writes enum fields as their underlying primitive, which the standard reader
// takes too. Null items are refused, as records here are values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Engine/Serialization/NrbfClass.h"
#include "Engine/Serialization/NrbfTypes.h"

namespace Engine::Nrbf {

namespace detail {

// The records an array decodes into.
class ArraySink {
public:
    virtual void Reserve(std::size_t count) = 0;
    virtual void* Add() = 0;                   // a new default record after the others
    virtual void* At(std::size_t index) = 0;   // a record added before
    virtual void Clear() = 0;                  // all records gone

protected:
    ~ArraySink() = default;
};

[[nodiscard]] std::vector<uint8_t> EncodeArray(const ClassDescription& cls, const void* first, std::size_t stride, std::size_t count);
[[nodiscard]] std::vector<uint8_t> EncodeObject(const ClassDescription& cls, const void* record);
// Reads an array of records: straight from the stream where RecordReader takes its form, else
// through the Document (DecodeArrayFromDocument). Either way the same records, or the same error.
[[nodiscard]] std::optional<Error> DecodeArray(const ClassDescription& cls, std::span<const uint8_t> bytes, ArraySink& sink);
// The general way alone: Parse, then the records out of the Document.
[[nodiscard]] std::optional<Error> DecodeArrayFromDocument(const ClassDescription& cls, std::span<const uint8_t> bytes,
                                                           ArraySink& sink);
[[nodiscard]] std::optional<Error> DecodeObject(const ClassDescription& cls, std::span<const uint8_t> bytes, void* record);

} // namespace detail

template <Record T>
[[nodiscard]] std::vector<uint8_t> SerializeArray(std::span<const T> records) {
    return detail::EncodeArray(T::NrbfClass(), records.data(), sizeof(T), records.size());
}

template <Record T>
[[nodiscard]] std::vector<uint8_t> SerializeObject(const T& record) {
    return detail::EncodeObject(T::NrbfClass(), &record);
}

template <Record T>
[[nodiscard]] Result<std::vector<T>> DeserializeArray(std::span<const uint8_t> bytes) {
    struct Sink final : detail::ArraySink {
        explicit Sink(std::vector<T>& out) : records(out) {}
        void Reserve(std::size_t count) override { records.reserve(count); }
        void* Add() override { return &records.emplace_back(); }
        void* At(std::size_t index) override { return &records[index]; }
        void Clear() override { records.clear(); }
        std::vector<T>& records;
    };
    std::vector<T> records;
    Sink sink(records);
    if (std::optional<Error> error = detail::DecodeArray(T::NrbfClass(), bytes, sink)) return std::move(*error);
    return records;
}

template <Record T>
[[nodiscard]] Result<T> DeserializeObject(std::span<const uint8_t> bytes) {
    T record;
    if (std::optional<Error> error = detail::DecodeObject(T::NrbfClass(), bytes, &record)) return std::move(*error);
    return record;
}

} // namespace Engine::Nrbf
