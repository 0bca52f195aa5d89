// The current runtime's input, in the engine's usual terms.
#pragma once

#include "Engine/Input/KeyCode.h"
#include "Engine/Math/Vector2.h"

namespace Engine {

class Input {
public:
    // True in the frame in which the key went down.
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Button 0 is the primary pointer (left mouse button or a touch).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // In screen pixels from the bottom-left corner.
    static Vector2 mousePosition();
    // The on-screen joystick's direction, each axis -1..1.
    static Vector2 joystick();
};

} // namespace Engine
