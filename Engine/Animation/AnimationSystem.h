// The engine system that evaluates every active animator once per frame, in AfterUpdate.
#pragma once

#include <vector>

#include "Engine/Core/EngineSystem.h"

namespace Engine {

class Animator;
class Runtime;

class AnimationSystem : public EngineSystem {
public:
    int StepOrder() const override { return StepOrder::Animation; }
    explicit AnimationSystem(Runtime& runtime) { (void)runtime; }

    // Evaluates, in the order they woke, the animators that are active and enabled, with the
    // frame's game time. Animators woken during the pass are evaluated from the next frame.
    void AfterUpdate(float deltaTime) override;

    int animatorCount() const;

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);

    std::vector<Animator*> _animators; // null where one left during a pass; compacted after it
    bool _walking = false;
};

} // namespace Engine
