// The end-of-animation callback of a scripted animation.
#pragma once

#include <functional>

namespace Tessera::ScriptedAnimation {

using ScriptedAnimationCallback = std::function<void()>;

} // namespace Tessera::ScriptedAnimation
