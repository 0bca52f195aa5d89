// Where the game keeps its saves: the persistent-data folder.
#pragma once

#include <filesystem>
#include <optional>

namespace Engine {

// The first of: the command line's --data-dir, $SKIRMISH_DATA_DIR, $XDG_DATA_HOME/skirmish,
// ~/.local/share/skirmish (or ./skirmish-data when there is no home).
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& commandLine = std::nullopt);

} // namespace Engine
