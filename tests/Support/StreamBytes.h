// A byte builder for hand-made [MS-NRBF] streams in tests: values in the stream's encoding and
// the few records that tests write over and over.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace TestSupport {

class StreamBytes {
public:
    StreamBytes& u8(uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    StreamBytes& u8s(std::initializer_list<uint8_t> values) {
        bytes.insert(bytes.end(), values);
        return *this;
    }
    StreamBytes& i32(int32_t value) { return Raw(&value, 4); }
    StreamBytes& i64(int64_t value) { return Raw(&value, 8); }
    StreamBytes& f32(float value) { return Raw(&value, 4); }
    StreamBytes& f64(double value) { return Raw(&value, 8); }
    // A LengthPrefixedString.
    StreamBytes& str(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        do {
            uint8_t b = length & 0x7F;
            length >>= 7;
            u8(length ? (b | 0x80) : b);
        } while (length);
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }

    // SerializedStreamHeader, version 1.0.
    StreamBytes& header(int32_t rootId = 1) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
    StreamBytes& library(int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
    // The start of a ClassWithMembersAndTypes record: id, class name, member count and names;
    // the caller adds the member types, the library id and the values.
    StreamBytes& classWithTypes(int32_t id, std::string_view name, std::initializer_list<std::string_view> members) {
        u8(5).i32(id).str(name).i32(static_cast<int32_t>(members.size()));
        for (std::string_view member : members) str(member);
        return *this;
    }
    StreamBytes& classWithId(int32_t id, int32_t metadataId) { return u8(1).i32(id).i32(metadataId); }
    // A one-dimensional zero-based BinaryArray of class `className` from `libraryId`.
    StreamBytes& classArray(int32_t id, int32_t length, std::string_view className, int32_t libraryId) {
        return u8(7).i32(id).u8(0).i32(1).i32(length).u8(4).str(className).i32(libraryId);
    }
    StreamBytes& int32Array(int32_t id, std::initializer_list<int32_t> values) {
        u8(15).i32(id).i32(static_cast<int32_t>(values.size())).u8(8);
        for (int32_t v : values) i32(v);
        return *this;
    }
    StreamBytes& string(int32_t id, std::string_view text) { return u8(6).i32(id).str(text); }
    StreamBytes& ref(int32_t id) { return u8(9).i32(id); }
    StreamBytes& null() { return u8(10); }
    StreamBytes& end() { return u8(11); }

    std::vector<uint8_t> bytes;

private:
    StreamBytes& Raw(const void* data, std::size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
};

} // namespace TestSupport
