// The stream reader: every form the standard allows for the records, and refusal of what is not
// asked for, malformed, truncated or hostile (run under AddressSanitizer too).
#include "Engine/Serialization/NrbfReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "Engine/Serialization/NrbfDump.h"
#include "Engine/Serialization/NrbfSerializer.h"
#include "Engine/Serialization/SampleRecords.h"
#include "Support/RecordText.h"
#include "Support/StreamBytes.h"

namespace {

using namespace Engine::Nrbf;
using Samples::Everything;
using Samples::Key;
using Samples::Pair;
using Samples::Point;
using TestSupport::StreamBytes;

// Differs from Samples::kLibrary in its name. The tests expect an enum type from here to be
// accepted, since its values are what counts, but a record class from here to be refused.
const std::string kOtherLibrary = "Other, Version=9.0.0.0, Culture=neutral, PublicKeyToken=0123456789abcdef";

// Header, libraries 2 and 10, a root array (id 1) of one Point (id 3) whose keyCodes member
// has the binary type and additional info given and refers to object 4, which `keyCodesArray`
// writes.
std::vector<uint8_t> PointStream(uint8_t keyCodesBinaryType, const std::function<void(StreamBytes&)>& keyCodesInfo,
                                 const std::function<void(StreamBytes&)>& keyCodesArray) {
    StreamBytes s;
    s.header(1).library(2, Samples::kLibrary).library(10, kOtherLibrary);
    // The one item is a reference to a record that comes later, so the array cannot be completed
    // until object 3 has been read.
    s.classArray(1, 1, "Samples.Point", 2).ref(3);
    s.classWithTypes(3, "Samples.Point", {"frame", "keyCodes", "jx", "jy"}).u8s({0, keyCodesBinaryType, 0, 0}).u8(8);
    // Additional info stands in member order, so that of keyCodes has to fall between the Int32
    // code 8 of frame and the two Single codes 11. Written anywhere else, it would shift the
    // meaning of the bytes after it.
    keyCodesInfo(s);
    s.u8(11).u8(11).i32(2);
    s.i32(7).ref(4).f32(1.5f).f32(-2.0f);
    // Comes after the Point is complete, as a record of its own at the top level. It must use id
    // 4, or the reference above has no target.
    keyCodesArray(s);
    s.end();
    return s.bytes;
}

TEST(NrbfReader, TakesEveryFormOfAnEnumArray) {
    // The three info writers go with the binary type of the case: 7, a primitive array, is
    // followed by the item's primitive code; 4, a class, by a name and a library id; 5, an object
    // array, by nothing.
    auto primitiveInfo = [](StreamBytes& s) { s.u8(8); };
    auto classInfo = [](StreamBytes& s) { s.str("Other.Keys[]").i32(10); };
    auto noInfo = [](StreamBytes&) {};
    struct Case {
        const char* name;
        uint8_t binaryType;
        std::function<void(StreamBytes&)> info;
        std::function<void(StreamBytes&)> array;
    };
    const Case cases[] = {
        {"ArraySinglePrimitive of Int32", 7, primitiveInfo, [](StreamBytes& s) { s.int32Array(4, {97, 0}); }},
        {"BinaryArray of primitive Int32", 7, primitiveInfo,
         [](StreamBytes& s) { s.u8(7).i32(4).u8(0).i32(1).i32(2).u8(0).u8(8).i32(97).i32(0); }},
        {"boxed values of an enum of another name and library", 4, classInfo,
         [](StreamBytes& s) {
             s.classArray(4, 2, "Other.Keys", 10);
             // Boxed values may carry negative ids, so the reader must not take an id below zero
             // for an error. The second box names -5 as the source of its metadata and adds just
             // its value, 0.
             s.classWithTypes(-5, "Other.Keys", {"value__"}).u8(0).u8(8).i32(10).i32(97);
             s.classWithId(-6, -5).i32(0);
         }},
        {"boxed values with a Byte underlying type", 4, classInfo,
         [](StreamBytes& s) {
             s.classArray(4, 2, "Other.Keys", 10);
             // Primitive code 2 is Byte, so each value takes one byte instead of four. Reading
             // them as Int32 would run into the next record.
             s.classWithTypes(5, "Other.Keys", {"value__"}).u8(0).u8(2).i32(10).u8(97);
             s.classWithId(6, 5).u8(0);
         }},
        {"ArraySingleObject of typed primitives", 5, noInfo,
         [](StreamBytes& s) { s.u8(16).i32(4).i32(2).u8(8).u8(8).i32(97).u8(8).u8(8).i32(0); }},
        {"SingleOffset array with lower bound 0", 7, primitiveInfo,
         [](StreamBytes& s) { s.u8(7).i32(4).u8(3).i32(1).i32(2).i32(0).u8(0).u8(8).i32(97).i32(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<std::vector<Point>> points = DeserializeArray<Point>(PointStream(c.binaryType, c.info, c.array));
        ASSERT_TRUE(points) << points.error().message;
        ASSERT_EQ(points.value().size(), 1u);
        const Point& p = points.value()[0];
        EXPECT_EQ(p.frame, 7);
        // The cases all spell the same two numbers: 97 is Key::A and 0 is Key::None.
        EXPECT_EQ(p.keyCodes, (std::vector<Key>{Key::A, Key::None}));
        EXPECT_EQ(p.jx, 1.5f);
        EXPECT_EQ(p.jy, -2.0f);
    }
}

// Class records without member types, values as typed primitive records, a string defined after
// its reference, a library record in front of a nested record, unknown members and members in
// another order: all allowed, the unknown member skipped, the absent fields at their defaults.
TEST(NrbfReader, TakesRecordsWithoutTypesForwardReferencesAndOtherMemberSets) {
    StreamBytes s;
    s.header(1).library(2, Samples::kLibrary);
    // Record 3 gives member names but no types. A primitive value must therefore bring its own, as
    // record 8 followed by a type code, which is how the reader knows that extra takes eight bytes
    // to skip.
    s.u8(3).i32(1).str("Samples.Everything").i32(4).str("extra").str("i32").str("text").str("doubles").i32(2);
    s.u8(8).u8(6).f64(3.25);           // extra: a Double the record does not know
    s.u8(8).u8(8).i32(-5);             // i32
    s.ref(7);                          // text: defined below
    // The library record fills no member slot: the array behind it is still the value of doubles.
    // Its one item, 0.5, is written in place and not referred to.
    s.library(3, kOtherLibrary).u8(15).i32(8).i32(1).u8(6).f64(0.5); // doubles: inline, after a library record
    s.string(7, "late").end();
    Result<Everything> record = DeserializeObject<Everything>(s.bytes);
    ASSERT_TRUE(record) << record.error().message;
    // Starts from the defaults and sets the three members that the stream and the class share, so
    // a field changed by the unknown member would show in the comparison.
    Everything expected;
    expected.i32 = -5;
    expected.text = "late";
    expected.doubles = std::vector<double>{0.5};
    EXPECT_EQ(TestSupport::RecordText(record.value()), TestSupport::RecordText(expected));
}

TEST(NrbfReader, RefusesStreamsOfOtherTypesAsWrongType) {
    // Writes the class record up to its library id; each case then adds the four member values.
    // keyCodes has type 2, any object, which needs no additional info and lets a case put null, a
    // string or an array there.
    auto point = [](StreamBytes& s, int32_t id) {
        s.classWithTypes(id, "Samples.Point", {"frame", "keyCodes", "jx", "jy"}).u8s({0, 2, 0, 0}).u8(8).u8(11).u8(11).i32(2);
    };
    struct Case {
        const char* name;
        std::function<void(StreamBytes&)> body; // after header(1) and library 2
        bool asArray;
        const char* fragment;
    };
    const Case cases[] = {
        {"an array of another class", [](StreamBytes& s) {
             s.classArray(1, 1, "Samples.Pair", 2).classWithTypes(3, "Samples.Pair", {"id", "claimed"}).u8s({0, 0, 8, 1}).i32(2).i32(1).u8(1);
         }, true, "not an array of Samples.Point"},
        {"a single record where an array is asked", [&](StreamBytes& s) { point(s, 1); s.i32(1).null().f32(0).f32(0); },
         true, "not an array of Samples.Point"},
        {"an array where a single record is asked", [&](StreamBytes& s) {
             s.classArray(1, 1, "Samples.Point", 2).ref(3);
             point(s, 3);
             s.i32(1).null().f32(0).f32(0);
         }, false, "not a Samples.Point"},
        {"an array of objects", [&](StreamBytes& s) {
             // The array is declared as one of plain objects. That its single item is a
             // Samples.Point does not help: the declared item type decides.
             s.u8(16).i32(1).i32(1).ref(3);
             point(s, 3);
             s.i32(1).null().f32(0).f32(0);
         }, true, "an array of objects, not an array of Samples.Point"},
        {"the class from a library of another name", [&](StreamBytes& s) {
             // The array is empty, so no item can be at fault and the refusal has to come from the
             // library of the declared class.
             s.library(5, kOtherLibrary).classArray(1, 0, "Samples.Point", 5);
         }, true, "not an array of Samples.Point"},
        {"an item of another class", [](StreamBytes& s) {
             // The array promises Samples.Point but refers to a Samples.Pair, so the declared type
             // alone is not enough and each item's class has to be checked as well.
             s.classArray(1, 1, "Samples.Point", 2).ref(3).classWithTypes(3, "Samples.Pair", {"id"}).u8(0).u8(8).i32(2).i32(1);
         }, true, "item 0 is a Samples.Pair, not a Samples.Point"},
        {"a null item", [](StreamBytes& s) { s.classArray(1, 3, "Samples.Point", 2).null().u8(13).u8(2); }, true, "null"},
        {"a member of another primitive type", [](StreamBytes& s) {
             s.classArray(1, 1, "Samples.Point", 2).ref(3);
             // Code 9 is Int64. The value 1 would fit an Int32, yet a plain numeric member is
             // refused by its type, unlike enum values, which are judged by whether they fit.
             s.classWithTypes(3, "Samples.Point", {"frame"}).u8(0).u8(9).i32(2).i64(1);
         }, true, "member frame of Samples.Point is a Int64, not a Int32"},
        {"a string where an array belongs", [&](StreamBytes& s) {
             s.classArray(1, 1, "Samples.Point", 2).ref(3);
             point(s, 3);
             s.i32(1).string(4, "A").f32(0).f32(0);
         }, true, "member keyCodes of Samples.Point is a string, not an array"},
        {"an enum value beyond 32 bits", [&](StreamBytes& s) {
             s.classArray(1, 1, "Samples.Point", 2).ref(3);
             point(s, 3);
             s.i32(1).ref(4).f32(0).f32(0);
             // 1 << 40 is 1099511627776, far above the Int32 maximum of 2147483647. Cutting it to
             // its low 32 bits would give 0, a valid-looking Key, so the value must be refused and
             // not narrowed.
             s.u8(16).i32(4).i32(1).u8(8).u8(9).i64(int64_t{1} << 40);
         }, true, "does not fit a Int32"},
        {"an item that is the array itself", [](StreamBytes& s) { s.classArray(1, 1, "Samples.Point", 2).ref(1); },
         true, "item 0 is an array of Samples.Point, not a Samples.Point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBytes s;
        s.header(1).library(2, Samples::kLibrary);
        c.body(s);
        s.end();
        // The two calls return different Result types, so the error is copied out here to let both
        // paths share the checks below. It stays empty if the stream was wrongly accepted.
        std::optional<Error> error;
        if (c.asArray) {
            Result<std::vector<Point>> r = DeserializeArray<Point>(s.bytes);
            if (!r) error = r.error();
        } else {
            Result<Point> r = DeserializeObject<Point>(s.bytes);
            if (!r) error = r.error();
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, Error::Kind::WrongType) << error->message;
        EXPECT_NE(error->message.find(c.fragment), std::string::npos) << error->message;
        // Keeps the two kinds of error apart: these streams are well formed and merely hold
        // something other than what was asked for.
        EXPECT_TRUE(Parse(s.bytes)) << "a valid stream all the same";
    }
}

// An enum field as the standard serializer writes it (a class member whose value is the enum
// boxed inline, with its one member value__) or as a plain integer; and bytes after the end.
TEST(NrbfReader, TakesEnumFieldsAsBoxedValuesAndIgnoresBytesAfterTheEnd) {
    // A Samples.Everything with members i32 = 5 and color, whose type and value `color` writes.
    auto record = [](StreamBytes& s, const std::function<void(StreamBytes&)>& color) {
        s.header(1).library(2, Samples::kLibrary);
        // The type codes are 0, primitive, for i32 and 4, class, for color. The info follows in
        // the same order, 8 for Int32 and then the enum's name and library; after it come the
        // record's own library id and the value 5. The value of color is left to the caller.
        s.classWithTypes(1, "Samples.Everything", {"i32", "color"}).u8s({0, 4}).u8(8).str("Samples.Color").i32(2).i32(2).i32(5);
        color(s);
    };
    auto boxed = [](uint8_t primitive, std::vector<uint8_t> bits) {
        // Captures by copy because the returned function outlives the parameters primitive and
        // bits.
        return [=](StreamBytes& s) {
            s.classWithTypes(-3, "Samples.Color", {"value__"}).u8(0).u8(primitive).i32(2);
            // The bits are the raw little-endian value, as wide as the primitive code says. FE FF
            // is 0xFFFE, or -2 as an Int16; 70 11 01 00 is 0x11170, or 70000, which no Int16 can
            // hold.
            s.bytes.insert(s.bytes.end(), bits.begin(), bits.end());
        };
    };
    struct Case {
        const char* name;
        std::function<void(StreamBytes&)> color;
        std::optional<int16_t> expected; // nothing: refused as WrongType
        const char* fragment = "";
    };
    const Case cases[] = {
        {"boxed Int16", boxed(7, {0xFE, 0xFF}), -2},
        {"boxed with another underlying type that fits", boxed(8, {0x01, 0, 0, 0}), 1},
        {"a typed primitive", [](StreamBytes& s) { s.u8(8).u8(7).u8s({0x39, 0x30}); }, 12345},
        {"boxed, too large for the field", boxed(8, {0x70, 0x11, 0x01, 0}), std::nullopt, "(70000) does not fit a Int16"},
        {"a class that is no boxed enum", [](StreamBytes& s) {
             // The name is that of the enum, but there are two members. A boxed enum has value__
             // alone, so this one is refused for its shape although its first value would fit.
             s.classWithTypes(-3, "Samples.Color", {"value__", "more"}).u8s({0, 0}).u8(7).u8(7).i32(2).u8s({1, 0, 2, 0});
         }, std::nullopt, "member color of Samples.Everything is a Samples.Color, not an enum value"},
        {"a string", [](StreamBytes& s) { s.string(3, "Blue"); }, std::nullopt, "is a string, not an enum value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBytes s;
        record(s, c.color);
        s.end();
        Result<Everything> read = DeserializeObject<Everything>(s.bytes);
        if (!c.expected) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().kind, Error::Kind::WrongType);
            EXPECT_NE(read.error().message.find(c.fragment), std::string::npos) << read.error().message;
            continue;
        }
        ASSERT_TRUE(read) << read.error().message;
        // Compared as a number, so a value such as 12345 needs no enumerator to match.
        EXPECT_EQ(static_cast<int16_t>(read.value().color), *c.expected);
        EXPECT_EQ(read.value().i32, 5);
    }

    StreamBytes tail;
    record(tail, boxed(7, {0x01, 0x00}));
    // 0x00 and 0x0B are also the codes of a header and of a MessageEnd, so a reader that went on
    // past the first end would take these bytes for records. They are counted, not interpreted.
    tail.end().u8s({0x00, 0x0B, 0xFF, 0x42});
    Result<Document> doc = Parse(tail.bytes);
    ASSERT_TRUE(doc) << doc.error().message;
    EXPECT_EQ(doc.value().trailingBytes, 4u);
    Result<Everything> read = DeserializeObject<Everything>(tail.bytes);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read.value().color, Samples::Color::Red);
    Result<std::string> json = DumpJson(tail.bytes);
    ASSERT_TRUE(json);
    EXPECT_NE(json.value().find("\"trailingBytes\": 4"), std::string::npos) << json.value();
}

// A Char decodes as strings do: an invalid UTF-8 sequence is U+FFFD, never the code point it
// spells, so an overlong "/" or NUL cannot pass for one. A lead byte takes the continuation
// bytes its form announces; a byte that is no continuation starts the next Char.
TEST(NrbfReader, DecodesAnInvalidCharAsTheReplacementCharacter) {
    constexpr uint32_t kBad = 0xFFFD;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> chars;
    };
    // One broken sequence gives one replacement, however long it is: F0 80 80 AF is a single Char,
    // not four. ED A0 80 spells the surrogate U+D800 and F4 90 80 80 spells U+110000, just past
    // the last code point. In the first case EF BF BD is a correct encoding of U+FFFD itself, so
    // that result is no error.
    const Case cases[] = {
        {"one-, two-, three- and four-byte forms", {'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xEF, 0xBF, 0xBD, 0xF4, 0x8F, 0xBF, 0xBF},
         {'A', 0xE9, 0x20AC, kBad, 0x10FFFF}},
        {"overlong NUL and slashes", {0xC0, 0x80, 0xC1, 0xAF, 0xE0, 0x80, 0xAF, 0xF0, 0x80, 0x80, 0xAF}, {kBad, kBad, kBad, kBad}},
        {"surrogates", {0xED, 0xA0, 0x80, 0xED, 0xBF, 0xBF}, {kBad, kBad}},
        {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80, 0xF7, 0xBF, 0xBF, 0xBF}, {kBad, kBad}},
        {"bytes that start no sequence", {0x80, 0xBF, 0xF8, 0xFF}, {kBad, kBad, kBad, kBad}},
        {"sequences cut short by the next Char", {0xE2, 0x82, 'A', 0xC3, 'B'}, {kBad, 'A', kBad, 'B'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBytes s;
        // The length counts Chars, not bytes: the first case has 5 Chars in 13 bytes. A decoder
        // that takes too few or too many bytes for one of them loses its place, so the MessageEnd
        // is missed and the parse fails too.
        s.header().u8(15).i32(1).i32(static_cast<int32_t>(c.chars.size())).u8(3);
        s.bytes.insert(s.bytes.end(), c.bytes.begin(), c.bytes.end());
        s.end();
        Result<Document> doc = Parse(s.bytes);
        ASSERT_TRUE(doc) << doc.error().message;
        std::vector<uint32_t> chars;
        for (const Value& item : std::get<ArrayObject>(doc.value().root().body).items) chars.push_back(static_cast<uint32_t>(item.bits));
        EXPECT_EQ(chars, c.chars);
    }
}

// A stream built to break one rule, and a piece of the message that must name this rule, so that a
// refusal for some other reason does not pass.
struct Malformed {
    const char* name;
    std::function<void(StreamBytes&)> build;
    const char* fragment;
};

TEST(NrbfReader, RefusesMalformedStreamsWithTheReason) {
    // Some of the numbers worked out: the prefix FF 7F holds seven bits per byte, 127 + 127 * 128
    // = 16383. Two dimensions of 65536 multiply to 2^32, which would wrap to 0 in 32 bits. Five
    // bytes of 0x80 each announce a further one, which makes the prefix too long.
    const Malformed cases[] = {
        {"an empty file", [](StreamBytes&) {}, "the file is empty"},
        {"no header", [](StreamBytes& s) { s.u8(7).i32(1); }, "not a serialization stream"},
        {"another version", [](StreamBytes& s) { s.u8(0).i32(1).i32(-1).i32(2).i32(0).end(); }, "stream version 2.0"},
        {"an unknown record kind", [](StreamBytes& s) { s.header().u8(0x55).end(); }, "unknown record kind 85"},
        {"a method call", [](StreamBytes& s) { s.header().u8(21).end(); }, "remoting calls"},
        {"a second header", [](StreamBytes& s) { s.header().header().end(); }, "a second header"},
        {"a string longer than the file", [](StreamBytes& s) { s.header().u8(6).i32(1).u8(0xFF).u8(0x7F).u8('x').end(); },
         "needs 16383 bytes"},
        {"a length prefix over 5 bytes", [](StreamBytes& s) { s.header().u8(6).i32(1).u8s({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).end(); },
         "length prefix"},
        {"more member names than bytes", [](StreamBytes& s) { s.header().library(2, "L").u8(5).i32(1).str("C").i32(1000000).end(); },
         "member names needs"},
        {"a primitive array longer than the file", [](StreamBytes& s) { s.header().u8(15).i32(1).i32(1 << 30).u8(8).end(); },
         "array items needs"},
        {"a negative array length", [](StreamBytes& s) { s.header().u8(15).i32(1).i32(-1).u8(8).end(); }, "negative"},
        {"an array of rank 0", [](StreamBytes& s) { s.header().u8(7).i32(1).u8(2).i32(0).end(); }, "array rank 0"},
        {"an array of 2^32 items", [](StreamBytes& s) { s.header().u8(7).i32(1).u8(2).i32(2).i32(65536).i32(65536).u8(2).end(); },
         "more than 2^31 - 1 items"},
        {"a run of nulls past the array's end", [](StreamBytes& s) { s.header().u8(16).i32(1).i32(2).u8(14).i32(3).end(); },
         "overruns the array"},
        {"a run of nulls outside an array", [](StreamBytes& s) {
             // The run is one null long and would fit the single member, but runs are allowed for
             // array items alone.
             s.header().library(2, "L").classWithTypes(1, "C", {"m"}).u8(2).i32(2).u8(13).u8(1).end();
         }, "outside an array"},
        {"a reference to a missing object", [](StreamBytes& s) { s.header().u8(16).i32(1).i32(1).ref(99).end(); },
         "reference to object 99"},
        {"an object id used twice", [](StreamBytes& s) { s.header().string(1, "a").string(1, "b").end(); }, "used twice"},
        {"metadata of no earlier class", [](StreamBytes& s) { s.header().classWithId(1, 42).end(); }, "no earlier class record"},
        {"a library never defined", [](StreamBytes& s) { s.header().classWithTypes(1, "C", {}).i32(77).end(); },
         "library 77 is named but never defined"},
        {"a member named twice", [](StreamBytes& s) {
             s.header().library(2, "L").classWithTypes(1, "C", {"a", "a"}).u8s({0, 0, 8, 8}).i32(2).i32(1).i32(2).end();
         }, "names member a twice"},
        {"an unknown member type", [](StreamBytes& s) { s.header().library(2, "L").classWithTypes(1, "C", {"a"}).u8(9).i32(2).end(); },
         "unknown member type 9"},
        {"a member of primitive type Null", [](StreamBytes& s) {
             s.header().library(2, "L").classWithTypes(1, "C", {"a"}).u8(0).u8(17).i32(2).end();
         }, "member type of Null"},
        {"a typed primitive of type String", [](StreamBytes& s) { s.header().u8(16).i32(1).i32(1).u8(8).u8(18).end(); },
         "MemberPrimitiveTyped of String"},
        {"a root id that is not in the stream", [](StreamBytes& s) { s.header(5).string(1, "a").end(); }, "root object 5"},
        {"a reference at the top level", [](StreamBytes& s) { s.header().ref(1).end(); }, "cannot stand outside an object"},
        {"no MessageEnd", [](StreamBytes& s) { s.header().string(1, "a"); }, "without its MessageEnd"},
        {"a MessageEnd inside an object", [](StreamBytes& s) { s.header().u8(16).i32(1).i32(1).end(); }, "MessageEnd inside"},
        {"metadata of 1000 members reused with 5 bytes left", [](StreamBytes& s) {
             // Spelled out by hand: 1000 names, 1000 type codes 0, 1000 primitive codes 2 for
             // Byte, the library id and 1000 one-byte values. The record that reuses this metadata
             // is tiny yet claims 1000 more values with 5 bytes left, so the size has to be
             // checked on reuse too.
             s.header().library(2, "L").u8(5).i32(1).str("C").i32(1000);
             for (int i = 0; i < 1000; ++i) s.str("m" + std::to_string(i));
             for (int i = 0; i < 1000; ++i) s.u8(0);
             for (int i = 0; i < 1000; ++i) s.u8(2);
             s.i32(2);
             for (int i = 0; i < 1000; ++i) s.u8(0);
             s.classWithId(2, 1).u8s({0, 0, 0, 0, 0});
         }, "member values needs"},
        {"objects nested 300 deep", [](StreamBytes& s) {
             // Well formed apart from its depth: each node is the next member of the one before,
             // and the null ends the chain. The limit is thus the one reason to refuse it.
             s.header().library(2, "L").classWithTypes(1, "Node", {"next"}).u8(2).i32(2);
             for (int i = 2; i < 300; ++i) s.classWithId(i, 1);
             s.null().end();
         }, "nested more than"},
        {"arrays nested 150 deep, each claiming a million items", [](StreamBytes& s) {
             s.header();
             // Each array is the first item of the one before. Its length cannot be held against
             // the bytes left, since a run of nulls fills many slots with five bytes. Reserving
             // the claimed lengths would ask for 150 million items from about 1350 bytes; the
             // reader must instead get as far as the MessageEnd and refuse it there.
             for (int i = 1; i <= 150; ++i) s.u8(16).i32(i).i32(1000000);
             s.end();
         }, "MessageEnd inside"},
        {"a Char cut off by the end of the file", [](StreamBytes& s) { s.header().u8(15).i32(1).i32(1).u8(3).u8(0xE2); }, "Char needs"},
        {"a Decimal that is not a number", [](StreamBytes& s) { s.header().u8(15).i32(1).i32(1).u8(5).str("1e5").end(); },
         "is not a decimal number"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBytes s;
        c.build(s);
        Result<Document> doc = Parse(s.bytes);
        ASSERT_FALSE(doc);
        EXPECT_EQ(doc.error().kind, Error::Kind::Malformed);
        EXPECT_NE(doc.error().message.find(c.fragment), std::string::npos) << doc.error().message;
        // The message has to start with the position, so whoever reads it can find the place in
        // the file.
        EXPECT_EQ(doc.error().message.rfind("at byte ", 0), 0u) << doc.error().message;
        // None of the streams is a usable array of points, but damage takes precedence: the answer
        // must be Malformed and not WrongType.
        Result<std::vector<Point>> points = DeserializeArray<Point>(s.bytes);
        ASSERT_FALSE(points);
        EXPECT_EQ(points.error().kind, Error::Kind::Malformed);
        EXPECT_FALSE(DumpJson(s.bytes));
    }
}

// Streams of every record kind the writer produces, and a hand-made one with the other forms.
std::vector<std::vector<uint8_t>> SampleStreams() {
    // The first record keeps its defaults. The others bring text beyond ASCII, filled arrays and,
    // in the third, an empty key list, which is not the same as an absent one.
    std::vector<Everything> records(3);
    records[1].text = "\xc3\xa9t\xc3\xa9";
    records[1].numbers = std::vector<int32_t>{1, 2, 3};
    records[1].doubles = std::vector<double>{0.25};
    records[1].keys = std::vector<Key>{Key::A, Key::None};
    // The same text as in the record before, so the stream also holds a reference to a string
    // already written.
    records[2].text = records[1].text;
    records[2].keys = std::vector<Key>{};
    std::vector<Pair> pairs{{1, true}, {2, false}};
    StreamBytes other;
    other.header(1).library(2, Samples::kLibrary);
    other.u8(3).i32(1).str("Samples.Everything").i32(3).str("i32").str("text").str("keys").i32(2);
    // Three slots filled in three ways: a typed Int32 97, a run of one null in the short form, 13,
    // and a run of one in the long form, 14. The text refers to object 4, which is defined in the
    // string array that follows.
    other.u8(8).u8(8).i32(3).ref(4).u8(16).i32(5).i32(3).u8(8).u8(8).i32(97).u8(13).u8(1).u8(14).i32(1);
    // The last array has lengths 1 and 2 and lower bounds -1 and 0, so it holds two Chars, though
    // they take three bytes: 'a' and the two-byte C3 A9.
    other.u8(17).i32(6).i32(2).string(4, "x").null().u8(7).i32(7).u8(5).i32(2).i32(1).i32(2).i32(-1).i32(0).u8(0).u8(3).u8s({'a', 0xC3, 0xA9}).end();
    return {SerializeArray<Everything>(records), SerializeObject(records[1]), SerializeArray<Pair>(pairs), other.bytes};
}

TEST(NrbfReader, RefusesEveryTruncationOfAValidStream) {
    for (const std::vector<uint8_t>& stream : SampleStreams()) {
        ASSERT_TRUE(Parse(stream)) << Parse(stream).error().message;
        // Stops short of the full length, which is valid. Length 0 is the empty file; the longest
        // cut lacks just the final MessageEnd, and that alone must be enough to refuse it.
        for (std::size_t length = 0; length < stream.size(); ++length) {
            std::span<const uint8_t> cut(stream.data(), length);
            Result<Document> doc = Parse(cut);
            ASSERT_FALSE(doc) << "cut at " << length;
            EXPECT_FALSE(DeserializeArray<Everything>(cut));
            EXPECT_FALSE(DumpJson(cut));
        }
    }
}

// Every byte of the sample streams replaced by a few telling values: whatever comes out is a
// result or an error with a reason, never a crash (AddressSanitizer watches this test).
TEST(NrbfReader, SurvivesEverySingleByteCorruption) {
    for (const std::vector<uint8_t>& stream : SampleStreams()) {
        for (std::size_t at = 0; at < stream.size(); ++at) {
            // The values aim at codes and lengths: 0x7F is the largest one-byte length prefix, and
            // 0x80 announces another byte. Where the byte already has the value, the stream stays
            // valid, so the test has to accept success as well as an error.
            for (uint8_t value : std::initializer_list<uint8_t>{0x00, 0x01, 0x07, 0x7F, 0x80, 0xFF}) {
                std::vector<uint8_t> bad = stream;
                bad[at] = value;
                Result<Document> doc = Parse(bad);
                if (!doc) {
                    EXPECT_FALSE(doc.error().message.empty());
                }
                Result<std::vector<Everything>> records = DeserializeArray<Everything>(bad);
                if (!records) {
                    EXPECT_FALSE(records.error().message.empty());
                }
                Result<std::string> json = DumpJson(bad);
                // The dump needs no known record type, so it has to succeed exactly when the parse
                // does, whatever the typed read above says.
                EXPECT_EQ(json.ok(), doc.ok());
            }
        }
    }
}

} // namespace
