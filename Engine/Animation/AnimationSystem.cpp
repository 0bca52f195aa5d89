// Per-frame evaluation of the animators.
#include "Engine/Animation/AnimationSystem.h"

#include <algorithm>

#include "Engine/Animation/Animator.h"

namespace Engine {

namespace {
constexpr std::size_t kPrefetchAhead = 8;

// The lines of an animator its evaluation reads first.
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
        // look past: the ones a few ahead, and then their objects, are fetched meanwhile.
        if (i + kPrefetchAhead < count)
            if (const Animator* ahead = _animators[i + kPrefetchAhead]) Prefetch(*ahead);
        if (i + kPrefetchAhead / 2 < count)
            if (const Animator* ahead = _animators[i + kPrefetchAhead / 2]) __builtin_prefetch(&ahead->gameObject());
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
