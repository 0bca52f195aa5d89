// JSON of plain records: the one place that writes the compact and the indented (4 spaces)
// forms and reads into a new or an existing record.
//
// A record lists its fields once, next to its definition:
//     struct UnitSaveData { UnitType Type = UnitType::WarriorLight; };
//     ENGINE_JSON_FIELDS(UnitSaveData, Type)
// Reading keeps the record's value of every key missing in the text; enums are their integers.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// Objects keep their keys in the order written, as records list their fields.
using Json = nlohmann::ordered_json;

// Text that is not JSON, or whose values do not fit the record; the message says where.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonUtility {
public:
    template <class T> [[nodiscard]] static std::string ToJson(const T& record, bool prettyPrint = false) {
        Json j = record;
        return Dump(j, prettyPrint);
    }
    template <class T> [[nodiscard]] static T FromJson(std::string_view text) {
        T record{};
        FromJsonOverwrite(text, record);
        return record;
    }
    template <class T> static void FromJsonOverwrite(std::string_view text, T& record) {
        Json j = Parse(text);
        try {
            j.get_to(record);
        } catch (const nlohmann::detail::exception& e) {
            throw JsonError(std::string("JSON value does not fit the record: ") + e.what());
        }
    }

    [[nodiscard]] static std::string Dump(const Json& j, bool prettyPrint);
    // Parses a whole document; throws JsonError with the position on bad text.
    [[nodiscard]] static Json Parse(std::string_view text);
};

} // namespace Engine

#define ENGINE_JSON_READ_KEEPING(field)                                                                          \
    if (auto it = nlohmann_json_j.find(#field); it != nlohmann_json_j.end()) it->get_to(nlohmann_json_t.field);

// Defines to_json and from_json for Type over the listed fields (in the order written). Use it in
// the namespace of Type, so that lookup finds the two functions.
#define ENGINE_JSON_FIELDS(Type, ...)                                                                           \
    inline void to_json(::Engine::Json& nlohmann_json_j, const Type& nlohmann_json_t) {                         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                                  \
    }                                                                                                           \
    inline void from_json(const ::Engine::Json& nlohmann_json_j, Type& nlohmann_json_t) {                       \
        if (!nlohmann_json_j.is_object()) throw ::Engine::JsonError("JSON value does not fit the record " #Type ": expected an object"); \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_READ_KEEPING, __VA_ARGS__))                          \
    }
