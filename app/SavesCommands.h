// The save commands: look into the data folder's files, or reset them.
#pragma once

#include <filesystem>
#include <iosfwd>

// Prints everything the game keeps in `dataDir` as one JSON document on `out`: the key-value
// store's values, the army file and each framework save file (as `saves dump` shows it); a file
// that cannot be read shows why in its place. Changes nothing. Returns the exit code.
[[nodiscard]] int ShowSaves(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

// Deletes what the game keeps in `dataDir` (the key-value store, the army file, the framework's
// save folders, and what was set aside as broken) and nothing else; without `confirmed` it only
// says what it would delete. Returns the exit code (2 without confirmation).
[[nodiscard]] int ResetSaves(const std::filesystem::path& dataDir, bool confirmed, std::ostream& out, std::ostream& err);
