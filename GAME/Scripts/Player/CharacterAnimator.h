// The animation flags of a character that a navigation agent moves: carrying, working,
// cleaning, fighting, and running while the agent moves.
#pragma once

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class NavMeshAgent;
}

namespace GAME::Player {

class CharacterAnimator : public Engine::Behaviour {
public:
    static constexpr int Carrying = Engine::Animator::StringToHash("carrying");
    static constexpr int Working = Engine::Animator::StringToHash("working");
    static constexpr int Cleaning = Engine::Animator::StringToHash("cleaning");
    static constexpr int Running = Engine::Animator::StringToHash("run");
    static constexpr int FightTrigger = Engine::Animator::StringToHash("fight");
    static constexpr float kRunSpeed = 0.2f; // agent speed above which the character runs, units per second

    Engine::Handle<Engine::Animator> animator;

    void PlayerWorking(bool status);
    void PlayerCarryingStatus(bool status);
    // The weight of the animator's layer 1, the carried customer's pose.
    void PlayerCarryingCustomerStatus(float status);
    void PlayerCleaningStatus(bool status);
    void Fight();
    // Herding has no animation of its own.
    void HerdingAnimal(bool status) { (void)status; }

protected:
    // Takes the navigation agent of its object, which may be absent.
    void Start() override;
    // "run" while the agent moves faster than kRunSpeed.
    void Update() override;

private:
    Engine::Handle<Engine::NavMeshAgent> _agent;
};

} // namespace GAME::Player
