// Hides an object a set time after the scene starts (the start-of-game cover).
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace GAME::Scenes {

class HideAfter : public Engine::Behaviour {
public:
    Engine::Handle<Engine::GameObject> target;
    float seconds = 1.0f; // game time

protected:
    void Start() override;
};

} // namespace GAME::Scenes
