// The time façade over the current runtime.
#include "Engine/Core/Time.h"

#include <algorithm>

#include "Engine/Core/Runtime.h"

namespace Engine {

// Forwards each call to the time state of whichever runtime is current at that moment, narrowing
// the double clocks to float on the way out.
float Time::deltaTime() { return Runtime::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Runtime::Current().time().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(Runtime::Current().time().time); }
float Time::unscaledTime() { return static_cast<float>(Runtime::Current().time().unscaledTime); }
float Time::fixedDeltaTime() { return Runtime::Current().time().fixedDeltaTime; }
float Time::timeScale() { return Runtime::Current().time().timeScale; }
// Negative scales are stored as 0, which pauses; there is no upper limit.
void Time::SetTimeScale(float scale) { Runtime::Current().time().timeScale = std::max(0.0f, scale); }
int Time::frameCount() { return Runtime::Current().time().frameCount; }

} // namespace Engine
