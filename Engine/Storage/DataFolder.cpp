// Persistent-data folder resolution and clean-up.
#include "Engine/Storage/DataFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "Engine/Debug/Log.h"
#include "Engine/Storage/Files.h"

namespace Engine {

// Picks the folder that holds the saves and clears it of temporaries left by interrupted writes.
// ResolveDataFolder stops at the first source that gives a path and creates nothing on disk.
// RemoveStaleTemporaries first lists the folders to visit, then leaves the choice of files in each
// to the function of the same name in Files.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& commandLine) {
    if (commandLine && !commandLine->empty()) return *commandLine;
    // An empty variable counts as unset. Otherwise XDG_DATA_HOME="" would give the relative path
    // "skirmish".
    auto env = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value && *value ? value : nullptr;
    };
    if (const char* dir = env("SKIRMISH_DATA_DIR")) return dir;
    if (const char* xdg = env("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "skirmish";
    if (const char* home = env("HOME")) return std::filesystem::path(home) / ".local" / "share" / "skirmish";
    return std::filesystem::current_path() / "skirmish-data";
}

std::size_t RemoveStaleTemporaries(const std::filesystem::path& dataFolder) {
    std::vector<std::filesystem::path> folders{dataFolder};
    const std::filesystem::path saves = dataFolder / kSavesFolderName;
    std::error_code ec;
    // symlink_status looks at the entry itself, so a Saves that is a link is not entered. A
    // missing Saves fails the same test, and only the data folder is cleaned.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(saves, ec))) {
        folders.push_back(saves);
        // Links to folders are not followed: only what lies under the data folder is ours.
        std::filesystem::recursive_directory_iterator it(saves, std::filesystem::directory_options::skip_permission_denied, ec);
        for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path());
    }
    std::size_t removed = 0;
    for (const std::filesystem::path& folder : folders) removed += Files::RemoveStaleTemporaries(folder);
    if (removed > 0)
        Debug::Log("removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
                   " that interrupted saves left in " + dataFolder.string());
    return removed;
}

} // namespace Engine
