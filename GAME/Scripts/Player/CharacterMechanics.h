// The player character's walk: the joystick's direction becomes a smoothed ground velocity that
// the character controller moves along, the character turns towards its travel and runs its
// run animation while the stick is pushed.
#pragma once

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class CharacterController;
}
namespace Tessera::CreativeTracker {
class CreativeJoystickAdapter;
}

namespace GAME::Player {

// Every physics step, in this order:
//  1. The stick's direction, turned by -17 degrees (pushing up walks 17 degrees clockwise from
//     the world's forward axis, seen from above), normalised (any deflection is full speed),
//     times maxMoveSpeed and the look's speed factor, is the wanted velocity; the animator's
//     "run" is whether it is non-zero.
//  2. The velocity used eases towards it by a critically damped spring of `damping` seconds
//     (none with damping <= 0).
//  3. The forward direction turns towards that velocity by at most maxRotateSpeed radians per
//     second (a zero velocity keeps the facing); RotationDeltaY is the turn in degrees per second.
//  4. The controller moves by the velocity plus a constant fall of 4 units per second, which
//     keeps the character on the ground.
// A missing joystick reads as a released stick; a missing animator is skipped.
class CharacterMechanics : public Engine::Behaviour {
public:
    static constexpr int Run = Engine::Animator::StringToHash("run");
    static constexpr float kStickTurn = -17.0f;   // degrees the stick's direction is turned
    static constexpr float kFallSpeed = 4.0f;     // units per second downwards, every step
    static constexpr float kBoostSpeed = 2.0f;    // units per second the speed boost adds
    static constexpr float kBoostPlayback = 1.5f; // animator speed while boosted

    Engine::Handle<Tessera::CreativeTracker::CreativeJoystickAdapter> mContr; // the stick, live or recorded
    Engine::Handle<Engine::Animator> animator;
    float maxMoveSpeed = 5.0f;    // units per second at full stick, >= 0
    float maxRotateSpeed = 10.0f; // radians per second, >= 0
    float damping = 0.1f;         // seconds of smoothing of the velocity; <= 0: none

    [[nodiscard]] float RotationDeltaY() const { return _lastRotationYDelta; }
    // The last velocity handed to the controller, fall included, units per second.
    [[nodiscard]] Engine::Vector3 LastMoveVector() const { return _lastMoveVector; }
    // The wanted and the smoothed velocity of the last step.
    [[nodiscard]] Engine::Vector3 moveVector() const { return _moveVector; }
    [[nodiscard]] Engine::Vector3 dampedMoveVector() const { return _dampedMoveVector; }

    // The speed, also the base of the boost.
    void SetSpeed(float speed);
    // The boost: the base speed + 2 and playback 1.5, or back to the base speed and playback 1.
    // The base is 0 until SetSpeed is called.
    void AdsUpdateSpeed(bool increase);
    void SetSpeedSkinMultiplier(float multiplier) { _speedSkinMultiplier = multiplier; }

protected:
    // Takes the character controller, with collisions on and overlap recovery off.
    void Start() override;
    void FixedUpdate() override;

private:
    float GetRotationSpeedLimit() const { return maxRotateSpeed; }
    void UpdateMoveVector(float deltaTime);
    void Move(float deltaTime);

    Engine::Vector3 _moveVector;
    Engine::Handle<Engine::CharacterController> _characterController;
    Engine::Vector3 _dampedMoveVector;
    Engine::Vector3 _dampMoveVelocity;
    Engine::Vector3 _lastMoveVector;
    float _lastRotationYDelta = 0.0f;
    float _speedSkinMultiplier = 1.0f;
    float _startSpeed = 0.0f;
};

} // namespace GAME::Player
