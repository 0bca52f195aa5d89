// One entry of the mission list.
#pragma once

#include <string>

#include "Engine/Rendering/Sprite.h"

namespace Tessera::Achievements {

// Lets a mission push its data, progress and visibility to a list entry of unknown class;
// declaring MissionBase here avoids a circular include, as its header includes this one.
class MissionBase;

class IMissionUI {
public:
    virtual ~IMissionUI() = default;
    virtual void SetData(MissionBase& mission, const std::string& message, const Engine::SpriteRef& sprite, int amount, int rewardMoney,
                         int rewardHardMoney) = 0;
    virtual void SetProgress(int progress) = 0;
    virtual void SetVisibility(bool visible) = 0;
};

} // namespace Tessera::Achievements
