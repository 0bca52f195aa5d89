// A pin of the move-pin board: a tap slides it out along its right axis.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector2.h"

namespace GAME::MovePinMiniGame {

// Rides a 2D collider on the same object (the tap finds the pin through it). The target is
// fixed on the first frame; a pin that is out already slides to the same place when tapped
// again.
class PinHandler : public Engine::Behaviour {
public:
    static constexpr float kSlideSeconds = 1.0f; // game time of one slide

    float distance = 1.0f; // how far the pin slides, in its parent's units

    // Tweens the local position to the target (z 0) with the project's default easing.
    void Move();
    Engine::Vector2 targetPosition() const { return _targetPosition; }

protected:
    void Start() override;

private:
    Engine::Vector2 _targetPosition;
};

} // namespace GAME::MovePinMiniGame
