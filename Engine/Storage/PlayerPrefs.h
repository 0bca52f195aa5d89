// The current runtime's persistent key-value store, in the engine's usual terms.
#pragma once

#include <string>

namespace Engine {

class PlayerPrefs {
public:
    [[nodiscard]] static bool HasKey(const std::string& key);
    [[nodiscard]] static int GetInt(const std::string& key, int defaultValue = 0);
    [[nodiscard]] static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    [[nodiscard]] static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes every pending change to disk now, in one transaction.
    static void Save();
};

} // namespace Engine
