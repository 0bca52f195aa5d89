// Where the game keeps its saves: the persistent-data folder, and its care at start-up.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

namespace Engine {

// The store of settings and progress in the data folder, and the folder of the framework's files.
inline constexpr const char* kPrefsFileName = "prefs.sqlite3";
inline constexpr const char* kSavesFolderName = "Saves";

// The first of: the command line's --data-dir, $SKIRMISH_DATA_DIR, $XDG_DATA_HOME/skirmish,
// ~/.local/share/skirmish (or ./skirmish-data when there is no home).
[[nodiscard]] std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& commandLine = std::nullopt);

// Removes the temporary files that writes killed part way left in the data folder itself and in
// every folder under its "Saves" folder (see Files::RemoveStaleTemporaries); no other file is
// touched. Run at start-up, before anything writes; logs one line when it removed any. Returns
// how many it removed.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& dataFolder);

} // namespace Engine
