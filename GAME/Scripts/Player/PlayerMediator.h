// Where components that need the player character find it.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class Transform;
}

namespace GAME::Scripts::Player {

class PlayerMediator : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Transform> playerTransform; // the player character's root
};

} // namespace GAME::Scripts::Player
