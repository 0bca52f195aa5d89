// The balance simulator's chart: the win rate of every wave as bars, grouped by level, drawn by
// the engine's offscreen renderer into a PNG.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace GAME::Scenes {

struct BalanceTable;

// Builds the chart as a scene of its own (a runtime made for it, on the calling thread) and
// writes it; the error message when the file cannot be written.
[[nodiscard]] std::optional<std::string> SaveBalanceChart(const BalanceTable& table, const std::filesystem::path& file);

} // namespace GAME::Scenes
