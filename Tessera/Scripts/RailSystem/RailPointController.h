// RailPointController: drives its object along one rail at a speed that accelerates towards a
// cruise speed, brakes on command or so as to crawl into the rail's end, may be slowed by a smooth
// noise, and keeps a probe point `lookAhead` units ahead of the object.
//
// The movement step, every frame while a rail is assigned, not completed and not stopped:
//  1. Nothing happens on a rail of length 0 or with a cruise speed of 0 or less.
//  2. The speed rises by acceleration × dt up to the cruise speed, or while braking falls by the
//     current deceleration down to the braking floor.
//  3. t advances by (speed + noise) × dt / length, up to 1; from the end-braking point on the
//     controller brakes to a crawl of 0.25 units/s.
//  4. The velocity (unit tangent × the step's speed) is kept; the probe moves, and the probe
//     callback runs once, when the probe reaches the rail's end.
//  5. The object is placed (and turned, with controlRotation) at t, reading rail and t again,
//     since the probe callback may have changed them.
//  6. At t = 1 the rail is completed, the speed drops to 0 and the completed callback runs, once,
//     as the last thing of the step.
// Callbacks run synchronously inside the step or inside GoToStart and may re-enter the controller
// (assign a rail, set callbacks, restart).
#pragma once

#include <functional>
#include <optional>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Tessera::RailSystem {

class Rail;

class RailPointController : public Engine::Behaviour {
public:
    using TrackCompletedCallback = std::function<void()>;

    bool controlRotation = false; // also turn the object to the rail's orientation every step
    float speed = 2.0f;           // cruise (maximum) speed, units/s; <= 0 stands still
    float acceleration = 1.0f;    // normal acceleration, units/s²; braking on command uses twice this
    float lookAhead = 4.0f;       // distance of the probe point ahead of the object, units
    float speedNoise = 0.0f;      // largest slow-down the noise can cause, units/s; 0 switches it off
    float noiseFreq = 5.0f;       // rate at which the noise varies, per second of game time

    bool RailCompleted() const { return _railCompleted; }
    float CurrentSpeed() const { return _speed; }
    float CurrentT() const { return _t; }
    // Velocity of the last step, units/s.
    Engine::Vector3 LastTangentVector() const { return _lastTangentVector; }
    // The probe point once a rail has been assigned; the object's own position before that.
    Engine::Vector3 ProbePosition() const;
    Rail* rail() const { return _rail.get(); }
    bool braking() const { return _braking; }
    // Rail fraction where end-braking starts; <= 0: none.
    float BrakingT() const { return _brakingT; }
    // The acceleration in use (also the deceleration while braking): the normal one until
    // something sets it.
    float CurrentAcceleration() const { return _acceleration.value_or(acceleration); }
    bool movementStopped() const { return _railStopped; }

    // Sets the rail's inversion to this controller's direction: that changes the shared rail for
    // every other user of it. Does not move the object or reset t.
    void AssignRail(Rail& rail);
    // The rail that follows, used only to place the probe past the end of the current one.
    void AssignNextRail(Rail* rail);
    // The cruise speed; a faster current speed is cut to it at the next step.
    void SetSpeed(float newSpeed) { speed = newSpeed; }
    // Kept for callers; the noise amplitude in use is `speedNoise`.
    void SetSpeedNoise(float value) { _speedNoiseSetting = value; }
    void SetCallback(TrackCompletedCallback callback) { _completedCallback = std::move(callback); }
    void SetProbeCallback(TrackCompletedCallback callback);
    void SetBackwards(bool value);
    // Restarts the current rail at t = 0, from standstill or at the full cruise speed, with the
    // normal acceleration; the end-braking point is kept. The probe callback fires at once when
    // the rail is shorter than lookAhead. Without an assigned rail only the state is reset.
    void GoToStart(bool resetSpeed);
    // Decelerates at twice the normal acceleration down to 0.
    void Brake();
    void ReleaseBrakes();
    // Plans braking so that the cruise speed falls to a crawl at the end of the current rail; a
    // rail shorter than the braking distance brakes almost at once with the deceleration that
    // fits it. False switches end-braking off.
    void SetBrakeOnEnd(bool value);
    void StopMovement() { _railStopped = true; }
    void ResumeMovement() { _railStopped = false; }

protected:
    void Update() override;

private:
    void Step();
    [[nodiscard]] float Noise() const;
    void UpdateProbe();
    static void Call(const TrackCompletedCallback& callback);

    Engine::Vector3 _lastTangentVector;
    Engine::Handle<Rail> _rail;
    Engine::Handle<Rail> _nextRail;
    float _t = 0.0f;
    bool _railCompleted = false;
    bool _probeCompleted = false;
    bool _railStopped = true;    // a new controller waits for GoToStart or ResumeMovement
    bool _moveBackwards = false;
    bool _setUp = false;
    float _brakingT = 0.0f;      // rail fraction where end-braking starts; <= 0: none
    float _speed = 0.0f;
    float _minSpeed = 0.0f;      // speed floor while braking
    std::optional<float> _acceleration; // also the deceleration while braking
    bool _braking = false;
    Engine::Vector3 _probePosition;
    TrackCompletedCallback _completedCallback;
    TrackCompletedCallback _probeCallback;
    float _speedNoiseSetting = 0.0f;
};

} // namespace Tessera::RailSystem
