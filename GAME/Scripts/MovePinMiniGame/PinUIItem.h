// One icon of the row of pulls left.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class GameObject;
}

namespace GAME::MovePinMiniGame {

class PinUIItem : public Engine::Behaviour {
public:
    Engine::Handle<Engine::GameObject> activePin; // shown while this pull is still available

    // Hides activePin.
    void Use();
};

} // namespace GAME::MovePinMiniGame
