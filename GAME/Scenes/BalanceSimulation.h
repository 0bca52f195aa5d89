// The balance simulator: many seeded campaigns of the autoplay bot in parallel, each on its own
// runtime and data folder, summed up per level and wave for tuning the levels' data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "GAME/Scenes/Autoplay.h"

namespace GAME::Scenes {

// One wave of a level over every visit of it.
struct WaveFigures {
    int level = 0, wave = 0, waves = 0;
    int visits = 0, wins = 0;
    double gameTime = 0.0, fightTime = 0.0, light = 0.0; // sums over the visits

    [[nodiscard]] double winRate() const { return visits > 0 ? static_cast<double>(wins) / visits : 0.0; }
    [[nodiscard]] double Mean(double sum) const { return visits > 0 ? sum / visits : 0.0; }
};

// One level over every try of it: a try is its waves from the first to a win at the last, or to
// the loss that sends the army back to the menu.
struct LevelFigures {
    int level = 0;
    int tries = 0, wins = 0;
    int campaigns = 0;                 // that tried it
    int wonFirstTry = 0, wonAtAll = 0; // of those campaigns
    double gameTime = 0.0, light = 0.0; // sums over the tries

    [[nodiscard]] double winRate() const { return tries > 0 ? static_cast<double>(wins) / tries : 0.0; }
    [[nodiscard]] double Mean(double sum) const { return tries > 0 ? sum / tries : 0.0; }
};

struct BalanceTable {
    int campaigns = 0;
    int stuck = 0;                           // campaigns whose bot got stuck
    std::vector<WaveFigures> waves;          // by level, then wave
    std::vector<LevelFigures> levels;        // by level
    std::map<std::string, int> problems;     // warnings and errors the campaigns logged, with counts
    double gameSeconds = 0.0, wallSeconds = 0.0; // sums over the campaigns

    // Adds one campaign's record.
    void Add(const AutoplayRecord& record);
    [[nodiscard]] const WaveFigures* Find(int level, int wave) const;
    [[nodiscard]] const LevelFigures* FindLevel(int level) const;
};

struct SimulationDef {
    int campaigns = 100;                 // >= 1
    int threads = 1;                     // >= 1; each plays whole campaigns
    uint32_t seed = 0;                   // campaign i plays seed + i, so a table is reproducible
    AutoplayDef bot = {};                // levels and tries; its onLine is not used
    std::filesystem::path folder = {};   // campaign i keeps its saves in folder/campaign-i, removed after
    // Called on the calling thread while the campaigns play, and once at the end.
    std::function<void(int done, int total)> progress = {};
};

// Plays the campaigns and sums them up in campaign order, whatever the threads: the same
// definition gives the same table.
[[nodiscard]] BalanceTable Simulate(const SimulationDef& def);

// The table for a terminal: per wave and per level, visits, win rate, mean times and coins.
[[nodiscard]] std::string FormatBalanceTable(const BalanceTable& table);
// One header line, then a line per wave and one per level (its wave column empty).
void WriteBalanceCsv(const BalanceTable& table, std::ostream& out);

} // namespace GAME::Scenes
