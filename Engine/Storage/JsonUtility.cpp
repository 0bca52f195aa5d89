// JSON writing and parsing.
#include "Engine/Storage/JsonUtility.h"

namespace Engine {

std::string JsonUtility::Dump(const nlohmann::json& j, bool prettyPrint) {
    return prettyPrint ? j.dump(4) : j.dump();
}

nlohmann::json JsonUtility::Parse(std::string_view text) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw JsonError(std::string("not valid JSON: ") + e.what());
    }
}

} // namespace Engine
