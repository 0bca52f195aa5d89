// The bot's commands: autoplay (one campaign, its progress on the terminal) and simulate (many
// seeded campaigns in parallel, the balance figures as a table, CSV and a chart).
#pragma once

#include <cstdint>
#include <string>

struct AutoplayOptions {
    int levels = 0;               // levels to win; 0: the whole campaign
    int tries = 3;                // losses of a level in a row before the bot gives up
    std::string speed;            // "fast" or "real"; empty: fast headless, real in a window
    bool window = false;
    uint32_t seed = 0;
    std::string dataDir;          // empty: the player's data folder
};

// Plays, printing a line per wave, per level try and per menu visit, and a summary. The exit
// code: 0 when the bot stopped as asked or gave up on a level, 1 when it got stuck, 2 for
// options that do not go together.
[[nodiscard]] int RunAutoplay(const AutoplayOptions& options);

struct SimulateOptions {
    int campaigns = 100;
    int threads = 0;              // 0: one per core
    int levels = 0;               // 0: the whole campaign
    int tries = 3;
    uint32_t seed = 0;            // campaign i plays seed + i
    std::string csv, chart;       // files to write; empty: none
};

// Plays the campaigns, each in a temporary data folder of its own, with a progress bar on a
// terminal, and prints the table. The exit code: 0, or 1 when a file could not be written or a
// campaign got stuck.
[[nodiscard]] int RunSimulate(const SimulateOptions& options);
