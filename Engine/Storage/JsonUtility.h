// JSON of plain records: the one place that writes the compact and the indented (4 spaces)
// forms and reads into a new or an existing record.
//
// A record lists its fields once, next to its definition:
//     struct UnitSaveData { UnitType Type = UnitType::WarriorLight; };
//     ENGINE_JSON_FIELDS(UnitSaveData, Type)
// Reading keeps the record's value of every key missing in the text; enums are their integers.
// An integer or enum field takes only a whole number within its range (3 and 3.0, not 2.5 or
// 1e300): anything else is a JsonError, as is a number too large for a double.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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

    // Reads one field of a record (ENGINE_JSON_FIELDS uses it). The library would cast any number
    // to an integer field, and a float out of the field's range is undefined behaviour; so integers
    // and enums are checked here.
    template <class T> static void ReadField(const Json& j, T& field, const char* name) {
        if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> value{};
            ReadField(j, value, name);
            field = static_cast<T>(value);
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            field = WholeNumber<T>(j, name);
        } else {
            j.get_to(field);
        }
    }

private:
    template <class T> static T WholeNumber(const Json& j, const char* name) {
        if (j.is_number_unsigned()) {
            const auto value = j.get<uint64_t>();
            if (std::in_range<T>(value)) return static_cast<T>(value);
        } else if (j.is_number_integer()) {
            const auto value = j.get<int64_t>();
            if (std::in_range<T>(value)) return static_cast<T>(value);
        } else if (j.is_number_float()) {
            // [low, high) are powers of two, exact as doubles.
            const double value = j.get<double>();
            const double high = std::ldexp(1.0, std::numeric_limits<T>::digits);
            const double low = std::is_signed_v<T> ? -high : 0.0;
            if (value >= low && value < high && std::trunc(value) == value) return static_cast<T>(value);
        }
        throw JsonError(std::string("JSON value does not fit the record: ") + name + " is " + j.dump() +
                        ", not a whole number in its range");
    }
};

} // namespace Engine

#define ENGINE_JSON_READ_KEEPING(field)                                                                          \
    if (auto it = nlohmann_json_j.find(#field); it != nlohmann_json_j.end())                                   \
        ::Engine::JsonUtility::ReadField(*it, nlohmann_json_t.field, #field);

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
