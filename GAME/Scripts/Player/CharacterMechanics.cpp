// The player character's walk.
#include "GAME/Scripts/Player/CharacterMechanics.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/CharacterController.h"
#include "Tessera/Scripts/CreativeTracker/CreativeJoystickAdapter.h"
#include "Tessera/Scripts/Math/Vector2Extension.h"

namespace GAME::Player {
namespace {

using Engine::Vector3;

// Critically damped spring of current towards target over smoothTime seconds, with no speed
// limit; `rate` carries the spring's velocity between steps. A step that would pass the target
// ends on it, at rest.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& rate, float smoothTime, float deltaTime) {
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * deltaTime;
    // Approximates exp(-x), the decay of the spring over this step. With smoothTime 0.1 and a step
    // of 0.02 s, omega is 20, x is 0.4 and e about 0.67; from rest at 0 towards 5 the result is
    // about 0.31.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (rate + change * omega) * deltaTime;
    rate = (rate - temp * omega) * e;
    Vector3 result = target + (change + temp) * e;
    // Positive when the result lies beyond the target as seen from the starting point; clearing
    // the rate too stops the next step from swinging on.
    if (Vector3::Dot(target - current, result - target) > 0.0f) {
        result = target;
        rate = {};
    }
    return result;
}

// current turned towards target by at most maxRadians, keeping current's length. A zero vector
// on either side leaves current as it is; opposite directions turn about the world's up (or,
// for a vertical current, about its right).
Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians) {
    const float currentLength = current.magnitude(), targetLength = target.magnitude();
    if (currentLength <= 1e-5f || targetLength <= 1e-5f) return current;
    const Vector3 from = current / currentLength, to = target / targetLength;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const float cosine = std::clamp(Vector3::Dot(from, to), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    // Nearly aligned vectors give no usable cross product for an axis, so the target direction is
    // taken directly.
    if (angle <= 1e-6f) return to * currentLength;
    Vector3 axis = Vector3::Cross(from, to);
    // The aligned case has returned already, so a vanishing cross product means opposite
    // directions, which single out no axis of turn.
    if (axis.sqrMagnitude() < 1e-12f) {
        axis = Vector3::Cross(from, Vector3::up()).sqrMagnitude() > 1e-12f ? Vector3::up() : Vector3::right();
    }
    // Capped at the remaining angle so the turn does not overshoot: at 10 radians per second and a
    // step of 0.02 s the limit is 0.2 radians, about 11.5 degrees.
    const float turn = std::min(maxRadians, angle);
    return Engine::Quaternion::AngleAxis(turn * Engine::Mathf::Rad2Deg, axis.normalized()) * from * currentLength;
}

} // namespace

void CharacterMechanics::SetSpeed(float speed) { maxMoveSpeed = _startSpeed = speed; }

void CharacterMechanics::AdsUpdateSpeed(bool increase) {
    // Computed from the base each time, so repeated boosts do not add up: with a base of 5, two
    // calls in a row still give 7.
    maxMoveSpeed = increase ? _startSpeed + kBoostSpeed : _startSpeed;
    if (Engine::Animator* a = animator.get()) a->SetSpeed(increase ? kBoostPlayback : 1.0f);
}

void CharacterMechanics::Start() {
    _characterController = GetComponent<Engine::CharacterController>();
    if (Engine::CharacterController* controller = _characterController.get()) {
        controller->SetDetectCollisions(true);
        controller->SetEnableOverlapRecovery(false);
    }
}

void CharacterMechanics::FixedUpdate() {
    const float deltaTime = Engine::Time::deltaTime();
    // The velocity comes first, since Move turns and travels by the damped vector this leaves.
    UpdateMoveVector(deltaTime);
    Move(deltaTime);
}

void CharacterMechanics::UpdateMoveVector(float deltaTime) {
    Engine::Vector2 stick;
    if (Tessera::CreativeTracker::CreativeJoystickAdapter* joystick = mContr.get()) stick = joystick->Direction();
    stick = Tessera::Math::Vector2Extension::Rotate(stick, kStickTurn);
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    stick = length > 0.00001f ? Engine::Vector2{stick.x / length, stick.y / length} : Engine::Vector2{};
    const float speed = maxMoveSpeed * _speedSkinMultiplier;
    _moveVector = {stick.x * speed, 0.0f, stick.y * speed};
    if (damping > 0.0f) _dampedMoveVector = SmoothDamp(_dampedMoveVector, _moveVector, _dampMoveVelocity, damping, deltaTime);
    else _dampedMoveVector = _moveVector;
    // Reads the wanted velocity rather than the damped one, so the run animation ends as soon as
    // the stick is released, while the character still eases to a halt.
    if (Engine::Animator* a = animator.get()) a->SetBool(Run, _moveVector.magnitude() > 0.0f);
}

void CharacterMechanics::Move(float deltaTime) {
    const Vector3 forward = transform().forward();
    const Vector3 turned = RotateTowards(forward, _dampedMoveVector, GetRotationSpeedLimit() * deltaTime);
    _lastRotationYDelta = deltaTime > 0.0f ? Vector3::Angle(forward, turned) / deltaTime : 0.0f;
    transform().SetRotation(Engine::Quaternion::LookRotation(turned, Vector3::up()));
    // The fall is added after the turn, so it does not tilt the facing.
    _lastMoveVector = _dampedMoveVector + Vector3{0.0f, -kFallSpeed, 0.0f};
    if (Engine::CharacterController* controller = _characterController.get()) controller->Move(_lastMoveVector * deltaTime);
}

} // namespace GAME::Player
