// Persistent-data folder resolution.
#include "Engine/Storage/DataFolder.h"

#include <cstdlib>

namespace Engine {

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& commandLine) {
    if (commandLine && !commandLine->empty()) return *commandLine;
    auto env = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value && *value ? value : nullptr;
    };
    if (const char* dir = env("SKIRMISH_DATA_DIR")) return dir;
    if (const char* xdg = env("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "skirmish";
    if (const char* home = env("HOME")) return std::filesystem::path(home) / ".local" / "share" / "skirmish";
    return std::filesystem::current_path() / "skirmish-data";
}

} // namespace Engine
