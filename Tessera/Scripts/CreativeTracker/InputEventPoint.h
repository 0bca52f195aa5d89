// One recorded frame of input: the frame number, the keys that went down, the joystick direction.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Input/KeyCode.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Serialization/NrbfClass.h"

namespace Tessera::CreativeTracker {

class InputEventPoint {
public:
    // The stream names the key-code enum by this class in this library.
    static constexpr std::string_view kKeyCodeClass = "Engine.KeyCode";
    static constexpr std::string_view kKeyCodeLibrary = "Engine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    int32_t frame = 0;                                   // the engine's frame count when taken
    std::optional<std::vector<Engine::KeyCode>> keyCodes; // keys down since the previous point; none: absent
    float jx = 0.0f;                                     // joystick direction, x
    float jy = 0.0f;                                     // joystick direction, y

    InputEventPoint() = default;
    InputEventPoint(int32_t frame_, Engine::Vector2 direction) : frame(frame_), jx(direction.x), jy(direction.y) {}
    InputEventPoint(int32_t frame_, std::vector<Engine::KeyCode> keyCodes_) : frame(frame_), keyCodes(std::move(keyCodes_)) {}

    static const Engine::Nrbf::ClassTable<InputEventPoint>& NrbfClass();
};

} // namespace Tessera::CreativeTracker
