// Presses a pop-up's button when the player presses the back key while the pop-up is shown, so
// that a result pop-up can be left by its button or by the back key alike (a phone's back
// button reaches the game as Escape).
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class Button;
}

namespace GAME::Scenes {

class BackKey : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Button> button; // on the pop-up this component sits on

protected:
    // Runs only while the pop-up's object is active: a hidden pop-up ignores the key.
    void Update() override;
};

} // namespace GAME::Scenes
