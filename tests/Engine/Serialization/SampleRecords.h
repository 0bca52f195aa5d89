// Record types for the stream module's tests: one with every kind of field, one shaped like
// the input recorder's point, and a value type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Serialization/NrbfClass.h"

namespace Samples {

// The tables below and the expected bytes in the tests share this one string, so a change to it
// reaches both sides together.
inline const std::string kLibrary = "Samples, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";

// The 16-bit base and the negative value exercise a narrow, signed enum field. No name stands for
// 0, which is why Everything::color starts at Red.
enum class Color : int16_t { Red = 1, Blue = -2 };
// The fixed base type lets tests hold any int32_t in a Key, named or not.
enum class Key : int32_t { None = 0, A = 97 };

struct Everything {
    bool flag = false;
    uint8_t u8 = 0;
    int8_t i8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f32 = 0.0f;
    double f64 = 0.0;
    Color color = Color::Red;
    // An empty optional stands for null in the stream, which differs from an engaged one holding
    // an empty string or vector.
    std::optional<std::string> text;
    std::optional<std::vector<int32_t>> numbers;
    std::optional<std::vector<double>> doubles;
    std::optional<std::vector<Key>> keys;

    // The order of the Field calls is the member order in the stream. Tests reach text and numbers
    // by the indexes 12 and 13, so a field added before them shifts those numbers.
    static const Engine::Nrbf::ClassTable<Everything>& NrbfClass() {
        static const auto table = Engine::Nrbf::ClassTable<Everything>("Samples.Everything", kLibrary)
                                      .Field<&Everything::flag>("flag")
                                      .Field<&Everything::u8>("u8")
                                      .Field<&Everything::i8>("i8")
                                      .Field<&Everything::i16>("i16")
                                      .Field<&Everything::u16>("u16")
                                      .Field<&Everything::i32>("i32")
                                      .Field<&Everything::u32>("u32")
                                      .Field<&Everything::i64>("i64")
                                      .Field<&Everything::u64>("u64")
                                      .Field<&Everything::f32>("f32")
                                      .Field<&Everything::f64>("f64")
                                      .Field<&Everything::color>("color")
                                      .Field<&Everything::text>("text")
                                      .Field<&Everything::numbers>("numbers")
                                      .Field<&Everything::doubles>("doubles")
                                      .EnumArrayField<&Everything::keys>("keys", "Samples.Key", kLibrary);
        return table;
    }
};

struct Point {
    int32_t frame = 0;
    std::optional<std::vector<Key>> keyCodes;
    float jx = 0.0f;
    float jy = 0.0f;

    // The byte-for-byte test expects the members in exactly this order. EnumArrayField also takes
    // the enum's class name and library, because both are written as the type of the keyCodes
    // member.
    static const Engine::Nrbf::ClassTable<Point>& NrbfClass() {
        static const auto table = Engine::Nrbf::ClassTable<Point>("Samples.Point", kLibrary)
                                      .Field<&Point::frame>("frame")
                                      .EnumArrayField<&Point::keyCodes>("keyCodes", "Samples.Key", kLibrary)
                                      .Field<&Point::jx>("jx")
                                      .Field<&Point::jy>("jy");
        return table;
    }
};

struct Pair {
    int32_t id = 0;
    bool claimed = false;

    static const Engine::Nrbf::ClassTable<Pair>& NrbfClass() {
        // ValueType makes an array hold its Pair records in place; Point, declared without it, is
        // written as references with the records after the array.
        static const auto table = Engine::Nrbf::ClassTable<Pair>("Samples.Pair", kLibrary, Engine::Nrbf::ClassKind::ValueType)
                                      .Field<&Pair::id>("id")
                                      .Field<&Pair::claimed>("claimed");
        return table;
    }
};

} // namespace Samples
