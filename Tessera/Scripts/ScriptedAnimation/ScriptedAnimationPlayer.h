// Plays one scripted animation at a time over a fixed duration and signals its end.
//
// Play with a positive length stores the animation and draws its frame 0 at once. Then, every
// frame while the player is enabled and running:
//  1. remaining time = max(remaining time - the frame's delta time, 0);
//  2. the animation draws progress 1 - remaining / length;
//  3. when the remaining time has reached 0 (the frame that draws progress 1 exactly): the
//     callback runs, then the holding object is destroyed if destroyOnEnd, then the player
//     disables itself if disableOnEnd. The two flags are read after the callback returns, so a
//     callback that chains a new Play decides them with that Play's flags.
// A Play while running replaces the animation without calling the replaced one's callback.
// Play never enables the player: one disabled at an earlier end is enabled by its owner.
#pragma once

#include <memory>

#include "Engine/Core/Component.h"
#include "Tessera/Scripts/ScriptedAnimation/IScriptedAnimation.h"
#include "Tessera/Scripts/ScriptedAnimation/ScriptedAnimationCallback.h"

namespace Tessera::ScriptedAnimation {

class ScriptedAnimationPlayer : public Engine::Behaviour {
public:
    // A length of 0 or less, or no animation, changes nothing (a running animation goes on)
    // and the callback is never called. Length in seconds of game time.
    void Play(std::shared_ptr<IScriptedAnimation> scriptedAnimation, float length, bool disableOnEnd, bool destroyOnEnd,
              ScriptedAnimationCallback callback = {});

    [[nodiscard]] bool isPlaying() const { return _t > 0.0f; }
    // Seconds left of the running animation; 0 when idle.
    [[nodiscard]] float remainingTime() const { return _t; }

protected:
    void Update() override;

private:
    ScriptedAnimationCallback _callback;
    float _t = 0.0f;               // remaining seconds; 0: idle
    float _animationLength = 1.0f; // total seconds of the last Play
    bool _disableOnEnd = false;
    bool _destroyOnEnd = false;
    std::shared_ptr<IScriptedAnimation> _scriptedAnimation;
};

} // namespace Tessera::ScriptedAnimation
