// Typed reading of the game's data assets (JSON in GAME/Data), with errors that name the
// file, the entry and the field.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Engine/Math/Color.h"
#include "Engine/Storage/JsonUtility.h"

namespace GAME::Scenes {

// A data asset that cannot be used: "units.json: units[2].baseHP: expected a whole number".
class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, const std::string& path, const std::string& reason)
        : std::runtime_error(file + ": " + (path.empty() ? std::string() : path + ": ") + reason) {}
};

// One value of a parsed data file together with where it came from.
class DataNode {
public:
    DataNode(const Engine::Json& value, std::string file, std::string path)
        : _value(&value), _file(std::move(file)), _path(std::move(path)) {}

    // A required member of an object.
    DataNode operator[](std::string_view key) const;
    [[nodiscard]] std::optional<DataNode> Optional(std::string_view key) const;
    bool Has(std::string_view key) const;
    // Elements of an array.
    std::size_t Size() const;
    DataNode At(std::size_t index) const;

    std::string String() const;
    // A whole number within [min, max].
    int Int(int min = INT32_MIN, int max = INT32_MAX) const;
    // A finite number within [min, max].
    float Float(float min = -3.0e38f, float max = 3.0e38f) const;
    bool Bool() const;
    // "#rrggbb" or "#rrggbbaa".
    Engine::Color Color() const;

    // Fails with this node's file and path.
    [[noreturn]] void Fail(const std::string& reason) const;
    const std::string& path() const { return _path; }
    const std::string& file() const { return _file; }
    const Engine::Json& json() const { return *_value; }

private:
    const Engine::Json& Object() const;
    const Engine::Json* _value;
    std::string _file;
    std::string _path;
};

// A parsed data file; keeps the JSON alive for its nodes.
class DataFile {
public:
    // Parses `text`; throws DataError naming `file` when it is not JSON.
    DataFile(std::string file, std::string_view text);
    // One of the files compiled into the game from GAME/Data; throws DataError when absent.
    static DataFile Embedded(std::string_view name);

    DataNode root() const { return DataNode(_json, _file, ""); }

private:
    std::string _file;
    Engine::Json _json;
};

// The text of a file of GAME/Data compiled into the game, or empty if there is none.
std::string_view EmbeddedDataFile(std::string_view name);

} // namespace GAME::Scenes
