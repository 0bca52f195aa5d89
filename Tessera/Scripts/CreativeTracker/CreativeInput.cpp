// Live and recorded key input.
#include "Tessera/Scripts/CreativeTracker/CreativeInput.h"

#include <algorithm>

#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"

namespace Tessera::CreativeTracker {

// Answers key-down queries from live input first, then from recorded keys looked up by the
// engine's frame count. SetData replaces the whole recording and enables playback, and ClearData
// ends it. This state is per thread, so a recording answers only on the thread that set it.
thread_local std::map<int32_t, InputEventPoint> CreativeInput::_inputEventPoints;
thread_local bool CreativeInput::_setUp = false;

void CreativeInput::SetData(std::map<int32_t, InputEventPoint> points) {
    _inputEventPoints = std::move(points);
    _setUp = true;
}

void CreativeInput::ClearData() {
    _inputEventPoints.clear();
    _setUp = false;
}

bool CreativeInput::GetKeyDown(Engine::KeyCode key) {
    if (Engine::Input::GetKeyDown(key)) return true;
    if (!_setUp) return false;
    auto it = _inputEventPoints.find(Engine::Time::frameCount());
    // A frame without an entry, or whose entry has no key list, counts as no key pressed.
    if (it == _inputEventPoints.end() || !it->second.keyCodes) return false;
    const std::vector<Engine::KeyCode>& keys = *it->second.keyCodes;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace Tessera::CreativeTracker
