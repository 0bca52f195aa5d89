// Records through the stream serializer: every field kept, and the form the standard serializer writes.
#include "Engine/Serialization/NrbfSerializer.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "Engine/Serialization/NrbfReader.h"
#include "Engine/Serialization/SampleRecords.h"
#include "Support/RecordText.h"
#include "Support/StreamBytes.h"

namespace {

using namespace Engine::Nrbf;
using Samples::Everything;
using Samples::Key;
using Samples::Pair;
using Samples::Point;
using TestSupport::ArrayText;
using TestSupport::RecordText;
using TestSupport::StreamBytes;

// Both round-trip tests below use these four records. A field holds one value at a time, so the
// extremes are split between records[1] and records[2]; what a record leaves unset keeps the
// defaults from SampleRecords.h.
std::vector<Everything> EveryKindOfValue() {
    std::vector<Everything> records(4);
    // records[0]: all defaults, null string and arrays.
    Everything& low = records[1];
    low.flag = true;
    low.u8 = 255;
    low.i8 = -128;
    low.i16 = std::numeric_limits<int16_t>::min();
    low.u16 = 65535;
    low.i32 = std::numeric_limits<int32_t>::min();
    low.u32 = std::numeric_limits<uint32_t>::max();
    low.i64 = std::numeric_limits<int64_t>::min();
    low.u64 = std::numeric_limits<uint64_t>::max();
    // Negative zero equals 0.0f under ==, so a lost sign shows only when texts or bits are
    // compared.
    low.f32 = -0.0f;
    low.f64 = std::numeric_limits<double>::denorm_min();
    low.color = Samples::Color::Blue;
    // An empty string and empty arrays are engaged optionals, unlike the nulls of records[0]; the
    // two states must not merge on the way through the stream.
    low.text = "";
    low.numbers = std::vector<int32_t>{};
    low.doubles = std::vector<double>{};
    low.keys = std::vector<Key>{};
    Everything& high = records[2];
    high.i8 = 127;
    high.i16 = std::numeric_limits<int16_t>::max();
    high.i32 = std::numeric_limits<int32_t>::max();
    high.i64 = std::numeric_limits<int64_t>::max();
    high.f32 = std::bit_cast<float>(0x7fc00001u);             // a NaN with a payload
    // All exponent bits are set, the top fraction bit is clear and the lowest is set. Arithmetic
    // on such a value may set the top bit, so the field has to travel as raw bits.
    high.f64 = std::bit_cast<double>(0x7ff0000000000001ull);  // a signalling NaN
    high.color = static_cast<Samples::Color>(12345);          // not a named value
    high.text = "\xc3\x86r\xc3\xb8 \xe2\x80\x93 \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x9a\x80"; // "Ærø – 東京 🚀"
    high.numbers = std::vector<int32_t>{std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max()};
    high.doubles = std::vector<double>{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e308};
    high.keys = std::vector<Key>{Key::A, Key::None, static_cast<Key>(std::numeric_limits<int32_t>::min())};
    records[3].text = high.text; // the same string again: written once, then referenced
    records[3].f32 = std::numeric_limits<float>::denorm_min();
    return records;
}

// The records are compared as text because a NaN is unequal to itself: == on f32 and f64 would
// report records[2] as changed even when each bit survived.
TEST(NrbfSerializer, ArraysOfRecordsKeepEveryFieldBitForBit) {
    const std::vector<Everything> records = EveryKindOfValue();
    std::vector<uint8_t> bytes = SerializeArray<Everything>(records);
    Result<std::vector<Everything>> back = DeserializeArray<Everything>(bytes);
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(ArrayText(back.value()), ArrayText(records));
}

TEST(NrbfSerializer, SingleRecordsKeepEveryField) {
    for (const Everything& record : EveryKindOfValue()) {
        Result<Everything> back = DeserializeObject<Everything>(SerializeObject(record));
        ASSERT_TRUE(back) << back.error().message;
        EXPECT_EQ(RecordText(back.value()), RecordText(record));
    }
}

// An enum over UInt64 with values past 2^63, as a field and as the items of an enum array.
enum class Wide : uint64_t { Top = ~uint64_t{0} };
struct WideRecord {
    Wide wide = Wide{};
    std::optional<std::vector<Wide>> wides;
    // The function-local static is built on the first call and lives until the program ends, so
    // the returned reference stays valid.
    static const ClassTable<WideRecord>& NrbfClass() {
        static const auto table = ClassTable<WideRecord>("Samples.WideRecord", Samples::kLibrary)
                                      .Field<&WideRecord::wide>("wide")
                                      .EnumArrayField<&WideRecord::wides>("wides", "Samples.Wide", Samples::kLibrary);
        return table;
    }
};

TEST(NrbfSerializer, EnumsOverUInt64KeepValuesPast2To63) {
    WideRecord record;
    record.wide = Wide::Top;
    // 1 << 63 is 9223372036854775808, one more than int64_t can hold, and Top is
    // 18446744073709551615, which a signed 64-bit path would turn into -1. Wide{} is 0, a value
    // without a name.
    record.wides = std::vector<Wide>{static_cast<Wide>(uint64_t{1} << 63), Wide::Top, Wide{}};
    Result<std::vector<WideRecord>> array = DeserializeArray<WideRecord>(SerializeArray<WideRecord>(std::vector{record}));
    ASSERT_TRUE(array) << array.error().message;
    Result<WideRecord> single = DeserializeObject<WideRecord>(SerializeObject(record));
    ASSERT_TRUE(single) << single.error().message;
    for (const WideRecord& back : {array.value().at(0), single.value()}) {
        EXPECT_EQ(back.wide, Wide::Top);
        EXPECT_EQ(back.wides, record.wides);
    }
}

TEST(NrbfSerializer, EmptyArraysAndValueTypeArraysComeBack) {
    // An array of length zero is a success with no items, not an error.
    Result<std::vector<Point>> empty = DeserializeArray<Point>(SerializeArray<Point>(std::vector<Point>{}));
    ASSERT_TRUE(empty) << empty.error().message;
    EXPECT_TRUE(empty.value().empty());

    std::vector<Pair> pairs{{0, false}, {-1, true}, {std::numeric_limits<int32_t>::max(), true}};
    Result<std::vector<Pair>> back = DeserializeArray<Pair>(SerializeArray<Pair>(pairs));
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(ArrayText(back.value()), ArrayText(pairs));
}

// The exact bytes of the standard serializer's form for an array of a class with an enum array.
TEST(NrbfSerializer, WritesAnArrayOfAClassInTheStandardForm) {
    std::vector<Point> points(2);
    points[0].frame = 1;
    points[0].keyCodes = std::vector<Key>{Key::A, Key::None};
    points[0].jx = 0.5f;
    points[1].frame = 2;
    points[1].keyCodes = std::vector<Key>{Key::A};
    points[1].jy = -1.0f;

    // Object ids go level by level: 1 is the outer array, 2 the library, 3 and 4 the points, 5 and
    // 6 their key arrays, 7 to 9 the keys. The array names points 3 and 4 by reference before
    // either is written.
    StreamBytes expected;
    expected.header(1).library(2, Samples::kLibrary);
    expected.classArray(1, 2, "Samples.Point", 2).ref(3).ref(4);
    // One kind byte stands for each member: 0 for the primitives and 4 for keyCodes. Their details
    // follow in member order: 8 for the int32 frame, class name and library 2 for keyCodes, 11 for
    // each float. The next i32(2) is the record's own library, and then come the values 1,
    // reference 5, 0.5 and 0.
    expected.classWithTypes(3, "Samples.Point", {"frame", "keyCodes", "jx", "jy"})
        .u8s({0, 4, 0, 0}).u8(8).str("Samples.Key[]").i32(2).u8(11).u8(11).i32(2)
        .i32(1).ref(5).f32(0.5f).f32(0.0f);
    // The second point names object 3 as the source of its member names and types, so only its
    // values follow.
    expected.classWithId(4, 3).i32(2).ref(6).f32(0.0f).f32(-1.0f);
    expected.classArray(5, 2, "Samples.Key", 2);
    // Enum items stand inline in their array, each a record with the single member value__. The
    // first, id 7, also describes the class; items 8 and 9 point back to it, even though 9 belongs
    // to another array.
    expected.classWithTypes(7, "Samples.Key", {"value__"}).u8(0).u8(8).i32(2).i32(97);
    expected.classWithId(8, 7).i32(0);
    expected.classArray(6, 1, "Samples.Key", 2).classWithId(9, 7).i32(97);
    expected.end();
    EXPECT_EQ(SerializeArray<Point>(points), expected.bytes);
}

// A value type's records stand inline in the array; primitive arrays are ArraySinglePrimitive.
TEST(NrbfSerializer, WritesValueTypesInlineAndPrimitiveArraysAsSuch) {
    std::vector<Pair> pairs{{7, true}, {8, false}};
    StreamBytes expected;
    expected.header(1).library(2, Samples::kLibrary).classArray(1, 2, "Samples.Pair", 2);
    // Pair's members need no class names, so 0, 0 are their kinds and 8, 1 their types, int32 and
    // bool. No references come between the array and its first record.
    expected.classWithTypes(3, "Samples.Pair", {"id", "claimed"}).u8s({0, 0, 8, 1}).i32(2).i32(7).u8(1);
    expected.classWithId(4, 3).i32(8).u8(0).end();
    EXPECT_EQ(SerializeArray<Pair>(pairs), expected.bytes);

    Everything record;
    record.numbers = std::vector<int32_t>{5, -6};
    Result<Document> doc = Parse(SerializeObject(record));
    ASSERT_TRUE(doc) << doc.error().message;
    const auto& root = std::get<ClassObject>(doc.value().root().body);
    const ClassMetadata& meta = doc.value().classes[root.metadata];
    // Members are numbered from 0 in the order of the Field calls in Everything::NrbfClass, which
    // makes text 12 and numbers 13. This check catches a shifted index before the lines below rely
    // on it.
    ASSERT_EQ(meta.memberNames[13], "numbers");
    EXPECT_EQ(meta.memberTypes[13].binaryType, BinaryType::PrimitiveArray);
    // The member holds only an object id; the array is an object of its own, looked up by that id.
    const auto& numbers = std::get<ArrayObject>(doc.value().Find(root.members[13].objectId)->body);
    EXPECT_EQ(numbers.record, RecordType::ArraySinglePrimitive);
    EXPECT_EQ(numbers.elementType.primitive, PrimitiveType::Int32);
}

TEST(NrbfSerializer, WritesEqualStringsOnceAndRefersToThem) {
    std::vector<Everything> records(2);
    records[0].text = "same";
    records[1].text = "same";
    Result<Document> doc = Parse(SerializeArray<Everything>(records));
    ASSERT_TRUE(doc) << doc.error().message;
    std::vector<int32_t> textIds;
    // The document lists its objects flat, so the records are picked out by class name, and member
    // 12, text, gives the id each one refers to.
    for (const Object& object : doc.value().objects)
        if (const auto* cls = std::get_if<ClassObject>(&object.body))
            if (doc.value().classes[cls->metadata].name == "Samples.Everything") textIds.push_back(cls->members[12].objectId);
    ASSERT_EQ(textIds.size(), 2u);
    EXPECT_EQ(textIds[0], textIds[1]);
    // Equal ids alone would not rule out a second, unused copy, so the string objects of the whole
    // document are counted too.
    int strings = 0;
    for (const Object& object : doc.value().objects) strings += std::holds_alternative<StringObject>(object.body) ? 1 : 0;
    EXPECT_EQ(strings, 1);
}

} // namespace
