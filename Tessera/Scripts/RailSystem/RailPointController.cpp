// Rail point controllers: movement along a rail, braking, noise and the probe.
#include "Tessera/Scripts/RailSystem/RailPointController.h"

#include <algorithm>

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Random/RandomGenerator.h"
#include "Tessera/Scripts/RailSystem/Rail.h"

namespace Tessera::RailSystem {

using Engine::Vector3;

// Until AssignRail has run there is no stored probe, so the object's own position stands in;
// afterwards the value last written by UpdateProbe is returned.
Vector3 RailPointController::ProbePosition() const { return _setUp ? _probePosition : transform().position(); }

// Progress and speed are left as they are, so a start from the beginning of the new rail also
// takes GoToStart. The inversion is set on the rail itself, which everything using that rail sees.
void RailPointController::AssignRail(Rail& rail) {
    _rail = &rail;
    rail.SetInverted(_moveBackwards);
    _setUp = true;
}

// Step does not move onto this rail by itself; it lets the probe look past the current rail's end.
// With null the probe stops at that end.
void RailPointController::AssignNextRail(Rail* rail) { _nextRail = rail; }

void RailPointController::SetProbeCallback(TrackCompletedCallback callback) {
    _probeCallback = std::move(callback);
    // Lets the new callback fire on the current rail even if the previous one already did.
    _probeCompleted = false;
}

void RailPointController::SetBackwards(bool value) {
    _moveBackwards = value;
    if (Rail* rail = _rail.get()) rail->SetInverted(value);
}

// The flags and _t are reset before UpdateProbe, which reads them and may fire the probe callback
// at once on a rail no longer than lookAhead. Because _acceleration is reset too, SetBrakeOnEnd
// belongs after this call.
void RailPointController::GoToStart(bool resetSpeed) {
    _railCompleted = false;
    _probeCompleted = false;
    _railStopped = false;
    _t = 0.0f;
    _acceleration = acceleration;
    _speed = resetSpeed ? 0.0f : speed;
    _braking = false;
    if (!_rail) return;
    UpdateProbe();
    // The probe callback may have assigned another rail: place the object on the current one.
    if (Rail* rail = _rail.get(); rail && rail->SegmentCount() >= 1) transform().SetPosition(rail->GetPosition(0.0f));
}

void RailPointController::Brake() {
    // A floor of 0 lets the object come to a full halt, unlike braking at the rail's end.
    _minSpeed = 0.0f;
    _braking = true;
    _acceleration = 2.0f * acceleration;
}

void RailPointController::ReleaseBrakes() {
    _braking = false;
    _acceleration = acceleration;
}

void RailPointController::SetBrakeOnEnd(bool value) {
    _acceleration = acceleration;
    if (!value) {
        _brakingT = -1.0f;
        return;
    }
    const Rail* rail = _rail.get();
    if (!rail) return;
    const float length = rail->CurveLength();
    if (length <= 0.0f) return; // a rail of length 0 is never travelled
    // Stopping distance is v² / 2a: speed 4 and acceleration 1 need 8 units, so a rail of length
    // 20 starts braking at t = 0.6.
    const float brakingDistance = speed * speed * 0.5f / CurrentAcceleration();
    _brakingT = (length - brakingDistance) / length;
    // The rail is shorter than the stopping distance: brake almost from the start, with the
    // deceleration that fits the length. Speed 4 on length 5 gives 16 * 0.5 / 5 = 1.6.
    if (_brakingT < 0.0f) {
        _brakingT = 0.01f;
        _acceleration = speed * speed * 0.5f / length;
    }
}

void RailPointController::Update() {
    if (!_setUp || _railCompleted || _railStopped || !_rail) return;
    Step();
}

float RailPointController::Noise() const {
    // Noise is applied only above speedNoise, so the resulting speed stays positive as long as
    // PerlinNoise returns at most 1.
    if (speedNoise <= 0.0f || _speed <= speedNoise) return 0.0f;
    return -speedNoise * Engine::PerlinNoise(Engine::Time::time() * noiseFreq, 0.0f);
}

void RailPointController::Call(const TrackCompletedCallback& callback) {
    if (!callback) return;
    // A copy: the callback may replace the controller's callbacks while it runs.
    TrackCompletedCallback call = callback;
    call();
}

void RailPointController::Step() {
    Rail* rail = _rail.get();
    const float length = rail->CurveLength();
    if (length <= 0.0f || speed <= 0.0f) return;
    const float dt = Engine::Time::deltaTime();
    if (!_braking) {
        _speed += dt * CurrentAcceleration();
        if (_speed > speed) _speed = speed;
    } else {
        _speed -= dt * CurrentAcceleration();
        if (_speed < _minSpeed) _speed = _minSpeed;
    }
    const float v = _speed + Noise();
    // Distance becomes a fraction of the rail: v = 2 and dt = 0.02 on length 10 add 0.004.
    _t = std::min(_t + v * (dt / length), 1.0f);
    if (!_braking && _brakingT > 0.0f && _t >= _brakingT) {
        // A small remaining speed carries the object to t = 1, so completion is still reached if
        // braking ends early.
        _minSpeed = 0.25f;
        _braking = true;
    }
    const Vector3 tangent = rail->GetTangent(_t);
    const float magnitude = tangent.magnitude();
    const Vector3 unit = magnitude > 0.00001f ? tangent / magnitude : Vector3::zero();
    _lastTangentVector = unit * v;
    UpdateProbe();

    // Fetched again because the probe callback inside UpdateProbe may have replaced the rail or
    // reset _t.
    rail = _rail.get();
    if (!rail) return;
    if (controlRotation) transform().SetPositionAndRotation(rail->GetPosition(_t), rail->GetRotation(_t));
    else transform().SetPosition(rail->GetPosition(_t));
    if (_t >= 1.0f) {
        _t = 1.0f;
        if (!_railCompleted) {
            // State is settled before the call, so a callback that assigns a rail and calls
            // GoToStart does not have its changes overwritten.
            _railCompleted = true;
            _speed = 0.0f;
            Call(_completedCallback);
        }
    }
}

void RailPointController::UpdateProbe() {
    const Rail* rail = _rail.get();
    if (!rail) return;
    const float length = rail->CurveLength();
    if (length <= 0.0f) {
        // Nothing to look along: the probe stays with the object and never completes.
        _probePosition = rail->SegmentCount() >= 1 ? rail->GetPosition(_t) : transform().position();
        return;
    }
    // With length 10, lookAhead 2 and _t = 0.9, p is 1.1: 1 unit lies beyond the end, which is t =
    // 0.25 on a next rail of length 4.
    const float p = _t + lookAhead / length;
    if (p <= 1.0f) {
        _probePosition = rail->GetPosition(p);
    } else if (const Rail* next = _nextRail.get(); next && next != rail) {
        // The part of the look-ahead past the end, on the next rail. Clamped below too: p can
        // exceed 1 by rounding while the remainder is 0 or just below.
        const float nextLength = next->CurveLength();
        const float beyond = nextLength > 0.0f ? (lookAhead - length * (1.0f - _t)) / nextLength : 0.0f;
        _probePosition = next->GetPosition(std::clamp(beyond, 0.0f, 1.0f));
    } else {
        _probePosition = rail->GetPosition(1.0f);
    }
    // Fires once the look-ahead reaches the rail's end, before the object does. The flag keeps
    // later steps from repeating it until GoToStart or SetProbeCallback clears it.
    if (p >= 1.0f && !_probeCompleted) {
        _probeCompleted = true;
        Call(_probeCallback);
    }
}

} // namespace Tessera::RailSystem
