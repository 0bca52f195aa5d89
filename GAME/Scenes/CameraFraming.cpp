// Camera framing.
#include "GAME/Scenes/CameraFraming.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"

namespace GAME::Scenes {

void CameraFraming::LateUpdate() {
    bool raised = false;
    for (const auto& popup : raisedWhile) raised = raised || (popup && popup->activeInHierarchy());
    const float goal = raised ? shift : 0.0f;
    const float step = shift / std::max(seconds, 0.01f) * Engine::Time::deltaTime();
    const float next = goal > _current ? std::min(goal, _current + step) : std::max(goal, _current - step);
    if (next == _current) return;
    _current = next;
    transform().SetPosition(_base + Engine::Vector3{0, 0, -_current});
}

} // namespace GAME::Scenes
