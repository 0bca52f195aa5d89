// The player's hero: a warrior placed in the scene, never written to the army file.
#pragma once

#include "GAME/Scripts/Units/Warrior.h"

namespace GAME::Units::Player {

class Hero : public Warrior {};

} // namespace GAME::Units::Player
