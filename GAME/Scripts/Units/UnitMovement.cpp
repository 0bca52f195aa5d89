// Unit walking through the navigation agent.
#include "GAME/Scripts/Units/UnitMovement.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Navigation/NavMeshAgent.h"

namespace GAME::Units {

// Moves a unit by giving destinations to its navigation agent, which Awake fetches. FollowTarget
// remembers a transform whose position Update sends again each frame, while MoveTo sends a fixed
// point once.
void UnitMovement::Awake() { _agent = GetComponent<Engine::NavMeshAgent>(); }

bool UnitMovement::AgentUsable() const { return _agent && _agent->enabled(); }

void UnitMovement::Update() {
    Engine::Transform* target = _currentTarget.get();
    if (target && _agent && _agent->isActiveAndEnabled()) _agent->SetDestination(target->position());
}

void UnitMovement::FollowTarget(Engine::Transform* target) {
    if (!target) return;
    // Stored even when the agent is not usable, so Update can begin the chase once it is.
    _currentTarget = target;
    if (AgentUsable()) _agent->SetDestination(target->position());
}

void UnitMovement::MoveTo(Engine::Vector3 position) {
    if (!AgentUsable()) return;
    // Without this reset the next Update would replace the point with the chased target's
    // position.
    _currentTarget.reset();
    _agent->SetDestination(position);
}

void UnitMovement::Stop() {
    if (AgentUsable()) _agent->SetStopped(true);
}

void UnitMovement::Resume() {
    if (AgentUsable()) _agent->SetStopped(false);
}

void UnitMovement::Die() {
    // Stop has to come first, as it does nothing once the agent is disabled.
    Stop();
    if (_agent) _agent->SetEnabled(false);
}

float UnitMovement::StoppingDistance() const { return _agent ? _agent->stoppingDistance() : 0.0f; }

void UnitMovement::SetStoppingDistance(float distance) {
    if (_agent) _agent->SetStoppingDistance(distance);
}

} // namespace GAME::Units
