// Per-frame evaluation of the animators.
#include "Engine/Animation/AnimationSystem.h"

#include <algorithm>

#include "Engine/Animation/Animator.h"

namespace Engine {

namespace {
// How far ahead of the animator being evaluated each kind of data is fetched: the animator, then
// its object and evaluation state (whose address the animator holds), then the transforms it
// writes (whose addresses the state holds).
constexpr std::size_t kAnimatorAhead = 12, kStateAhead = 6, kTargetsAhead = 3;

void Prefetch(const Animator& animator) {
    const char* at = reinterpret_cast<const char*>(&animator);
    for (std::size_t offset = 0; offset < sizeof(Animator); offset += 64) __builtin_prefetch(at + offset);
}
} // namespace

void AnimationSystem::Add(Animator& animator) {
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end()) _animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it = std::find(_animators.begin(), _animators.end(), &animator);
    if (it == _animators.end()) return;
    if (_walking) *it = nullptr;
    else _animators.erase(it);
}

void AnimationSystem::AfterUpdate(float deltaTime) {
    _walking = true;
    const std::size_t count = _animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The animators lie all over memory and each evaluation is a call the processor cannot
        // look past: what the next few will read is fetched meanwhile, a step at a time.
        if (i + kAnimatorAhead < count)
            if (const Animator* ahead = _animators[i + kAnimatorAhead]) Prefetch(*ahead);
        if (i + kStateAhead < count)
            if (const Animator* ahead = _animators[i + kStateAhead]) {
                __builtin_prefetch(&ahead->gameObject());
                ahead->PrefetchState();
            }
        if (i + kTargetsAhead < count)
            if (const Animator* ahead = _animators[i + kTargetsAhead]) ahead->PrefetchTargets();
        Animator* animator = _animators[i];
        if (animator && animator->isActiveAndEnabled())
            ComponentHooks::Guarded([&] { animator->Evaluate(deltaTime); });
    }
    _walking = false;
    std::erase(_animators, nullptr);
}

int AnimationSystem::animatorCount() const {
    return static_cast<int>(std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a != nullptr; }));
}

} // namespace Engine
