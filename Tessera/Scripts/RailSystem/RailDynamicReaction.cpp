// The lean, bank and lift of a rail vehicle's body.
#include "Tessera/Scripts/RailSystem/RailDynamicReaction.h"

#include <cmath>
#include <cstdio>

#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Tessera/Scripts/RailSystem/RailPointController.h"

namespace Tessera::RailSystem {

using Engine::Vector3;

namespace {

std::string TwoDecimals(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

} // namespace

void RailDynamicReaction::Awake() {
    _railPointController = GetComponent<RailPointController>();
    if (Engine::Transform* parent = reactionParent.get(); parent && innerObject) parent->SetParent(innerObject.get(), true);
    _initialized = true;
}

void RailDynamicReaction::Update() {
    const RailPointController* controller = _railPointController.get();
    if (!_initialized || !controller) return;
    const float dt = Engine::Time::deltaTime();
    // A paused frame has no acceleration to react to (and would divide by zero).
    if (dt <= 0.0f) return;
    const Vector3 v = controller->LastTangentVector();
    const Vector3 d = v - _lastSpeedVector;
    // Dividing by dt turns the velocity change into an acceleration. A gain of 0.4 units/s in a
    // 0.02 s frame is 20 units/s², which at a reactionAmp of 0.01 gives 0.2. The first frame
    // compares with a zero vector, so a vehicle already moving shows a jump there, held by the
    // clamp.
    _animAmp = reactionAmp * Vector3::Dot(d, transform().forward()) / dt;
    _animAmpB = reactionAmp * Vector3::Dot(d, transform().right()) / dt;
    _animAmp = Engine::Mathf::Clamp(_animAmp, -reactionLimit, reactionLimit);
    _animAmpB = Engine::Mathf::Clamp(_animAmpB, -reactionLimit, reactionLimit);
    animAmp = TwoDecimals(_animAmp);
    animAmpB = TwoDecimals(_animAmpB);

    // The velocity is advanced first and the amount then uses the new velocity; this order keeps
    // the spring steadier than the reverse.
    _animVelocity += (_animAmp - _animAmpRelaxed) / springMass * dt;
    _animAmpRelaxed += _animVelocity * springK * dt;
    _animVelocityB += (_animAmpB - _animAmpRelaxedB) / springMass * dt;
    _animAmpRelaxedB += _animVelocityB * springK * dt;
    // The exponent makes the decay independent of the frame rate: with relaxTime 0.5, a 0.1 s
    // frame multiplies by about 0.725, and five of them by 0.2.
    const float h = std::pow(0.2f, dt / relaxTime);
    _animAmpRelaxed *= h;
    _animAmpRelaxedB *= h;
    _lastSpeedVector = v;

    const float bank = _animAmpRelaxedB * bankingCorrection;
    _rotation = Engine::Quaternion::LookRotation({0.0f, _animAmpRelaxed, 1.0f}, {-bank, 1.0f, 0.0f});
    Engine::Transform* body = innerObject.get();
    if (body) body->SetLocalRotation(_rotation);
    if (bodyLift > 0.0f) {
        // The lift follows the length of both leans together: bank 0.03 and forward 0.04 give
        // 0.05, times a bodyLift of 0.5 is 0.025 units.
        const float lift = bodyLift * std::sqrt(bank * bank + _animAmpRelaxed * _animAmpRelaxed);
        _lastBodyPosition = {0.0f, lift, 0.0f};
        if (body) body->SetLocalPosition(_lastBodyPosition);
    }
}

} // namespace Tessera::RailSystem
