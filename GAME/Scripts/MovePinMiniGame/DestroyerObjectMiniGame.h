// A hazard of the move-pin board: an active coin that touches its collider is destroyed.
#pragma once

#include "Engine/Core/Component.h"

namespace GAME::MovePinMiniGame {

// No state: its presence on an object with a solid 2D collider makes that collider a hazard
// (the coins check for it).
class DestroyerObjectMiniGame : public Engine::Behaviour {};

} // namespace GAME::MovePinMiniGame
