// Shows the move-pin puzzle over the battle view, and hides it again.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class Camera;
class GameObject;
} // namespace Engine

namespace GAME::MovePinMiniGame {

// On a visit after the story dialogue has been finished once, switches the puzzle on 4.5 s of
// game time after the scene starts; before that the dialogue switches it on when it ends.
class MiniGameSwitcher : public Engine::Behaviour {
public:
    static constexpr float kShowDelay = 4.5f;      // game seconds after the start
    static constexpr int kBattleLayers = 0x7FFFFFFF; // every layer but 31, which the puzzle uses
    static constexpr int kPuzzleLayer = 31;

    Engine::Handle<Engine::GameObject> miniGameWrapper; // the puzzle's world objects
    Engine::Handle<Engine::Camera> mainGameCamera;      // the battle view's camera
    Engine::Handle<Engine::GameObject> miniGameCanvas;  // the puzzle's user interface

    // In order: the wrapper shown or hidden, the battle camera drawing nothing or every layer
    // but the puzzle's, the canvas shown or hidden. A reference that is not set is skipped.
    void SwitchMiniGame(bool enableMiniGame);

protected:
    void Start() override;

private:
    Engine::Routine SwitchOnLater();
};

} // namespace GAME::MovePinMiniGame
