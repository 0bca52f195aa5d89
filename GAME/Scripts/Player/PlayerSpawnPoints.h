// A set of army positions: the hero's point and numbered points for the other units.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"

namespace GAME::Scripts::Player {

class PlayerSpawnPoints : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Transform> heroPoint;
    std::vector<Engine::Handle<Engine::Transform>> spawnPoints; // indexed from 0
};

} // namespace GAME::Scripts::Player
