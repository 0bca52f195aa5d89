// Key input for game code that should also see a recording played back.
#pragma once

#include <cstdint>
#include <map>

#include "Engine/Input/KeyCode.h"
#include "Tessera/Scripts/CreativeTracker/InputEventPoint.h"

namespace Tessera::CreativeTracker {

class CreativeInput {
public:
    // The recording by absolute frame number; from now on GetKeyDown also answers from it.
    static void SetData(std::map<int32_t, InputEventPoint> points);
    // Forgets the recording (a scene that ends playback; tests).
    static void ClearData();
    // True if the key went down this frame in the live input, or if the recording has a point
    // for this frame number that lists the key.
    static bool GetKeyDown(Engine::KeyCode key);

private:
    // Per thread, as the runtime that plays them is.
    static thread_local std::map<int32_t, InputEventPoint> _inputEventPoints;
    static thread_local bool _setUp;
};

} // namespace Tessera::CreativeTracker
