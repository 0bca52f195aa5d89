// A multiplier block of the move-pin board: an active coin that passes it makes new coins.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class TextMesh;
}

namespace GAME::MovePinMiniGame {

// Rides a 2D trigger or collider on the same object; the coins do the multiplying.
class MultipleObjectMiniGame : public Engine::Behaviour {
public:
    Engine::Handle<Engine::TextMesh> multipleText; // shows "X" and the value
    int multipleValue = 2;                         // new coins per coin that passes, >= 0

protected:
    void Start() override;
};

} // namespace GAME::MovePinMiniGame
