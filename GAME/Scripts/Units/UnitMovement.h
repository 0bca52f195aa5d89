// A unit's walking: chases its target or walks to a point through its navigation agent.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class NavMeshAgent;
class Transform;
} // namespace Engine

namespace GAME::Units {

class UnitMovement : public Engine::Behaviour {
public:
    void MoveTo(Engine::Vector3 position);
    void FollowTarget(Engine::Transform* target);
    void Stop();
    void Resume();
    // Stops and disables the agent, so the dead unit leaves the crowd.
    void Die();

    float StoppingDistance() const;
    void SetStoppingDistance(float distance);
    Engine::NavMeshAgent* agent() const { return _agent.get(); }

protected:
    void Awake() override;
    // Every frame: re-aims the agent at the chased target.
    void Update() override;

private:
    bool AgentUsable() const;

    Engine::Handle<Engine::NavMeshAgent> _agent;
    Engine::Handle<Engine::Transform> _currentTarget;
};

} // namespace GAME::Units
