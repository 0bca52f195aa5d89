// The joystick adapter over the engine's on-screen joystick.
#pragma once

#include "Engine/Input/Input.h"
#include "Tessera/Scripts/CreativeTracker/CreativeJoystickAdapter.h"

namespace Tessera::CreativeTracker {

class OnScreenJoystickAdapter : public CreativeJoystickAdapter {
public:
    Engine::Vector2 GetRealDirection() override { return Engine::Input::joystick(); }
};

} // namespace Tessera::CreativeTracker
