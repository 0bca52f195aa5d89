// The direct record reader against the general one: it takes the layouts the writers produce,
// gives the records the Document gives, and leaves to the general reader whatever else comes,
// down to every corruption of a valid stream (run under AddressSanitizer too).
#include "Engine/Serialization/NrbfRecordReader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Serialization/NrbfSerializer.h"
#include "Engine/Serialization/SampleRecords.h"
#include "Support/StreamBytes.h"

namespace {

using namespace Engine::Nrbf;
using Samples::Everything;
using Samples::Key;
using Samples::Pair;
using Samples::Point;
using TestSupport::StreamBytes;

template <class T>
struct Sink final : detail::ArraySink {
    void Reserve(std::size_t count) override { records.reserve(count); }
    void* Add() override { return &records.emplace_back(); }
    void* At(std::size_t index) override { return &records[index]; }
    void Clear() override { records.clear(); }
    std::vector<T> records;
};

// What each reader makes of a stream.
template <class T>
struct Readings {
    bool direct = false;             // the direct reader took it
    std::vector<uint8_t> directText; // and its records written again
    std::optional<Error> error;      // the general reader's error
    std::vector<uint8_t> generalText;
};

template <class T>
Readings<T> ReadBoth(std::span<const uint8_t> bytes) {
    Readings<T> readings;
    Sink<T> direct;
    readings.direct = detail::RecordReader::TryRead(T::NrbfClass(), bytes, direct);
    if (readings.direct) readings.directText = SerializeArray<T>(direct.records);
    else EXPECT_TRUE(direct.records.empty()) << "a reader that gives up leaves no records";
    Sink<T> general;
    readings.error = detail::DecodeArrayFromDocument(T::NrbfClass(), bytes, general);
    if (!readings.error) readings.generalText = SerializeArray<T>(general.records);
    return readings;
}

std::vector<Everything> EveryKindOfField() {
    std::vector<Everything> records(3);
    records[0].flag = true;
    records[0].i8 = -5;
    records[0].u64 = ~uint64_t{0};
    records[0].f64 = -0.0;
    records[0].color = Samples::Color::Blue;
    records[1].text = "\xc3\xa9t\xc3\xa9";
    records[1].numbers = std::vector<int32_t>{1, 2, 3};
    records[1].doubles = std::vector<double>{0.25};
    records[1].keys = std::vector<Key>{Key::A, Key::None};
    records[2].text = records[1].text; // written once, then referred to
    records[2].numbers = std::vector<int32_t>{};
    records[2].keys = std::vector<Key>{};
    return records;
}

// The standard serializer's form of two points: a library between records, the enum array's
// member typed as its class, boxed values with negative ids, a null list.
std::vector<uint8_t> StandardPoints() {
    StreamBytes s;
    s.header(1).library(2, Samples::kLibrary);
    s.classArray(1, 2, "Samples.Point", 2).ref(3).ref(4);
    s.library(7, "Keys, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    s.classWithTypes(3, "Samples.Point", {"frame", "keyCodes", "jx", "jy"}).u8s({0, 4, 0, 0}).u8(8).str("Samples.Key[]").i32(7);
    s.u8(11).u8(11).i32(2).i32(5).ref(5).f32(1.5f).f32(-2.0f);
    s.classWithId(4, 3).i32(6).null().f32(0.0f).f32(3.0f);
    s.classArray(5, 2, "Samples.Key", 7);
    s.classWithTypes(-11, "Samples.Key", {"value__"}).u8(0).u8(8).i32(7).i32(97);
    s.classWithId(-12, -11).i32(0);
    s.end();
    return s.bytes;
}

template <class T>
void ExpectTaken(const std::vector<uint8_t>& bytes) {
    Readings<T> readings = ReadBoth<T>(bytes);
    ASSERT_FALSE(readings.error) << readings.error->message;
    EXPECT_TRUE(readings.direct);
    EXPECT_EQ(readings.directText, readings.generalText);
}

TEST(NrbfRecordReader, TakesTheWritersLayoutsAndGivesTheDocumentsRecords) {
    std::vector<Point> points(2);
    points[0].frame = 9;
    points[0].keyCodes = std::vector<Key>{Key::A};
    {
        SCOPED_TRACE("every kind of field");
        ExpectTaken<Everything>(SerializeArray<Everything>(EveryKindOfField()));
    }
    {
        SCOPED_TRACE("no records");
        ExpectTaken<Everything>(SerializeArray<Everything>(std::vector<Everything>{}));
    }
    {
        SCOPED_TRACE("a value type");
        ExpectTaken<Pair>(SerializeArray<Pair>(std::vector<Pair>{{1, true}, {-2, false}}));
    }
    {
        SCOPED_TRACE("a class with an enum array");
        ExpectTaken<Point>(SerializeArray<Point>(points));
    }
    {
        SCOPED_TRACE("the standard serializer's form");
        ExpectTaken<Point>(StandardPoints());
    }
    Result<std::vector<Point>> standard = DeserializeArray<Point>(StandardPoints());
    ASSERT_TRUE(standard);
    ASSERT_EQ(standard.value().size(), 2u);
    EXPECT_EQ(standard.value()[0].keyCodes, (std::vector<Key>{Key::A, Key::None}));
    EXPECT_FALSE(standard.value()[1].keyCodes);
    EXPECT_EQ(standard.value()[1].jy, 3.0f);
}

TEST(NrbfRecordReader, LeavesOtherLayoutsToTheGeneralReader) {
    // Class records without member types, and an array of typed primitives: valid, and read the
    // general way.
    StreamBytes untyped;
    untyped.header(1).library(2, Samples::kLibrary);
    untyped.classArray(1, 1, "Samples.Everything", 2).ref(3);
    untyped.u8(3).i32(3).str("Samples.Everything").i32(2).str("i32").str("numbers").i32(2);
    untyped.u8(8).u8(8).i32(7).ref(4);
    untyped.u8(16).i32(4).i32(2).u8(8).u8(8).i32(5).u8(8).u8(8).i32(6).end();
    Readings<Everything> readings = ReadBoth<Everything>(untyped.bytes);
    EXPECT_FALSE(readings.direct);
    ASSERT_FALSE(readings.error) << readings.error->message;
    Result<std::vector<Everything>> records = DeserializeArray<Everything>(untyped.bytes);
    ASSERT_TRUE(records);
    EXPECT_EQ(records.value()[0].i32, 7);
    EXPECT_EQ(records.value()[0].numbers, (std::vector<int32_t>{5, 6}));

    // A stream of another record type: refused with the general reader's words.
    Result<std::vector<Pair>> pairs = DeserializeArray<Pair>(SerializeArray<Everything>(EveryKindOfField()));
    ASSERT_FALSE(pairs);
    EXPECT_EQ(pairs.error().kind, Error::Kind::WrongType);
    EXPECT_NE(pairs.error().message.find("not an array of Samples.Pair"), std::string::npos) << pairs.error().message;
}

// Every truncation of the sample streams, and every byte replaced by a few telling values: where
// the direct reader takes the result, the general one takes it too and gives the same records,
// and the loader's answer (records or error, word for word) is the general reader's.
template <class T>
void ExpectAgreement(std::span<const uint8_t> bytes, int& taken) {
    Readings<T> readings = ReadBoth<T>(bytes);
    if (readings.direct) {
        ++taken;
        ASSERT_FALSE(readings.error) << "the general reader refuses it: " << readings.error->message;
        ASSERT_EQ(readings.directText, readings.generalText);
    }
    Result<std::vector<T>> loaded = DeserializeArray<T>(bytes);
    ASSERT_EQ(loaded.ok(), !readings.error);
    if (!loaded) {
        EXPECT_EQ(loaded.error().message, readings.error->message);
        EXPECT_EQ(loaded.error().kind, readings.error->kind);
    }
}

template <class T>
void ExpectAgreementOnEveryCorruption(const std::vector<uint8_t>& stream) {
    int taken = 0;
    for (std::size_t length = 0; length <= stream.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        ExpectAgreement<T>(std::span(stream.data(), length), taken);
        if (testing::Test::HasFatalFailure()) return;
    }
    for (std::size_t at = 0; at < stream.size(); ++at) {
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0x01}, uint8_t{0x07}, uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xFF},
                              static_cast<uint8_t>(stream[at] ^ 1)}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " set to " + std::to_string(value));
            std::vector<uint8_t> bad = stream;
            bad[at] = value;
            ExpectAgreement<T>(bad, taken);
            if (testing::Test::HasFatalFailure()) return;
        }
    }
    EXPECT_GT(taken, 1) << "the direct reader took no corrupted stream: the test shows nothing";
}

TEST(NrbfRecordReader, AgreesWithTheGeneralReaderOnEveryCorruption) {
    {
        SCOPED_TRACE("every kind of field");
        ExpectAgreementOnEveryCorruption<Everything>(SerializeArray<Everything>(EveryKindOfField()));
    }
    {
        SCOPED_TRACE("a value type");
        ExpectAgreementOnEveryCorruption<Pair>(SerializeArray<Pair>(std::vector<Pair>{{1, true}, {-2, false}}));
    }
    {
        SCOPED_TRACE("the standard serializer's form");
        ExpectAgreementOnEveryCorruption<Point>(StandardPoints());
    }
}

} // namespace
