// The navigation agent's settings and requests; the crowd work is in NavigationSystem.
#include "Engine/Navigation/NavMeshAgent.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Navigation/NavigationSystem.h"

namespace Engine {

// Keeps an agent's settings and requested destination, and forwards changes to the
// NavigationSystem it registers with when enabled. Numeric setters validate through SetChecked,
// and several then call ParametersChanged. A destination set while _crowdIndex is negative is just
// recorded in the fields. _system is checked before use, so settings can be changed without one.
void NavMeshAgent::OnEnable() { runtime().system<NavigationSystem>().Register(*this); }

void NavMeshAgent::OnDisable() {
    if (_system) _system->Unregister(*this);
}

bool NavMeshAgent::SetDestination(Vector3 destination) {
    if (!_system) return false;
    // NaN or infinite coordinates are refused before any state changes, so an earlier destination
    // stays in force.
    if (!std::isfinite(destination.x) || !std::isfinite(destination.y) || !std::isfinite(destination.z)) return false;
    if (_crowdIndex < 0) {
        // Kept for when the agent joins a mesh.
        if (!_hasDestination) _remaining = std::numeric_limits<float>::infinity();
        _destination = destination;
        _hasDestination = true;
        _targetOnMesh = false;
        _needsPath = true;
        return true;
    }
    // Keeps the current path when the target has barely moved. Distance is measured from
    // _requested, which this branch leaves alone, so small moves add up: at a tolerance of 0.5, a
    // target creeping by 0.2 is absorbed at 0.2 and 0.4 but causes a new request at 0.6.
    if (_hasDestination && _targetOnMesh &&
        Vector3::Distance(destination, _requested) <= _system->DestinationTolerance(*this, destination)) {
        _destination = destination; // the system re-searches if the drift starts to matter
        return true;
    }
    return _system->RequestDestination(*this, destination);
}

void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    _needsPath = false;
    _targetOnMesh = false;
    _remaining = 0.0f;
    _pathRemaining = 0.0f;
    if (_system) _system->ResetPath(*this);
}

void NavMeshAgent::SetStopped(bool stopped) {
    // Repeated calls do nothing, so HoldStill runs just on the change to stopped.
    if (_stopped == stopped) return;
    _stopped = stopped;
    if (_stopped && _system) _system->HoldStill(*this);
}

bool NavMeshAgent::Warp(Vector3 position) { return _system && _system->Warp(*this, position); }

bool NavMeshAgent::hasPath() const {
    if (!_hasDestination || !_system || _crowdIndex < 0) return false;
    return _system->PathStatus(*this) != NavMeshPathStatus::Invalid;
}

bool NavMeshAgent::isPathPartial() const {
    return _hasDestination && _system && _crowdIndex >= 0 && _system->PathStatus(*this) == NavMeshPathStatus::Partial;
}

// Returns true when the field actually changed, so callers skip further work for rejected and
// unchanged values alike. A rejected value is logged and the old one kept. The inclusive flag
// decides the boundary: speed 0 is accepted, radius 0 is not.
bool NavMeshAgent::SetChecked(float& field, float value, float minimum, bool inclusive, const char* name) {
    bool ok = std::isfinite(value) && (inclusive ? value >= minimum : value > minimum);
    if (!ok) {
        char text[160];
        // snprintf cuts the text to fit the buffer if the object's name is long.
        std::snprintf(text, sizeof text, "NavMeshAgent on %s: %s must be %s %g, got %g", gameObject().name().c_str(),
                      name, inclusive ? ">=" : ">", static_cast<double>(minimum), static_cast<double>(value));
        Debug::LogError(text);
        return false;
    }
    if (field == value) return false;
    field = value;
    return true;
}

void NavMeshAgent::ParametersChanged() {
    if (_system && _crowdIndex >= 0) _system->ApplyParameters(*this);
}

void NavMeshAgent::SetSpeed(float speed) {
    if (SetChecked(_speed, speed, 0.0f, true, "speed")) ParametersChanged();
}
void NavMeshAgent::SetAcceleration(float acceleration) {
    if (SetChecked(_acceleration, acceleration, 0.0f, true, "acceleration")) ParametersChanged();
}
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    SetChecked(_angularSpeed, degreesPerSecond, 0.0f, true, "angularSpeed");
}
void NavMeshAgent::SetStoppingDistance(float distance) {
    SetChecked(_stoppingDistance, distance, 0.0f, true, "stoppingDistance");
}
void NavMeshAgent::SetRadius(float radius) {
    // Read before SetChecked overwrites _radius, since the system is told the old radius as well
    // as the new.
    const float before = _radius;
    if (!SetChecked(_radius, radius, 0.0f, false, "radius")) return;
    if (_system) _system->RadiusChanged(before, true);
    if (_system) _system->RadiusChanged(_radius, false);
    ParametersChanged();
}
void NavMeshAgent::SetHeight(float height) {
    if (SetChecked(_height, height, 0.0f, false, "height")) ParametersChanged();
}
void NavMeshAgent::SetObstacleAvoidance(ObstacleAvoidance quality) {
    if (_avoidance == quality) return;
    _avoidance = quality;
    ParametersChanged();
}

} // namespace Engine
