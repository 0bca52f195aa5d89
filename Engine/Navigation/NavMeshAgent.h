// A navigation agent: walks its object over the navigation mesh in the crowd.
#pragma once

#include <cstdint>
#include <limits>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Navigation/NavigationTypes.h"

namespace Engine {

class NavigationSystem;

// The agent is in the runtime's NavigationSystem while it is enabled and its object active
// (Component::SetEnabled, GameObject::SetActive): OnEnable adds it to the crowd where its
// transform stands (snapped onto the mesh), OnDisable takes it out, so a disabled agent is no
// obstacle to others. An agent enabled before any mesh exists, or away from the mesh, joins
// when a mesh is built under it or its transform is moved onto it. While it is on the mesh,
// the system moves its transform every frame (see NavigationSystem for the order).
//
// Moving toward a destination, the agent brakes so that it stops where the remaining distance
// along its path reaches stoppingDistance; it walks on again by itself when the destination
// moves away. Values are world units, seconds and degrees.
class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override = default;

    // --- Where to go.
    // Sets where the agent walks to. Calling it every frame with a moving target is cheap: the
    // path is searched again only once the destination has moved more than a small tolerance
    // (NavigationSettings::destinationTolerance) since the last search. False, changing
    // nothing, when the agent is disabled, the position is not finite, or it is not near the
    // mesh; an agent not on a mesh yet keeps it for when it joins (and returns true).
    bool SetDestination(Vector3 destination);
    Vector3 destination() const { return _destination; }
    bool hasDestination() const { return _hasDestination; }
    // Forgets the destination; the agent brakes to a halt.
    void ResetPath();

    // A stopped agent holds still (velocity zero, others cannot push it) and keeps its
    // destination; it walks on when un-stopped.
    bool isStopped() const { return _stopped; }
    void SetStopped(bool stopped);

    // Moves the agent to the mesh point nearest `position` (within the placement extents), with
    // zero velocity; the destination is kept and searched again. False, changing nothing, when
    // the agent is disabled, there is no mesh, or the position is not near it.
    bool Warp(Vector3 position);

    // --- State.
    // World units per second; zero off the mesh. Above 0.2 reads as running.
    Vector3 velocity() const { return _velocity; }
    // Along the path to the destination: 0 without a destination; infinity until a first
    // path is known (not on the mesh yet, or its search is waiting).
    float remainingDistance() const { return _remaining; }
    // A path toward the destination is being followed (complete or partial).
    bool hasPath() const;
    // A path search for the destination is due and has not run yet.
    bool pathPending() const { return _hasDestination && _needsPath; }
    // The last path ends short of the destination, which cannot be reached.
    bool isPathPartial() const;
    bool isOnNavMesh() const { return _crowdIndex >= 0; }

    // --- Settings; changes reach the crowd at once. A value out of range is logged as an error
    // and ignored.
    float speed() const { return _speed; }                       // [>= 0] top speed, units/s
    void SetSpeed(float speed);
    float acceleration() const { return _acceleration; }         // [>= 0] units/s²; also brakes
    void SetAcceleration(float acceleration);
    float angularSpeed() const { return _angularSpeed; }         // [>= 0] turning, degrees/s
    void SetAngularSpeed(float degreesPerSecond);
    float stoppingDistance() const { return _stoppingDistance; } // [>= 0] stop this short, units
    void SetStoppingDistance(float distance);
    float radius() const { return _radius; }                     // [> 0] units
    void SetRadius(float radius);
    float height() const { return _height; }                     // [> 0] units
    void SetHeight(float height);
    ObstacleAvoidance obstacleAvoidance() const { return _avoidance; }
    void SetObstacleAvoidance(ObstacleAvoidance quality);
    // Turn the transform toward the velocity; off for objects that aim themselves.
    bool updateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    bool SetChecked(float& field, float value, float minimum, bool inclusive, const char* name);
    void ParametersChanged();

    // Settings.
    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    ObstacleAvoidance _avoidance = ObstacleAvoidance::Low;
    bool _updateRotation = true;
    bool _stopped = false;

    // The destination as given, and as last searched.
    bool _hasDestination = false;
    bool _needsPath = false;      // a search is due
    bool _targetOnMesh = false;   // _target and _targetRef belong to the current mesh
    Vector3 _destination;
    Vector3 _requested;           // the destination when it was last put on the mesh
    Vector3 _target;              // _requested on the mesh: the end the crowd steers to
    uint64_t _targetRef = 0;      // the mesh polygon of _target

    // Kept by the system.
    NavigationSystem* _system = nullptr; // while enabled
    int _registryIndex = -1;
    int _crowdIndex = -1;                // -1: not on the mesh
    Vector3 _velocity;
    float _remaining = 0.0f;
    float _pathRemaining = 0.0f;         // along the path to its own end (the target, or short of it)
    Vector3 _written;                    // the transform position the system last wrote or saw
    Vector3 _hold;                       // where a stopped agent stands
};

} // namespace Engine
