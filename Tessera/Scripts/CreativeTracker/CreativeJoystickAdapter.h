// The base of joystick adapters whose direction a recording can replace during playback.
#pragma once

#include <cstdint>
#include <map>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector2.h"
#include "Tessera/Scripts/CreativeTracker/InputEventPoint.h"

namespace Tessera::CreativeTracker {

class CreativeJoystickAdapter : public Engine::Behaviour {
public:
    // The recording by absolute frame number; from now on Direction answers from it.
    static void SetData(std::map<int32_t, InputEventPoint> points);
    // Forgets the recording (a scene that ends playback; tests).
    static void ClearData();

    // The live direction of the actual joystick, each axis -1..1.
    virtual Engine::Vector2 GetRealDirection() = 0;
    Engine::Vector2 RealDirection() { return GetRealDirection(); }
    // The recorded direction in frames that have a point, else the live one.
    Engine::Vector2 Direction();

private:
    // Per thread, as the runtime that plays them is.
    static thread_local std::map<int32_t, InputEventPoint> _inputEventPoints;
    static thread_local bool _isSetUp;
};

} // namespace Tessera::CreativeTracker
