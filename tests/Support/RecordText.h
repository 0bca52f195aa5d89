// Canonical text of records through their field tables: "Type name=value ..." with fields
// sorted by name, integers in decimal, Single "f:" and Double "d:" with their bits in hex,
// strings "s:" with their UTF-8 bytes in hex, arrays "[a,b]", null "null". The C# stream peer
// prints the same text from its side, and tests compare floats bit for bit through it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Serialization/NrbfClass.h"

namespace TestSupport {

inline std::string PrimitiveText(Engine::Nrbf::PrimitiveType type, uint64_t bits) {
    using Engine::Nrbf::PrimitiveType;
    char text[32];
    switch (type) {
    case PrimitiveType::Boolean: return bits ? "true" : "false";
    case PrimitiveType::SByte: return std::to_string(static_cast<int8_t>(bits));
    case PrimitiveType::Int16: return std::to_string(static_cast<int16_t>(bits));
    case PrimitiveType::Int32: return std::to_string(static_cast<int32_t>(bits));
    case PrimitiveType::Int64: return std::to_string(static_cast<int64_t>(bits));
    case PrimitiveType::Single: std::snprintf(text, sizeof text, "f:%08x", static_cast<unsigned>(bits)); return text;
    case PrimitiveType::Double: std::snprintf(text, sizeof text, "d:%016llx", static_cast<unsigned long long>(bits)); return text;
    default: return std::to_string(bits);
    }
}

class RecordTextSink final : public Engine::Nrbf::FieldSink {
public:
    const Engine::Nrbf::FieldDescription* field = nullptr;
    std::string out;

    void Primitive(Engine::Nrbf::PrimitiveType type, uint64_t bits) override { out += PrimitiveText(type, bits); }
    void String(const std::optional<std::string>& value) override {
        if (!value) {
            out += "null";
            return;
        }
        out += "s:";
        char hex[3];
        for (unsigned char c : *value) {
            std::snprintf(hex, sizeof hex, "%02x", c);
            out += hex;
        }
    }
    void BeginList(std::optional<std::size_t> count) override {
        if (!count) {
            out += "null";
            return;
        }
        out += "[";
        _left = *count;
        if (_left == 0) out += "]";
    }
    void ListItem(uint64_t bits) override {
        out += PrimitiveText(field->primitive, bits);
        out += --_left == 0 ? "]" : ",";
    }

private:
    std::size_t _left = 0;
};

template <Engine::Nrbf::Record T>
std::string RecordText(const T& record) {
    const Engine::Nrbf::ClassDescription& cls = T::NrbfClass();
    std::vector<std::pair<std::string, std::string>> fields;
    for (const Engine::Nrbf::FieldDescription& field : cls.fields) {
        RecordTextSink sink;
        sink.field = &field;
        field.write(&record, sink);
        fields.emplace_back(field.name, sink.out);
    }
    std::sort(fields.begin(), fields.end());
    std::string text = cls.name;
    for (const auto& [name, value] : fields) text += " " + name + "=" + value;
    return text;
}

template <Engine::Nrbf::Record T>
std::string ArrayText(const std::vector<T>& records) {
    std::string text = "array " + T::NrbfClass().name + " " + std::to_string(records.size()) + "\n";
    for (const T& record : records) text += RecordText(record) + "\n";
    return text;
}

} // namespace TestSupport
