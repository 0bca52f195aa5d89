// RailDynamicReaction: makes the body of a rail vehicle lean back when it speeds up, forward when
// it slows down, and bank when it turns, through a damped spring driven by the change of the
// RailPointController's velocity, and lifts the body slightly while it leans.
//
// Every frame (dt > 0): the raw amounts are reactionAmp × the velocity change along the object's
// forward and right axes per second, clamped to ±reactionLimit; each drives a spring
// (mass springMass, gain springK) whose output decays to a fifth in relaxTime seconds; the body
// (innerObject) turns to forward (0, forward amount, 1) with up (−bank, 1, 0), and rises by
// bodyLift × the lean's size.
#pragma once

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Tessera::RailSystem {

class RailPointController;

class RailDynamicReaction : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Transform> innerObject;    // the body that is tilted and lifted
    Engine::Handle<Engine::Transform> reactionParent; // optional: moved under the body at creation, keeping its placement
    float reactionLimit = 0.5f;     // bound on the raw amounts
    float reactionAmp = 0.01f;      // gain from acceleration (units/s²) to lean amount
    float relaxTime = 0.5f;         // seconds in which the lean decays to a fifth, > 0
    float springK = 0.1f;           // spring gain
    float springMass = 1.0f;        // spring mass, > 0
    float bankingCorrection = 0.5f; // scale of the sideways lean
    float bodyLift = 0.5f;          // lift per unit of lean, world units; <= 0 switches lifting off
    std::string animAmp;            // the raw forward amount of the last frame, two decimals (display)
    std::string animAmpB;           // the raw sideways amount, likewise

    // The last body lift offset (local to the body's parent).
    Engine::Vector3 GetBodyPosition() const { return _lastBodyPosition; }
    float rawForwardAmount() const { return _animAmp; }
    float rawSidewaysAmount() const { return _animAmpB; }
    float relaxedForwardAmount() const { return _animAmpRelaxed; }
    float relaxedSidewaysAmount() const { return _animAmpRelaxedB; }

protected:
    void Awake() override;
    void Update() override;

private:
    float _animAmp = 0.0f;
    float _animAmpRelaxed = 0.0f;
    float _animVelocity = 0.0f;
    float _animAmpB = 0.0f;
    float _animAmpRelaxedB = 0.0f;
    float _animVelocityB = 0.0f;
    Engine::Quaternion _rotation;
    bool _initialized = false;
    Engine::Vector3 _lastSpeedVector;
    Engine::Vector3 _lastBodyPosition;
    Engine::Handle<RailPointController> _railPointController;
};

} // namespace Tessera::RailSystem
