// JSON rendering of streams for the save-dump command.
#include "Engine/Serialization/NrbfDump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Engine/Serialization/NrbfSerializer.h"
#include "Engine/Serialization/SampleRecords.h"
#include "Engine/Storage/Files.h"
#include "Support/StreamBytes.h"

namespace {

using namespace Engine::Nrbf;
using Json = nlohmann::json;
using TestSupport::StreamBytes;

// Gives the tests a parsed value, so they check content and not layout. ADD_FAILURE does not
// return: a refused stream fails the test with the reader's message, and the caller goes on with a
// null Json.
Json Dumped(const std::vector<uint8_t>& bytes) {
    Result<std::string> text = DumpJson(bytes);
    if (!text) ADD_FAILURE() << text.error().message;
    return text ? Json::parse(text.value()) : Json();
}

TEST(NrbfDump, ShowsRecordsWithClassLibraryMembersAndArrays) {
    std::vector<Samples::Point> points(2);
    points[0].frame = 3;
    points[0].keyCodes = std::vector<Samples::Key>{Samples::Key::A};
    points[0].jx = 0.1f;
    points[1].frame = -4;
    Json json = Dumped(SerializeArray<Samples::Point>(points));
    const Json& root = json["root"];
    EXPECT_EQ(root["array"], "Samples.Point");
    EXPECT_EQ(root["library"], Samples::kLibrary);
    ASSERT_EQ(root["items"].size(), 2u);
    const Json& first = root["items"][0];
    EXPECT_EQ(first["class"], "Samples.Point");
    EXPECT_EQ(first["library"], Samples::kLibrary);
    EXPECT_EQ(first["members"]["frame"], 3);
    EXPECT_EQ(first["members"]["jx"].get<double>(), 0.1); // the float's shortest text, not 0.10000000149
    const Json& key = first["members"]["keyCodes"]["items"][0];
    EXPECT_EQ(key["class"], "Samples.Key");
    EXPECT_EQ(key["members"]["value__"], 97);
    EXPECT_TRUE(root["items"][1]["members"]["keyCodes"].is_null());
    EXPECT_EQ(root["items"][1]["members"]["frame"], -4);
    EXPECT_FALSE(json.contains("objects"));
}

// A stream of types the framework has never heard of: system classes, every primitive kind, a
// multi-dimensional array with bounds, nested records, and a cycle of references.
TEST(NrbfDump, ShowsStreamsOfUnknownTypesAndCycles) {
    StreamBytes s;
    s.header(1).library(2, "Zoo, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // The nine type codes follow the order of the names. Additional info comes next, just for the
    // members that need it: primitive codes 13, 5, 3 and 6 for born to ratio, then a class name
    // and library for friend. The last 2 is the library of Zoo.Keeper itself.
    s.classWithTypes(1, "Zoo.Keeper", {"name", "born", "wage", "grade", "ratio", "friend", "pens", "tags", "self"})
        .u8s({1, 0, 0, 0, 0, 4, 2, 6, 2})
        .u8(13).u8(5).u8(3).u8(6).str("Zoo.Keeper").i32(2).i32(2);
    s.string(3, "Ann");
    // The bytes are little-endian, so 0x48 is the highest: binary 01001000, whose top two bits,
    // 01, are the kind.
    s.u8s({0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x48}); // DateTime, kind 1 (UTC)
    s.str("-12.50");                                          // Decimal
    s.u8s({0xE2, 0x82, 0xAC});                                // Char: the euro sign
    s.f64(std::numeric_limits<double>::quiet_NaN());
    s.ref(4);                                                 // friend: defined below
    // Lengths 2 and 1 multiply to two items, so four bytes of Int16 follow: FF FF is -1 and 00 80
    // is -32768.
    s.u8(7).i32(5).u8(5).i32(2).i32(2).i32(1).i32(1).i32(0).u8(0).u8(7).u8s({0xFF, 0xFF, 0x00, 0x80}); // pens: Int16 2 x 1 from [1, 0]
    // Record 13 is a run of nulls, here two long, so two records fill the three slots.
    s.u8(17).i32(6).i32(3).string(7, "big").u8(13).u8(2);     // tags: "big", null, null
    s.ref(1);                                                 // self: a cycle
    // Reuses the member names and types of object 1, so the nine values follow at once, in the
    // order of the names above.
    s.classWithId(4, 1).string(8, "Bo").u8s({0, 0, 0, 0, 0, 0, 0, 0}).str("0").u8('x').f64(-INFINITY).ref(1).null().null().ref(4);
    s.end();
    Json json = Dumped(s.bytes);
    const Json& keeper = json["root"];
    EXPECT_EQ(keeper["id"], 1);
    EXPECT_EQ(keeper["class"], "Zoo.Keeper");
    const Json& m = keeper["members"];
    EXPECT_EQ(m["name"], "Ann");
    EXPECT_EQ(m["born"]["kind"], 1);
    EXPECT_EQ(m["wage"], "-12.50");
    EXPECT_EQ(m["grade"], "\xe2\x82\xac");
    // JSON has no NaN or infinity, so such doubles are expected as strings.
    EXPECT_EQ(m["ratio"], "NaN");
    // An object already being shown is replaced by its id; otherwise the cycle would not end.
    EXPECT_EQ(m["self"], Json({{"ref", 1}}));
    EXPECT_EQ(m["friend"]["members"]["friend"], Json({{"ref", 1}}));
    EXPECT_EQ(m["friend"]["members"]["self"], Json({{"ref", 4}}));
    EXPECT_EQ(m["friend"]["members"]["ratio"], "-Infinity");
    EXPECT_EQ(m["pens"]["array"], "Int16");
    EXPECT_EQ(m["pens"]["lengths"], Json({2, 1}));
    EXPECT_EQ(m["pens"]["lowerBounds"], Json({1, 0}));
    EXPECT_EQ(m["pens"]["items"], Json({-1, -32768}));
    EXPECT_EQ(m["tags"]["items"], Json({"big", nullptr, nullptr}));
}

TEST(NrbfDump, ListsObjectsNestedTooDeepOrNotReachedSeparately) {
    StreamBytes s;
    s.header(1).library(2, "L").classWithTypes(1, "Node", {"next"}).u8(2).i32(2);
    // Each record is the next member of the one before, so the chain stays open until the null
    // below closes it. The ids must stay below 500, which the orphan string uses, and the depth
    // within the reader's own nesting limit.
    for (int i = 2; i <= kDumpInlineDepth + 10; ++i) s.classWithId(i, 1);
    s.null().string(500, "orphan").end();
    Json json = Dumped(s.bytes);
    ASSERT_TRUE(json.contains("objects"));
    // The root is at depth 0, so nodes 1 to kDumpInlineDepth are shown inline and the one after
    // them is the first to be listed.
    EXPECT_EQ(json["objects"][0]["id"], kDumpInlineDepth + 1); // node k is at depth k - 1
    EXPECT_EQ(json["objects"].back(), Json({{"id", 500}, {"string", "orphan"}}));
}

TEST(NrbfDump, TheCommandPrintsJsonOrOneLineAndFails) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("nrbf-dump-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<Samples::Pair> pairs{{1, true}};
    std::vector<uint8_t> good = SerializeArray<Samples::Pair>(pairs);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before DumpFile opens it.
    std::ofstream(dir / "good.bsf", std::ios::binary).write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    std::ofstream(dir / "bad.bsf", std::ios::binary) << "not a stream";

    std::ostringstream out, err;
    EXPECT_EQ(DumpFile(dir / "good.bsf", out, err), 0);
    EXPECT_EQ(Json::parse(out.str())["root"]["items"][0]["members"]["claimed"], true);
    EXPECT_TRUE(err.str().empty());

    std::filesystem::create_directories(dir / "folder.bsf");
    {
        std::ofstream huge(dir / "huge.bsf", std::ios::binary);
    }
    // 256 MiB is 268435456 bytes; one more gives the 268435457 in the expected message.
    std::filesystem::resize_file(dir / "huge.bsf", Engine::Files::kMaxReadBytes + 1); // sparse, refused unread
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"bad.bsf", ": not a valid save stream: at byte 0: not a serialization stream"},
        {"missing.bsf", ": cannot read the file: there is no such file"},
        {"folder.bsf", ": cannot read the file: it is a folder"},
        {"huge.bsf", ": cannot read the file: it is 268435457 bytes, over the 256 MiB limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream badOut, badErr;
        EXPECT_EQ(DumpFile(dir / c.name, badOut, badErr), 1);
        EXPECT_TRUE(badOut.str().empty());
        const std::string line = badErr.str();
        // Searching backwards from position 0 can match just at the start, so the line must begin
        // with path and reason but may say more after them.
        EXPECT_EQ(line.rfind((dir / c.name).string() + c.reason, 0), 0u) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
