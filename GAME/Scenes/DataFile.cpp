// Typed reading of data assets.
#include "GAME/Scenes/DataFile.h"

#include <cmath>

namespace GAME::Scenes {

// Reads typed values out of parsed JSON, each node carrying its file name and path so that a
// failed check can say where it happened. DataFile parses the text and hands out the root; lookups
// by key or index return child nodes with a longer path. A node holds a bare pointer into the
// DataFile's JSON, so it must not be used once that DataFile is moved or destroyed.
const Engine::Json& DataNode::Object() const {
    if (!_value->is_object()) Fail("expected an object");
    return *_value;
}

bool DataNode::Has(std::string_view key) const { return Object().contains(key); }

DataNode DataNode::operator[](std::string_view key) const {
    const Engine::Json& object = Object();
    auto it = object.find(key);
    std::string path = _path.empty() ? std::string(key) : _path + "." + std::string(key);
    // Thrown with the child's path; Fail would name the parent object instead.
    if (it == object.end()) throw DataError(_file, path, "missing");
    return DataNode(*it, _file, path);
}

std::optional<DataNode> DataNode::Optional(std::string_view key) const {
    // An absent key gives nullopt, but a key holding null gives a node, on which the typed readers
    // fail.
    if (!Has(key)) return std::nullopt;
    return (*this)[key];
}

std::size_t DataNode::Size() const {
    if (!_value->is_array()) Fail("expected an array");
    return _value->size();
}

DataNode DataNode::At(std::size_t index) const {
    if (index >= Size()) Fail("has no element " + std::to_string(index));
    return DataNode((*_value)[index], _file, _path + "[" + std::to_string(index) + "]");
}

std::string DataNode::String() const {
    if (!_value->is_string()) Fail("expected a text");
    return _value->get<std::string>();
}

int DataNode::Int(int min, int max) const {
    if (!_value->is_number_integer()) Fail("expected a whole number");
    // Read wider than int, so that 3000000000 is reported as out of range instead of being
    // narrowed first.
    long long v = _value->get<long long>();
    if (v < min || v > max) Fail("must lie in " + std::to_string(min) + ".." + std::to_string(max) + ", is " + std::to_string(v));
    return static_cast<int>(v);
}

float DataNode::Float(float min, float max) const {
    if (!_value->is_number()) Fail("expected a number");
    double v = _value->get<double>();
    // NaN passes both comparisons, hence the separate finite check.
    if (!std::isfinite(v) || v < min || v > max)
        Fail("must lie in " + std::to_string(min) + ".." + std::to_string(max) + ", is " + std::to_string(v));
    return static_cast<float>(v);
}

bool DataNode::Bool() const {
    if (!_value->is_boolean()) Fail("expected true or false");
    return _value->get<bool>();
}

Engine::Color DataNode::Color() const {
    std::string text = String();
    auto hex = [&](std::size_t at) {
        auto digit = [&](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            Fail("expected a colour like #rrggbb, is \"" + text + "\"");
        };
        return static_cast<uint8_t>(digit(text[at]) * 16 + digit(text[at + 1]));
    };
    // The length is checked before hex() indexes the text. Seven characters mean no alpha, which
    // becomes 255; the pair "f0" gives 15 * 16 + 0 = 240.
    if (text.size() != 7 && text.size() != 9) Fail("expected a colour like #rrggbb, is \"" + text + "\"");
    if (text[0] != '#') Fail("expected a colour like #rrggbb, is \"" + text + "\"");
    return Engine::Color::FromBytes(hex(1), hex(3), hex(5), text.size() == 9 ? hex(7) : 255);
}

void DataNode::Fail(const std::string& reason) const { throw DataError(_file, _path, reason); }

DataFile::DataFile(std::string file, std::string_view text) : _file(std::move(file)) {
    try {
        _json = Engine::JsonUtility::Parse(text);
    } catch (const Engine::JsonError& e) {
        throw DataError(_file, "", e.what());
    }
}

DataFile DataFile::Embedded(std::string_view name) {
    std::string_view text = EmbeddedDataFile(name);
    if (text.empty()) throw DataError(std::string(name), "", "no such data file in the game");
    return DataFile(std::string(name), text);
}

} // namespace GAME::Scenes
