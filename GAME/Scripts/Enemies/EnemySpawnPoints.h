// A set of points where a wave's enemies appear, in spawning order.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"

namespace GAME::Scripts::Enemies {

class EnemySpawnPoints : public Engine::Behaviour {
public:
    int waveIndex = 0; // set in the scene; the logic does not read it
    std::vector<Engine::Handle<Engine::Transform>> spawnPoints; // indexed from 0
};

} // namespace GAME::Scripts::Enemies
