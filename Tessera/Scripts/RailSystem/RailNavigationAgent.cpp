// Rail navigation agents: trips through the network, rail decisions and jams.
#include "Tessera/Scripts/RailSystem/RailNavigationAgent.h"

#include <algorithm>
#include <stdexcept>

#include "Engine/Core/Transform.h"
#include "Tessera/Scripts/RailSystem/Rail.h"
#include "Tessera/Scripts/RailSystem/RailNavigationGrid.h"
#include "Tessera/Scripts/RailSystem/RailNode.h"
#include "Tessera/Scripts/RailSystem/RailPointController.h"

namespace Tessera::RailSystem {

using Engine::Handle;
using Engine::Vector3;

void RailNavigationAgent::Awake() {
    _navigationGrid = GetNavigationGrid();
    _railPointController = GetComponent<RailPointController>();
}

void RailNavigationAgent::SetMaxSpeed(float maxSpeed) {
    if (RailPointController* c = _railPointController.get()) c->SetSpeed(maxSpeed);
}

float RailNavigationAgent::GetCurrentT() const {
    const RailPointController* c = _railPointController.get();
    return c ? c->CurrentT() : 0.0f;
}

float RailNavigationAgent::GetCurrentSpeed() const {
    const RailPointController* c = _railPointController.get();
    return c ? c->CurrentSpeed() : 0.0f;
}

// Plans from the node nearest to the object, then makes the first decision and enters the rail
// within this call. If that decision finds no rail, for example because the agent is already at
// the destination's node, the callback runs before this method returns, so callers must have their
// own state ready first.
void RailNavigationAgent::SetDestination(Vector3 destination, bool brakeOnEnd, RailNavigationCallback callback) {
    _endOfTrack = false;
    _brakeOnEnd = brakeOnEnd;
    _callback = std::move(callback);
    RailNavigationGrid* grid = _navigationGrid.get();
    _startNode = grid ? grid->GetNearestRailNode(transform().position()) : nullptr;
    _endNode = grid ? grid->GetNearestRailNode(destination) : nullptr;
    _routeRails = grid ? grid->GetRouteRails(_startNode.get(), _endNode.get()) : RouteRails();
    DecideNextRail();
    SwitchToRail();
}

// Runs once from SetDestination and then from the controller's probe callback. It only records the
// choice; the agent stays on its present rail until SwitchToRail acts on it.
void RailNavigationAgent::DecideNextRail() {
    RailNavigationGrid* grid = _navigationGrid.get();
    RailPointController* controller = _railPointController.get();
    const Vector3 probe = controller ? controller->ProbePosition() : transform().position();
    _currentNode = grid ? grid->GetNearestRailNode(probe) : nullptr;
    Rail* next = nullptr;
    bool endOfTrack = true;
    if (grid && grid->TryToGetNextRail(_currentNode.get(), _endNode.get(), _routeRails, next, endOfTrack)) {
        _nextRail = next;
        // ApproachingRailNode needs this node once the chosen rail has become the current one and
        // no further decision has been made.
        _nextNode = grid->GetNodeAtEndOfRail(*next);
        if (controller) controller->AssignNextRail(next);
    } else {
        _nextNode = nullptr;
        _nextRail = nullptr;
        _endOfTrack = true;
    }
}

void RailNavigationAgent::SwitchToRail() {
    if (Rail* next = _nextRail.get()) {
        if (RailNavigationGrid* grid = _navigationGrid.get()) {
            // Registering first leaves no moment in which the agent is on no rail. When a loop
            // leads back onto the same rail, this adds a second entry and the next line removes
            // one, so one remains. _currentRail still names the rail being left, since
            // StartMovementOnRail overwrites it only afterwards.
            grid->RegisterOnRail(*next, *this);
            if (Rail* current = _currentRail.get()) grid->UnregisterFromRail(*current, *this);
        }
        _railHistory.emplace_back(next);
        StartMovementOnRail(*next);
    } else if (_endOfTrack && _callback) {
        // A copy: the callback may plan the next trip, which replaces it.
        RailNavigationCallback callback = _callback;
        callback();
    }
}

void RailNavigationAgent::StartMovementOnRail(Rail& rail) {
    _currentRail = &rail;
    RailPointController* controller = _railPointController.get();
    if (!controller) return;
    // The callbacks hold a handle and not `this`, so one that fires after the agent is gone does
    // nothing.
    const Handle<RailNavigationAgent> self(this);
    controller->AssignRail(rail);
    controller->SetProbeCallback([self] {
        if (RailNavigationAgent* agent = self.get()) agent->DecideNextRail();
    });
    controller->SetCallback([self] {
        if (RailNavigationAgent* agent = self.get()) agent->SwitchToRail();
    });
    bool arrivesAtEnd = false;
    if (_endNode)
        arrivesAtEnd = std::any_of(_endNode->Inputs.begin(), _endNode->Inputs.end(),
                                   [&](const Handle<Rail>& input) { return input.get() == &rail; });
    // Braking is asked for only on a rail that ends at the destination node; on the rails before
    // it the vehicle runs through the nodes without stopping.
    controller->SetBrakeOnEnd(_brakeOnEnd && arrivesAtEnd);
    // The argument is true when the rail was decided at the trip's start node, which includes a
    // loop that comes back to it.
    controller->GoToStart(_currentNode == _startNode);
}

void RailNavigationAgent::Update() {
    if (_inJam || !HaveObstacles()) return;
    // Set before the routine starts, so that later frames return at once and do not start a second
    // one.
    _inJam = true;
    if (RailPointController* controller = _railPointController.get()) controller->Brake();
    StartRoutine(JamWaiting());
}

Engine::Routine RailNavigationAgent::JamWaiting() {
    // The routine belongs to this component and ends with it, so `this` holds across the waits.
    while (HaveObstacles()) {
        // Obstacles are looked for only between the waits: one that leaves after 0.3 s is noticed
        // at 1 s, after listeners have received one `true`.
        co_await Engine::WaitForSeconds{1.0f};
        OnStuckInJam.Invoke(true);
    }
    // Cleared before the event, so a listener that asks InJam() already sees the jam as over.
    _inJam = false;
    if (RailPointController* controller = _railPointController.get()) controller->ReleaseBrakes();
    OnStuckInJam.Invoke(false);
}

void RailNavigationAgent::OnDisable() {
    // Deactivation stops the waiting routine: leave the jam so that it is found afresh later
    // instead of braking for ever.
    if (!_inJam) return;
    _inJam = false;
    if (RailPointController* controller = _railPointController.get()) controller->ReleaseBrakes();
}

void RailNavigationAgent::OnDestroy() {
    RailNavigationGrid* grid = _navigationGrid.get();
    if (!grid) return;
    // The grid stores plain pointers to agents, so no entry may outlive this object. Going through
    // the whole history covers the rail still occupied; for rails already left there is no entry
    // and the call does nothing.
    for (const Handle<Rail>& rail : _railHistory)
        if (const Rail* r = rail.get()) grid->UnregisterFromRail(*r, *this);
}

RailNode* RailNavigationAgent::ApproachingRailNode() const {
    const Rail* current = _currentRail.get();
    if (!current) return nullptr;
    const Rail* next = _nextRail.get();
    // Once the probe has passed the rail's end, _nextRail differs from the current rail or is
    // null, and _currentNode is the node just ahead. While the two are equal nothing has been
    // decided yet, and the node at the rail's end counts only within the approach distance.
    if (!next || next != current) {
        if (!_currentNode) throw std::logic_error("Trying to get empty _currentNode");
        return _currentNode.get();
    }
    const float length = current->CurveLength();
    // On a rail 12 units long a distance of 3 gives 0.25, so the node counts from t above 0.75. A
    // rail without length gives 1, so any t above 0 counts.
    const float approach = length > 0.0f ? nodeApproachDistance / length : 1.0f;
    if (GetCurrentT() > 1.0f - approach) {
        if (!_nextNode) throw std::logic_error("Trying to get empty _nextNode");
        return _nextNode.get();
    }
    return nullptr;
}

bool RailNavigationAgent::HaveObstacles() const {
    const Rail* current = _currentRail.get();
    const RailNavigationGrid* grid = _navigationGrid.get();
    const RailPointController* controller = _railPointController.get();
    if (!current || !grid || !controller) return false;
    const Vector3 probe = controller->ProbePosition();
    const float t = controller->CurrentT();
    const float r = obstacleDetectRadius;
    const float a = obstacleDetectAngle;
    // The agent's own t is the lower bound, so vehicles behind it on the same rail never stop it.
    if (grid->IsObstacleOnRail(*current, *this, t, probe, r, a)) return true;
    const Rail* next = _nextRail.get();
    if (next && next != current && grid->IsObstacleOnRail(*next, *this, 0.0f, probe, r, a)) return true;
    // This finds vehicles on the other rails that meet at the node. Those leaving it are held to a
    // smaller radius, 2.25 for the default 3, so traffic moving away blocks less.
    if (const RailNode* node = ApproachingRailNode())
        if (grid->IsObstacleNearNode(*node, *this, nodeApproachDistance, probe, r, 0.75f * r, a)) return true;
    return false;
}

} // namespace Tessera::RailSystem
