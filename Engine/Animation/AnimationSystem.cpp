// Per-frame evaluation of the animators.
#include "Engine/Animation/AnimationSystem.h"

#include <algorithm>

#include "Engine/Animation/Animator.h"

namespace Engine {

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
