// The animation flags of a character moved by a navigation agent.
#include "GAME/Scripts/Player/CharacterAnimator.h"

#include "Engine/Navigation/NavMeshAgent.h"

namespace GAME::Player {

// Callers push each state in through a setter that writes one animator parameter or layer weight,
// while running is worked out here every frame from the agent's velocity. Without an animator a
// call is dropped and not replayed later.
void CharacterAnimator::PlayerWorking(bool status) {
    if (Engine::Animator* a = animator.get()) a->SetBool(Working, status);
}

void CharacterAnimator::PlayerCarryingStatus(bool status) {
    if (Engine::Animator* a = animator.get()) a->SetBool(Carrying, status);
}

void CharacterAnimator::PlayerCarryingCustomerStatus(float status) {
    if (Engine::Animator* a = animator.get()) a->SetLayerWeight(1, status);
}

void CharacterAnimator::PlayerCleaningStatus(bool status) {
    if (Engine::Animator* a = animator.get()) a->SetBool(Cleaning, status);
}

void CharacterAnimator::Fight() {
    // A trigger rather than a flag, so there is no second call to end it.
    if (Engine::Animator* a = animator.get()) a->SetTrigger(FightTrigger);
}

void CharacterAnimator::Start() { _agent = GetComponent<Engine::NavMeshAgent>(); }

void CharacterAnimator::Update() {
    const Engine::NavMeshAgent* agent = _agent.get();
    Engine::Animator* a = animator.get();
    if (agent && a) a->SetBool(Running, agent->velocity().magnitude() > kRunSpeed);
}

} // namespace GAME::Player
