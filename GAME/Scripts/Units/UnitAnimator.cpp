// Unit animation parameters.
#include "GAME/Scripts/Units/UnitAnimator.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Random/Random.h"

namespace GAME::Scripts::Units {
namespace {

constexpr int kIdle = Engine::Animator::StringToHash("Idle");
constexpr int kRun = Engine::Animator::StringToHash("run");
constexpr int kAttack = Engine::Animator::StringToHash("attack");
constexpr int kDie = Engine::Animator::StringToHash("die");
constexpr int kAttackLayer = 1;

} // namespace

void UnitAnimator::Awake() {
    _agent = GetComponent<Engine::NavMeshAgent>();
    if (animator) animator->Play(kIdle, 0, Engine::Random::Range(0.0f, 0.8f));
}

void UnitAnimator::Update() {
    const Engine::NavMeshAgent* agent = _agent.get();
    if (!agent) return;
    // Only this component writes "run": the animator hears of it when it changes.
    const bool running = agent->velocity().sqrMagnitude() > 0.2f * 0.2f;
    const bool runChanged = _running != static_cast<int>(running);
    // Most frames of a unit that neither strikes nor starts or stops have nothing for the
    // animator, whose handle is then not even looked at.
    if (!runChanged && _layerWeight <= 0.0f) return;
    Engine::Animator* target = animator.get();
    if (!target) return;
    if (runChanged) {
        target->SetBool(kRun, running);
        _running = running;
    }
    if (_layerWeight > 0.0f) {
        _layerWeight -= 0.5f * Engine::Time::deltaTime();
        if (_layerWeight < 0.0f) _layerWeight = 0.0f;
        target->SetLayerWeight(kAttackLayer, _layerWeight);
    }
}

void UnitAnimator::Attack() {
    _layerWeight = 1.0f;
    if (!animator) return;
    animator->SetLayerWeight(kAttackLayer, 1.0f);
    animator->SetTrigger(kAttack);
}

void UnitAnimator::Die() {
    if (animator) animator->SetTrigger(kDie);
}

} // namespace GAME::Scripts::Units
