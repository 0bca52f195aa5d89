// A treasure lying in the world, waiting to be found.
#pragma once

#include "Tessera/Scripts/Achievements/Treasure.h"

namespace Tessera::Achievements {

class AchievementManager;

class ITreasureObject {
public:
    virtual ~ITreasureObject() = default;
    virtual void SetData(AchievementManager& achievementManager, const Treasure& treasure) = 0;
};

} // namespace Tessera::Achievements
