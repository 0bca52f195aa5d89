// The data of one level of the campaign: its waves, its default maps and its reward.
#pragma once

#include <vector>

#include "Engine/Core/Template.h"
#include "GAME/Scripts/Levels/WaveDefinition.h"

namespace GAME::Levels::Definition {

struct LevelDefinition {
    std::vector<Engine::TemplateRef> levelMapDefault; // for waves that name no map of their own
    std::vector<WaveDefinition> WaveDefinitions;      // in order
    int goldReward = 0;                               // soft money paid when the level is completed
    int gemReward = 0;                                // hard money paid when the level is completed
};

} // namespace GAME::Levels::Definition
