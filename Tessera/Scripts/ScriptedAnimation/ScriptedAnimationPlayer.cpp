// The scripted animation player: timing and end actions.
#include "Tessera/Scripts/ScriptedAnimation/ScriptedAnimationPlayer.h"

#include <algorithm>
#include <utility>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

namespace Tessera::ScriptedAnimation {

void ScriptedAnimationPlayer::Play(std::shared_ptr<IScriptedAnimation> scriptedAnimation, float length, bool disableOnEnd,
                                   bool destroyOnEnd, ScriptedAnimationCallback callback) {
    // `!(length > 0)` also refuses NaN, which would never count down.
    if (!(length > 0.0f) || !scriptedAnimation) return;
    _disableOnEnd = disableOnEnd;
    _destroyOnEnd = destroyOnEnd;
    _callback = std::move(callback);
    _scriptedAnimation = std::move(scriptedAnimation);
    _t = length;
    _animationLength = length;
    _scriptedAnimation->AnimateFrame(0.0f);
}

void ScriptedAnimationPlayer::Update() {
    if (!(_t > 0.0f)) return;
    _t = std::max(_t - Engine::Time::deltaTime(), 0.0f);
    // Held by a local: the frame may replace the animation through a callback of its own.
    std::shared_ptr<IScriptedAnimation> animation = _scriptedAnimation;
    animation->AnimateFrame(1.0f - _t / _animationLength);
    if (_t != 0.0f) return;
    // Moved out first: the callback may chain a Play that stores a new callback.
    if (ScriptedAnimationCallback callback = std::exchange(_callback, {})) callback();
    if (_destroyOnEnd) runtime().Destroy(gameObject());
    if (_disableOnEnd) SetEnabled(false);
}

} // namespace Tessera::ScriptedAnimation
