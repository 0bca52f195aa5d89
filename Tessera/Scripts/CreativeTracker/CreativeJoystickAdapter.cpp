// Live and recorded joystick direction.
#include "Tessera/Scripts/CreativeTracker/CreativeJoystickAdapter.h"

#include "Engine/Core/Time.h"

namespace Tessera::CreativeTracker {

// Answers a direction query from a per-thread map of recorded points before asking the derived
// adapter for its live reading. The map and its flag are static, so one SetData call affects every
// adapter on that thread.
thread_local std::map<int32_t, InputEventPoint> CreativeJoystickAdapter::_inputEventPoints;
thread_local bool CreativeJoystickAdapter::_isSetUp = false;

void CreativeJoystickAdapter::SetData(std::map<int32_t, InputEventPoint> points) {
    _inputEventPoints = std::move(points);
    _isSetUp = true;
}

void CreativeJoystickAdapter::ClearData() {
    _inputEventPoints.clear();
    _isSetUp = false;
}

Engine::Vector2 CreativeJoystickAdapter::Direction() {
    if (_isSetUp) {
        auto it = _inputEventPoints.find(Engine::Time::frameCount());
        // A recorded (0, 0) counts as an answer too, so the live stick is ignored in that frame.
        if (it != _inputEventPoints.end()) return {it->second.jx, it->second.jy};
    }
    return GetRealDirection();
}

} // namespace Tessera::CreativeTracker
