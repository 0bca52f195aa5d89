// RailNavigationAgent: drives a vehicle through the network of a RailNavigationGrid to a
// destination. It picks rails node by node from a precomputed route, hands them one at a time to
// the RailPointController on its object, registers on the rail it occupies so that others see it,
// brakes to a standstill while another agent stands in front of its probe point, waits the jam
// out in one-second steps, and reports the end of the trip through a callback.
//
// A trip: SetDestination plans the route from the node nearest to the agent to the node nearest
// to the destination and enters the first rail at once. When the probe passes the end of a rail
// the next rail is decided at the node nearest to the probe; when the controller completes the
// rail the agent switches to it (registering on it, then unregistering from the one it left).
// When a decision finds no rail (arrived, dead end, unreachable) the callback runs as the last
// rail is completed; the agent stays there, registered.
// Jams, every frame: obstacles found → brake (twice the normal deceleration, down to 0) and
// start the waiting routine, which checks at once and then every second, raising
// OnStuckInJam(true) after each second; when the way is free it releases the brakes and raises
// OnStuckInJam(false). A jam therefore lasts at least one second.
// Concrete agents supply the grid through GetNavigationGrid().
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Events/Event.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/RailSystem/RouteRails.h"

namespace Tessera::RailSystem {

class Rail;
class RailNode;
class RailNavigationGrid;
class RailPointController;

class RailNavigationAgent : public Engine::Behaviour {
public:
    using RailNavigationCallback = std::function<void()>;

    // Obstacle Detection
    bool detectObstacles = true;        // kept for scenes; jam detection always runs
    float obstacleDetectRadius = 3.0f;  // around the probe point, world units
    float nodeApproachDistance = 3.0f;  // before and after a node, world units, within which agents are at it
    float obstacleDetectAngle = 90.0f;  // degrees off the forward axis within which agents are in front

    // Raised with true once per second while jammed, with false when the jam clears.
    Engine::Event<bool> OnStuckInJam;

    void SetDestination(Engine::Vector3 destination, bool brakeOnEnd, RailNavigationCallback callback);
    void SetMaxSpeed(float maxSpeed);
    // Kept for callers; no rule reads it.
    void SetSpeedNoise(float value) { _speedNoise = value; }
    [[nodiscard]] float GetCurrentT() const;
    [[nodiscard]] float GetCurrentSpeed() const;
    bool InJam() const { return _inJam; }

    RailPointController* controller() const { return _railPointController.get(); }
    RailNavigationGrid* navigationGrid() const { return _navigationGrid.get(); }
    Rail* currentRail() const { return _currentRail.get(); }
    Rail* nextRail() const { return _nextRail.get(); }
    const std::shared_ptr<RailNode>& startNode() const { return _startNode; }
    const std::shared_ptr<RailNode>& endNode() const { return _endNode; }
    const std::shared_ptr<RailNode>& currentNode() const { return _currentNode; }
    const std::shared_ptr<RailNode>& nextNode() const { return _nextNode; }
    const RouteRails& routeRails() const { return _routeRails; }
    bool endOfTrack() const { return _endOfTrack; }
    // Every rail entered, in order, repeats included.
    const std::vector<Engine::Handle<Rail>>& railHistory() const { return _railHistory; }
    // The node the agent is approaching for the obstacle test, or null. Throws std::logic_error
    // ("Trying to get empty _currentNode" / "Trying to get empty _nextNode") when the node it
    // should be is missing.
    [[nodiscard]] RailNode* ApproachingRailNode() const;

protected:
    [[nodiscard]] virtual RailNavigationGrid* GetNavigationGrid() = 0;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void DecideNextRail();
    void SwitchToRail();
    void StartMovementOnRail(Rail& rail);
    [[nodiscard]] bool HaveObstacles() const;
    Engine::Routine JamWaiting();

    Engine::Handle<RailNavigationGrid> _navigationGrid;
    Engine::Handle<RailPointController> _railPointController;
    RouteRails _routeRails;
    std::shared_ptr<RailNode> _startNode;
    std::shared_ptr<RailNode> _endNode;
    std::shared_ptr<RailNode> _currentNode;
    std::shared_ptr<RailNode> _nextNode;
    Engine::Handle<Rail> _currentRail;
    Engine::Handle<Rail> _nextRail;
    bool _endOfTrack = false;
    bool _inJam = false;
    bool _brakeOnEnd = false;
    RailNavigationCallback _callback;
    std::vector<Engine::Handle<Rail>> _railHistory;
    float _speedNoise = 0.0f;
};

} // namespace Tessera::RailSystem
