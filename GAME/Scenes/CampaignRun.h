// One campaign played by the autoplay bot on a runtime of its own, headless: as fast as the
// machine steps, or paced to real time.
#pragma once

#include <cstdint>
#include <filesystem>

#include "GAME/Scenes/Autoplay.h"

namespace GAME::Scenes {

struct CampaignRunDef {
    std::filesystem::path dataDir = {}; // saves, as in play; empty: kept in memory
    uint32_t seed = 0;                  // of the runtime's random generator
    AutoplayDef bot = {};
    bool realTime = false;              // pace the frames to the wall clock (else as fast as it can)
    double gameTimeLimit = 24 * 3600.0; // game seconds before the run ends whatever the bot does
};

struct CampaignRun {
    AutoplayRecord record;              // Stuck ("out of game time") when the limit ended it
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};

// Starts from the start-up scene in frames of 1/60 s, as the window does, until the bot stops.
[[nodiscard]] CampaignRun PlayCampaign(const CampaignRunDef& def);

} // namespace GAME::Scenes
