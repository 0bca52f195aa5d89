// A pin of the move-pin board.
#include "GAME/Scripts/MovePinMiniGame/PinHandler.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Tween/TweenSystem.h"

namespace GAME::MovePinMiniGame {

void PinHandler::Start() {
    const Engine::Vector3 local = transform().localPosition();
    const Engine::Vector3 right = transform().right(); // world space, a unit vector
    _targetPosition = {local.x + right.x * distance, local.y + right.y * distance};
}

void PinHandler::Move() {
    runtime().system<Engine::TweenSystem>().LocalMove(transform(), {_targetPosition.x, _targetPosition.y, 0.0f}, kSlideSeconds);
}

} // namespace GAME::MovePinMiniGame
