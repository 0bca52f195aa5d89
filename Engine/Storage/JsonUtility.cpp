// JSON writing and parsing.
#include "Engine/Storage/JsonUtility.h"

namespace Engine {

std::string JsonUtility::Dump(const Json& j, bool prettyPrint) {
    return prettyPrint ? j.dump(4) : j.dump();
}

Json JsonUtility::Parse(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::detail::exception& e) { // a syntax error, or a number too large for a double
        throw JsonError(std::string("not valid JSON: ") + e.what());
    }
}

} // namespace Engine
