// The mark on the knife template of the knife mini-game.
#pragma once

#include "Engine/Core/Component.h"

namespace GAME::KnifeMiniGame {

// Marks the knife; it has no fields and no behaviour.
class PlayerEntity : public Engine::Behaviour {};

} // namespace GAME::KnifeMiniGame
