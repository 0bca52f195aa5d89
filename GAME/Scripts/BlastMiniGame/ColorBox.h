// One box of the blast line.
#pragma once

#include <cstdint>

#include "Engine/Core/Component.h"

namespace GAME::BlastMiniGame {

// Lies on the box template, which sets its colour; the box has no behaviour of its own.
class ColorBox : public Engine::Behaviour {
public:
    int32_t colorIndex = 0; // the box's colour number
};

} // namespace GAME::BlastMiniGame
